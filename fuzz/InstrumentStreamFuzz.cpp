// The instrument connection: bytes in any chunks, cut into frames and decoded.
//
// Holds after any input: the readings stay within what a frame can carry;
// the chunks a socket happens to deliver change nothing (the stream fed in
// pieces ends where the cutter fed everything at once ends); the cutter
// holds less than one frame between calls, and every byte is either in a
// frame taken, a byte skipped or held.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "FrameCutter.h"
#include "FrameDecoder.h"
#include "InstrumentStream.h"
#include "LinkChecks.h"

namespace {

constexpr std::size_t kLongestFrame = 7;

std::size_t FrameLength(std::uint8_t letter) {
  return static_cast<std::size_t>(FrameTailLength(letter)) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  LiveReadings chunked;
  std::atomic<std::int32_t> silence{5};
  InstrumentStream stream(chunked, silence);
  for (std::span<const std::uint8_t> chunk : fuzz::Chunks(bytes)) stream.Feed(chunk);
  fuzz::CheckReadings(chunked);

  LiveReadings whole;
  FrameCutter cutter(FrameLength);
  std::size_t taken = 0;
  std::size_t skipped = 0;
  const int frames = cutter.Feed(bytes, [&](std::span<const std::uint8_t> frame) {
    FUZZ_CHECK(frame.size() == FrameLength(frame[0]));
    if (!DecodeFrame(whole, frame)) {
      ++skipped;
      return false;
    }
    taken += frame.size();
    return true;
  });
  FUZZ_CHECK(cutter.Held() < kLongestFrame);
  FUZZ_CHECK(taken + skipped + cutter.Held() == size);
  FUZZ_CHECK(fuzz::SameReadings(chunked, whole));
  // Any frame cut, good or bad, is traffic from the instrument.
  FUZZ_CHECK(frames == 0 ? silence.load() == 5 : silence.load() == 0);

  // A frame cut short never makes the decoder read past its end.
  LiveReadings tail;
  for (std::size_t at = size > 8 ? size - 8 : 0; at < size; ++at)
    DecodeFrame(tail, bytes.subspan(at));
  fuzz::CheckReadings(tail);
  return 0;
}
