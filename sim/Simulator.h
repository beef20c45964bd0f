#pragma once
// The simulated peers of the program: instrument controller, flow module and,
// on request, a mass spectrometer's program and a relayed station. Each peer
// runs on a thread of its own, dials the program and keeps dialling when the
// connection fails or drops. What the program commands lands in one SimState;
// the readings model turns that state into the frames that answer polls, and
// a clock thread advances the model with the wall clock (every 50 ms) and
// runs the timed console commands.
//
// Threads: every member may be called from any thread; observations return
// copies. Stop() joins all threads; the destructor stops.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleCommand.h"
#include "ReadingsModel.h"
#include "SimConfig.h"
#include "SimState.h"
#include "SimWorld.h"

namespace kivsim {

class SimPeer;
class RelayPeer;

inline constexpr std::chrono::milliseconds kClockPeriod{50};

class Simulator {
 public:
  // Without a model the instrument is simulated physically (InstrumentPhysics)
  // with the configured sample.
  explicit Simulator(SimConfig config, std::unique_ptr<ReadingsModel> model = nullptr);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  void Start();  // starts the configured peers and the clock; a second call does nothing
  void Stop();   // ends every peer and the clock and joins them; safe to call twice

  SimState State() const { return m_world.State(); }
  PeerStats Stats(PeerKind peer) const { return m_world.Stats(peer); }
  std::vector<std::uint8_t> SpectrometerRunStates() const;
  std::vector<std::uint8_t> RelayReceived() const { return m_world.RelayReceived(); }
  std::vector<std::uint8_t> ActiveAlarms() const { return m_world.ActiveAlarms(); }
  SensorFaults Faults() const { return m_world.Faults(); }

  // Fault injection: a silent peer stays connected but answers no polls and
  // sends nothing of its own accord; a dropped one dials again after the
  // back-off. Peers not running ignore both.
  void SetSilent(PeerKind peer, bool silent);
  void DropConnection(PeerKind peer);
  // Bytes the relayed station sends to the program (queued until connected).
  void SendFromRelay(std::vector<std::uint8_t> bytes);

  // Runs one console command and returns what to tell the operator.
  std::string Execute(const ConsoleCommand& command);

 private:
  using Clock = std::chrono::steady_clock;

  SimPeer* Find(PeerKind peer) const { return m_peers[static_cast<std::size_t>(peer)].get(); }
  void RunClock();
  void RunDue(Clock::time_point now);
  std::string Silence(PeerKind peer, double seconds);

  const SimConfig m_config;
  SimWorld m_world;
  std::mutex m_lifeMutex;                                    // one Start or Stop at a time
  mutable std::mutex m_mutex;                                // guards the peers
  std::array<std::unique_ptr<SimPeer>, kPeerKinds> m_peers;  // by PeerKind; empty when not run
  RelayPeer* m_relay = nullptr;
  bool m_running = false;

  std::thread m_clock;
  std::mutex m_clockMutex;  // guards what follows
  std::condition_variable m_clockWake;
  bool m_clockStopping = false;
  Clock::time_point m_startedAt;
  std::vector<TimedCommand> m_timed;  // sorted by time
  std::size_t m_nextTimed = 0;        // the next to run
  std::array<std::optional<Clock::time_point>, kPeerKinds> m_silenceEnds;
};

}  // namespace kivsim
