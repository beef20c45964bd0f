#include "Simulator.h"

#include "FlowPeer.h"
#include "InstrumentPeer.h"
#include "RelayPeer.h"
#include "SpectrometerPeer.h"
#include "SteadyReadings.h"

namespace kivsim {

Simulator::Simulator(SimConfig config, std::unique_ptr<ReadingsModel> model)
    : m_config(std::move(config)),
      m_world(model ? std::move(model) : std::make_unique<SteadyReadings>(m_config.seed)) {}

Simulator::~Simulator() {
  Stop();
}

void Simulator::Start() {
  std::lock_guard lock(m_mutex);
  if (m_running) return;
  m_running = true;
  auto slot = [this](PeerKind kind) -> std::unique_ptr<SimPeer>& {
    return m_peers[static_cast<std::size_t>(kind)];
  };
  if (m_config.instrument)
    slot(PeerKind::Instrument) = std::make_unique<InstrumentPeer>(m_config, m_world);
  if (m_config.flowModule)
    slot(PeerKind::FlowModule) = std::make_unique<FlowPeer>(m_config, m_world);
  if (m_config.spectrometer)
    slot(PeerKind::Spectrometer) = std::make_unique<SpectrometerPeer>(m_config, m_world);
  if (m_config.relayStation) {
    auto relay = std::make_unique<RelayPeer>(m_config, m_world);
    m_relay = relay.get();
    slot(PeerKind::RelayStation) = std::move(relay);
  }
  for (auto& peer : m_peers)
    if (peer) peer->Start();
}

void Simulator::Stop() {
  std::lock_guard lock(m_mutex);
  for (auto& peer : m_peers)
    if (peer) peer->Stop();
  m_relay = nullptr;
  for (auto& peer : m_peers) peer.reset();
  m_running = false;
}

std::vector<std::uint8_t> Simulator::SpectrometerRunStates() const {
  return m_world.SpectrometerRunStates();
}

void Simulator::SetSilent(PeerKind peer, bool silent) {
  std::lock_guard lock(m_mutex);
  if (SimPeer* p = Find(peer)) p->SetSilent(silent);
}

void Simulator::DropConnection(PeerKind peer) {
  std::lock_guard lock(m_mutex);
  if (SimPeer* p = Find(peer)) p->Drop();
}

void Simulator::SendFromRelay(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  if (m_relay) m_relay->SendBytes(std::move(bytes));
}

}  // namespace kivsim
