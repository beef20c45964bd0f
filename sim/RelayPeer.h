#pragma once
// The simulated relayed station (another program instance reaching the flow
// module through this one): dials the flow port from 127.0.0.32, sends a poll
// every 200 ms so that the program keeps it adopted, sends whatever bytes it
// is given, and records every byte the program relays to it.
//
// Threads: SendBytes may be called from any thread; the bytes are written on
// the peer's thread, with one send, once it is connected.

#include <deque>
#include <mutex>
#include <vector>

#include "SimPeer.h"

namespace kivsim {

inline constexpr std::chrono::milliseconds kRelayPollPeriod{200};

class RelayPeer final : public SimPeer {
 public:
  RelayPeer(const SimConfig& config, SimWorld& world);
  ~RelayPeer() override { Stop(); }

  void SendBytes(std::vector<std::uint8_t> bytes);

 private:
  void RunSession() override;
  bool FlushOutbox();

  std::mutex m_outboxMutex;
  std::deque<std::vector<std::uint8_t>> m_outbox;
};

}  // namespace kivsim
