#pragma once
// Test form of FrameSink and Pause in one: records frames and pauses in the
// order they happened, so a test can check "sent twice, 100 ms apart".

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "FrameSink.h"
#include "Pause.h"

struct WireEvent {
  enum Kind { Frame, Pause } kind;
  Peer to = Peer::Instrument;
  std::vector<std::uint8_t> bytes;  // Frame only
  int pauseMs = 0;                  // Pause only
  bool operator==(const WireEvent&) const = default;
};

class WireRecorder final : public FrameSink, public Pause {
 public:
  void Send(Peer to, std::span<const std::uint8_t> bytes) override {
    events.push_back({WireEvent::Frame, to, {bytes.begin(), bytes.end()}, 0});
  }
  void Wait(std::chrono::milliseconds d) override {
    events.push_back({WireEvent::Pause, Peer::Instrument, {}, static_cast<int>(d.count())});
  }
  std::vector<std::vector<std::uint8_t>> FramesTo(Peer to) const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& e : events)
      if (e.kind == WireEvent::Frame && e.to == to) out.push_back(e.bytes);
    return out;
  }
  void Clear() { events.clear(); }

  std::vector<WireEvent> events;
};

inline WireEvent FrameEvent(Peer to, std::vector<std::uint8_t> bytes) {
  return {WireEvent::Frame, to, std::move(bytes), 0};
}
inline WireEvent PauseEvent(int ms) {
  return {WireEvent::Pause, Peer::Instrument, {}, ms};
}
