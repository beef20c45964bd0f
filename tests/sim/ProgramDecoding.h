#pragma once
// Feeds simulator bytes to the program's own decoder the way its receive
// threads cut the streams, so that tests see what the program would make of
// them.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "FrameDecoder.h"
#include "LiveReadings.h"

namespace kivsim::testing {

// Instrument stream: the letter, then the tail its length table names.
inline void DecodeInstrumentStream(LiveReadings& live, const std::vector<std::uint8_t>& bytes) {
  std::span<const std::uint8_t> rest(bytes);
  while (!rest.empty()) {
    const std::size_t length = 1 + FrameTailLength(rest[0]);
    ASSERT_LE(length, rest.size());
    EXPECT_TRUE(DecodeFrame(live, rest.first(length))) << "letter " << int(rest[0]);
    rest = rest.subspan(length);
  }
}

// Flow module stream: six bytes a frame; 't'..'w' belong to relayed stations
// and are passed on undecoded.
inline void DecodeFlowStream(LiveReadings& live, const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kFrame = 6;
  ASSERT_EQ(bytes.size() % kFrame, 0u);
  for (std::size_t at = 0; at < bytes.size(); at += kFrame) {
    if (bytes[at] >= 't' && bytes[at] <= 'w') continue;
    EXPECT_TRUE(DecodeFrame(live, std::span(bytes).subspan(at, kFrame)));
  }
}

}  // namespace kivsim::testing
