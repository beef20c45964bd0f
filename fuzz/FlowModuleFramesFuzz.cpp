// The flow module connection: fixed six-byte frames, decoded wherever the
// receive thread's one-byte steps after a rejected frame may land.
//
// Holds after any input: the readings stay within what a frame can carry,
// the decoder never reads past the frame it is given, and a frame it rejects
// changes nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameDecoder.h"
#include "LinkChecks.h"

namespace {

constexpr std::size_t kFlowFrameLength = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LiveReadings readings;
  LiveReadings before;
  for (std::size_t at = 0; at + kFlowFrameLength <= size; ++at) {
    // A frame of its own on the heap, so that a read past it is caught.
    const std::vector<std::uint8_t> frame(data + at, data + at + kFlowFrameLength);
    for (int i = 0; i < kAlarmSlots; ++i) before.alarm[i].store(readings.alarm[i].load());
    for (int i = 0; i < kFlowChannels; ++i) before.flow[i].store(readings.flow[i].load());
    if (!DecodeFrame(readings, frame)) {
      for (int i = 0; i < kAlarmSlots; ++i)
        FUZZ_CHECK(before.alarm[i].load() == readings.alarm[i].load());
      for (int i = 0; i < kFlowChannels; ++i)
        FUZZ_CHECK(before.flow[i].load() == readings.flow[i].load());
    }
  }
  // The end of the connection may cut the last frame short.
  for (std::size_t at = size > kFlowFrameLength ? size - kFlowFrameLength : 0; at < size; ++at)
    DecodeFrame(readings, std::span(data + at, size - at));
  fuzz::CheckReadings(readings);
  return 0;
}
