#pragma once
// The simulated peers, by the role the program gives them.

namespace kivsim {

enum class PeerKind { Instrument, FlowModule, Spectrometer, RelayStation };
inline constexpr int kPeerKinds = 4;

inline const char* PeerName(PeerKind kind) {
  switch (kind) {
    case PeerKind::Instrument:
      return "instrument";
    case PeerKind::FlowModule:
      return "flow module";
    case PeerKind::Spectrometer:
      return "spectrometer";
    case PeerKind::RelayStation:
      return "relayed station";
  }
  return "peer";
}

}  // namespace kivsim
