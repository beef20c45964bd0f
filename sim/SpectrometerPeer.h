#pragma once
// The simulated mass spectrometer's program: dials the instrument port from
// 127.0.0.14, sends nothing, and records the run state of every whole
// progress message the program sends ("ZezadEzavAru" ... "Done"). The program
// drops a spectrometer connection soon after adopting it; this peer then
// dials again.

#include "SimPeer.h"

namespace kivsim {

class SpectrometerPeer final : public SimPeer {
 public:
  SpectrometerPeer(const SimConfig& config, SimWorld& world);
  ~SpectrometerPeer() override { Stop(); }

 private:
  void RunSession() override;
  // Takes every whole message at the front; skips bytes that start none.
  void TakeMessages(std::vector<std::uint8_t>& buffer);
};

}  // namespace kivsim
