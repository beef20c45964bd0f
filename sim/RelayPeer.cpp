/*
 * Keeps a session going on the peer's thread that sends queued messages, polls at a fixed period
 * and hands received bytes to the world. SendBytes only fills the outbox, under its mutex, and
 * wakes the socket; the session loop empties it.
 */
#include "RelayPeer.h"

#include <array>

#include "SimFrames.h"

namespace kivsim {
namespace {

constexpr std::size_t kReadChunk = 512;

}  // namespace

RelayPeer::RelayPeer(const SimConfig& config, SimWorld& world)
    : SimPeer(PeerKind::RelayStation, kRelayStationAddress, config.flowPort, config, world) {}

void RelayPeer::SendBytes(std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(m_outboxMutex);
    m_outbox.push_back(std::move(bytes));
  }
  // Queue first, wake second: the loop must find the message when it comes round.
  m_socket.Wake();
}

bool RelayPeer::FlushOutbox() {
  for (;;) {
    std::vector<std::uint8_t> bytes;
    {
      std::lock_guard lock(m_outboxMutex);
      if (m_outbox.empty()) return true;
      bytes = std::move(m_outbox.front());
      m_outbox.pop_front();
    }
    // Sent with the mutex released, so a slow send does not hold up SendBytes.
    if (!Send(bytes)) return false;
  }
}

void RelayPeer::RunSession() {
  using Clock = std::chrono::steady_clock;
  constexpr std::array<std::uint8_t, 1> kPoll = {kPollLetter};
  std::array<std::uint8_t, kReadChunk> chunk{};
  auto nextPoll = Clock::now();
  while (!Leaving()) {
    if (!FlushOutbox()) return;
    if (Clock::now() >= nextPoll) {
      nextPoll = Clock::now() + kRelayPollPeriod;
      if (!Silent() && !Send(kPoll)) return;
    }
    // Rounded up, since a remainder under 1 ms would otherwise become 0 and make the loop spin
    // until the poll is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextPoll - Clock::now());
    if (m_socket.Wait(std::max(wait, std::chrono::milliseconds::zero())) != WaitResult::Readable)
      continue;
    const std::size_t n = m_socket.Receive(chunk);
    if (n == 0) return;
    m_world.TakeRelayBytes(std::span(chunk).first(n));
  }
}

}  // namespace kivsim
