#pragma once
// The simulated instrument controller: dials the instrument port from
// 127.0.0.13 and answers each poll with a burst of detector samples and one
// frame of each reading 'a'..'o'.

#include "CommandPeer.h"

namespace kivsim {

class InstrumentPeer final : public CommandPeer {
 public:
  InstrumentPeer(const SimConfig& config, SimWorld& world);
  ~InstrumentPeer() override { Stop(); }

 private:
  std::vector<std::uint8_t> PollAnswer() override;
};

}  // namespace kivsim
