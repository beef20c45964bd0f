/*
 * Answers instrument polls from the shared SimWorld, asking for config.samplesPerPoll detector
 * samples each time; its periodic interval is zero.
 */
#include "InstrumentPeer.h"

namespace kivsim {

InstrumentPeer::InstrumentPeer(const SimConfig& config, SimWorld& world)
    : CommandPeer(PeerKind::Instrument, CommandStream::Instrument, kInstrumentAddress,
                  config.instrumentPort, config, world, std::chrono::milliseconds::zero()) {}

std::vector<std::uint8_t> InstrumentPeer::PollAnswer() {
  return m_world.InstrumentAnswer(m_config.samplesPerPoll);
}

}  // namespace kivsim
