#pragma once
// A peer that takes the program's command frames and answers its polls: the
// instrument controller and the flow module. It applies every command to the
// shared state and answers each poll with the frames the readings model makes
// of that state, written with one send.
// A connection on which the program has said nothing for
// SimConfig::programSilenceLimit is taken as lost and dialled anew.

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "CommandParser.h"
#include "SimPeer.h"

namespace kivsim {

// How long a lone 0x44 may wait for the rest of zone D's frame.
inline constexpr std::chrono::milliseconds kPollDecisionWait{20};

class CommandPeer : public SimPeer {
 public:
  // period: how often PeriodicFrames() is sent; zero for never.
  CommandPeer(PeerKind kind, CommandStream stream, std::string localAddress, std::uint16_t port,
              const SimConfig& config, SimWorld& world, std::chrono::milliseconds period);

 protected:
  virtual std::vector<std::uint8_t> PollAnswer() = 0;
  virtual std::vector<std::uint8_t> PeriodicFrames() { return {}; }

 private:
  using Clock = std::chrono::steady_clock;

  void RunSession() override;
  // Takes every whole frame the parser holds; false when a send failed.
  bool TakeFrames(CommandParser& parser, bool settled);
  std::chrono::milliseconds NextWait(const CommandParser& parser, Clock::time_point lastHeard,
                                     Clock::time_point nextPeriodic) const;

  CommandStream m_stream;
  std::chrono::milliseconds m_period;
};

}  // namespace kivsim
