#pragma once
// The simulated peers of the program: instrument controller, flow module and,
// on request, a mass spectrometer's program and a relayed station. Each peer
// runs on a thread of its own, dials the program and keeps dialling when the
// connection fails or drops. What the program commands lands in one SimState;
// the readings model turns that state into the frames that answer polls.
//
// Threads: every member may be called from any thread; observations return
// copies. Stop() joins all peer threads; the destructor stops.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "ReadingsModel.h"
#include "SimConfig.h"
#include "SimState.h"
#include "SimWorld.h"

namespace kivsim {

class SimPeer;
class RelayPeer;

class Simulator {
 public:
  // Without a model the readings are steady values with a little noise.
  explicit Simulator(SimConfig config, std::unique_ptr<ReadingsModel> model = nullptr);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  void Start();  // starts the configured peers; a second call does nothing
  void Stop();   // ends every peer and joins its thread; safe to call twice

  SimState State() const { return m_world.State(); }
  PeerStats Stats(PeerKind peer) const { return m_world.Stats(peer); }
  std::vector<std::uint8_t> SpectrometerRunStates() const;
  std::vector<std::uint8_t> RelayReceived() const { return m_world.RelayReceived(); }

  // Fault injection: a silent peer stays connected but answers no polls and
  // sends nothing of its own accord; a dropped one dials again after the
  // back-off. Peers not running ignore both.
  void SetSilent(PeerKind peer, bool silent);
  void DropConnection(PeerKind peer);
  // Bytes the relayed station sends to the program (queued until connected).
  void SendFromRelay(std::vector<std::uint8_t> bytes);

 private:
  SimPeer* Find(PeerKind peer) const { return m_peers[static_cast<std::size_t>(peer)].get(); }

  const SimConfig m_config;
  SimWorld m_world;
  mutable std::mutex m_mutex;                                // guards the peers
  std::array<std::unique_ptr<SimPeer>, kPeerKinds> m_peers;  // by PeerKind; empty when not run
  RelayPeer* m_relay = nullptr;
  bool m_running = false;
};

}  // namespace kivsim
