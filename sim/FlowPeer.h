#pragma once
// The simulated flow module: dials the flow port from 127.0.0.31, answers
// each poll with the measured flows 'p', 'q', 'r' and, when relayed stations
// are simulated, reports their channels 't'..'w' about once a second.

#include "CommandPeer.h"

namespace kivsim {

inline constexpr std::chrono::milliseconds kRelayedFlowsPeriod{1000};

class FlowPeer final : public CommandPeer {
 public:
  FlowPeer(const SimConfig& config, SimWorld& world);
  ~FlowPeer() override { Stop(); }

 private:
  std::vector<std::uint8_t> PollAnswer() override;
  std::vector<std::uint8_t> PeriodicFrames() override;
};

}  // namespace kivsim
