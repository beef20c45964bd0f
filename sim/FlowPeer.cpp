/*
 * Serves the flow module's two kinds of outgoing bytes straight from the shared SimWorld; the base
 * class holds the connection settings.
 */
#include "FlowPeer.h"

namespace kivsim {

// The relay period is 1000 ms with config.relayStation set, otherwise zero.
FlowPeer::FlowPeer(const SimConfig& config, SimWorld& world)
    : CommandPeer(PeerKind::FlowModule, CommandStream::FlowModule, kFlowModuleAddress,
                  config.flowPort, config, world,
                  config.relayStation ? kRelayedFlowsPeriod : std::chrono::milliseconds::zero()) {}

std::vector<std::uint8_t> FlowPeer::PollAnswer() {
  return m_world.FlowAnswer();
}

std::vector<std::uint8_t> FlowPeer::PeriodicFrames() {
  return m_world.RelayedFlowFrames();
}

}  // namespace kivsim
