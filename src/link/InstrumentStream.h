#pragma once
// The instrument connection's bytes, cut into frames and decoded.
//
// Each frame is as long as DecodeFrame expects for its letter (so a reading
// frame of a letter 'x'..0x7F goes whole, like any other reading frame), and
// a frame that DecodeFrame rejects costs only its first byte: stray bytes
// never cost the good frame behind them. Each frame cut, accepted or not, is
// traffic from the instrument and clears its silence counter before it is
// decoded. Instrument receive thread only.

#include <atomic>
#include <cstdint>
#include <span>

#include "FrameCutter.h"
#include "LiveReadings.h"

class InstrumentStream {
 public:
  InstrumentStream(LiveReadings& readings, std::atomic<std::int32_t>& silence);

  // Decodes every frame that bytes complete.
  void Feed(std::span<const std::uint8_t> bytes);

 private:
  LiveReadings& m_readings;
  std::atomic<std::int32_t>& m_silence;
  FrameCutter m_cutter;
};
