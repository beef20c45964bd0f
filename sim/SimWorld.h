#pragma once
// The simulator's shared record: what was commanded (SimState), what each
// peer has seen, the alarms and sensor faults injected, and the readings
// model that the clock advances and that answers polls from the state.
//
// Threads: the peer threads write, tests and the program read; every member
// takes the one lock, and reads return copies. The model is called with the
// lock held.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "AlarmState.h"
#include "ReadingsModel.h"
#include "SensorFaults.h"
#include "SimConfig.h"
#include "SimState.h"

namespace kivsim {

// Older entries are dropped beyond these, so a simulator left running for
// days keeps a bounded record.
inline constexpr std::size_t kMaxRecordedFrames = 10000;
inline constexpr std::size_t kMaxRecordedRelayBytes = 1 << 20;

struct PeerStats {
  int connections = 0;  // connections made
  bool connected = false;
  int hellos = 0;  // LinkHello frames received
  int byes = 0;    // LinkBye frames received
  int polls = 0;
  int ignored = 0;  // whole frames that named nothing known
  // Every whole frame received except polls, oldest first; for the
  // spectrometer, its whole messages.
  std::vector<std::vector<std::uint8_t>> frames;
};

class SimWorld {
 public:
  explicit SimWorld(std::unique_ptr<ReadingsModel> model);

  void SetConnected(PeerKind peer, bool connected);
  // Records a command frame and applies it to the state. True for a poll.
  bool TakeCommand(PeerKind peer, std::span<const std::uint8_t> frame);
  void TakeSpectrometerMessage(std::span<const std::uint8_t> message);
  void TakeRelayBytes(std::span<const std::uint8_t> bytes);

  // Lets realDtS seconds of wall-clock time pass for the model.
  void Advance(double realDtS);

  // Fault injection; the frames change from the next poll answer on.
  void RaiseAlarm(int code);  // 0 clears every alarm
  void SetSensorFault(char letter, bool faulty);
  void ClearAllFaults();  // every sensor good, every alarm cleared
  void ResetSample();

  // The frames that answer a poll, computed from the state now.
  std::vector<std::uint8_t> InstrumentAnswer(int samples);
  std::vector<std::uint8_t> FlowAnswer();
  std::vector<std::uint8_t> RelayedFlowFrames();

  SimState State() const;
  // What is raised now, including the alarms the controller raises itself.
  std::vector<std::uint8_t> ActiveAlarms() const;
  SensorFaults Faults() const;
  // Lines for the console's status.
  std::string Describe() const;
  PeerStats Stats(PeerKind peer) const;
  std::vector<std::uint8_t> SpectrometerRunStates() const;
  std::vector<std::uint8_t> RelayReceived() const;

 private:
  struct PeerRecord {
    PeerStats counts;  // frames kept apart, in a deque
    std::deque<std::vector<std::uint8_t>> frames;
  };

  void Record(PeerRecord& record, std::span<const std::uint8_t> frame);
  double ElapsedS() const;

  mutable std::mutex m_mutex;
  std::unique_ptr<ReadingsModel> m_model;
  const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  SimState m_state;
  AlarmState m_alarms;
  SensorFaults m_faults;
  std::array<PeerRecord, kPeerKinds> m_peers;
  std::vector<std::uint8_t> m_runStates;
  std::deque<std::uint8_t> m_relayReceived;
};

}  // namespace kivsim
