/*
 * Hands received bytes to a cutter that sizes each frame by its first byte and lets the decoder's
 * result decide whether the frame is accepted.
 */
#include "InstrumentStream.h"

#include <cstddef>

#include "FrameDecoder.h"

namespace {

// The tail length leaves out the letter itself.
std::size_t InstrumentFrameLength(std::uint8_t letter) {
  return static_cast<std::size_t>(FrameTailLength(letter)) + 1;
}

}  // namespace

InstrumentStream::InstrumentStream(LiveReadings& readings, std::atomic<std::int32_t>& silence)
    : m_readings(readings), m_silence(silence), m_cutter(InstrumentFrameLength) {}

void InstrumentStream::Feed(std::span<const std::uint8_t> bytes) {
  m_cutter.Feed(bytes, [this](std::span<const std::uint8_t> frame) {
    m_silence.store(0);
    return DecodeFrame(m_readings, frame);
  });
}
