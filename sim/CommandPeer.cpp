/*
 * Runs one connection on which the program sends commands and polls. RunSession feeds received
 * bytes to a CommandParser, and TakeFrames passes each whole frame to the shared world, which says
 * whether it was a poll to answer. NextWait bounds the sleep by the earliest deadline: lost
 * connection, periodic send or an undecided 0x44. The parser lives for one session, so half a
 * frame never carries over to the next.
 */
#include "CommandPeer.h"

#include <algorithm>
#include <array>

namespace kivsim {
namespace {

constexpr std::size_t kReadChunk = 512;

}  // namespace

CommandPeer::CommandPeer(PeerKind kind, CommandStream stream, std::string localAddress,
                         std::uint16_t port, const SimConfig& config, SimWorld& world,
                         std::chrono::milliseconds period)
    : SimPeer(kind, std::move(localAddress), port, config, world),
      m_stream(stream),
      m_period(period) {}

void CommandPeer::RunSession() {
  CommandParser parser(m_stream);
  std::array<std::uint8_t, kReadChunk> chunk{};
  auto lastHeard = Clock::now();
  auto nextPeriodic = Clock::now() + m_period;
  while (!Leaving()) {
    const auto now = Clock::now();
    if (now - lastHeard >= m_config.programSilenceLimit) return;
    if (m_period.count() > 0 && now >= nextPeriodic) {
      // Counted from now rather than from the missed deadline, so a late wake-up gives one send
      // and not a burst.
      nextPeriodic = now + m_period;
      if (!Silent() && !Send(PeriodicFrames())) return;
    }
    const WaitResult result = m_socket.Wait(NextWait(parser, lastHeard, nextPeriodic));
    // A lone 0x44 that nothing has followed for a while was a poll.
    const bool settled = Clock::now() - lastHeard >= kPollDecisionWait;
    if (result == WaitResult::Timeout && !TakeFrames(parser, settled)) return;
    if (result != WaitResult::Readable) continue;
    const std::size_t n = m_socket.Receive(chunk);
    if (n == 0) return;
    lastHeard = Clock::now();
    parser.Feed(std::span(chunk).first(n));
    // Not settled here: bytes have just come, so a last 0x44 has to wait for a timeout before it
    // counts as a poll.
    if (!TakeFrames(parser, false)) return;
  }
}

std::chrono::milliseconds CommandPeer::NextWait(const CommandParser& parser,
                                                Clock::time_point lastHeard,
                                                Clock::time_point nextPeriodic) const {
  const auto now = Clock::now();
  auto until = lastHeard + m_config.programSilenceLimit;
  if (m_period.count() > 0) until = std::min(until, nextPeriodic);
  if (parser.Undecided()) until = std::min(until, now + kPollDecisionWait);
  // Round up, so that a wake-up never comes a hair early and spins.
  return std::chrono::ceil<std::chrono::milliseconds>(std::max(until - now, Clock::duration{}));
}

bool CommandPeer::TakeFrames(CommandParser& parser, bool settled) {
  while (auto frame = parser.Next(settled)) {
    // The command takes effect even while the peer is silent; only the answer is withheld.
    const bool poll = m_world.TakeCommand(m_kind, *frame);
    if (poll && !Silent() && !Send(PollAnswer())) return false;
  }
  return true;
}

}  // namespace kivsim
