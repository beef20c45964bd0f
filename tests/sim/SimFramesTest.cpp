/*
 * Pins the byte layout and limits of the frame encoders by comparing their output with literal
 * frames. Each frame opens with a letter code and closes with 0xFF 0xFC; between them a detector
 * sample carries a signed 32-bit count, and a reading carries a status byte and then 16 bits of
 * tenths. Samples are also converted back the way the program does it, because a count is only
 * right if it survives that truncation.
 */
#include "SimFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kivsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the program makes of a raw detector count.
int ProgramMicroVolts(std::int32_t raw) {
  // The fraction is cut off, not rounded, so a count must lie at or just beyond the wanted value:
  // 64425 (0xFBA9) gives 300.002 and reads as 300, while 64424 gives 299.998 and reads as 299.
  return static_cast<int>(std::trunc(raw * 0.0023283064376228985 * 2.0));
}

TEST(SimFramesTest, InstrumentAnswerMatchesTheGoldenBytes) {
  InstrumentReadings r;
  r.signalMicroVolts = {0.0, 300.0};
  r.bedC = -10.0;
  r.tcdC = 100.0;
  r.sixPortValveC = 110.0;
  r.steamGenC = 100.0;
  r.lineC = 120.0;
  r.furnace1C = 25.0;
  r.furnace2C = 25.5;
  r.internalC = 32.0;
  r.pressureKPa = {101.3, 105.0, 110.0, 120.0};
  const Bytes expected = {
      0x60, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFC,  // 0 µV
      0x60, 0x00, 0x00, 0xFB, 0xA9, 0xFF, 0xFC,  // 300 µV
      0x61, 0x00, 0x80, 0x64, 0xFF, 0xFC,        // bed −10.0, sign-magnitude
      0x62, 0x00, 0x03, 0xE8, 0xFF, 0xFC,        // 'b' TCD 100.0
      0x63, 0x00, 0x04, 0x4C, 0xFF, 0xFC,        // 'c' six-port 110.0
      0x64, 0x00, 0x03, 0xE8, 0xFF, 0xFC,        // 'd' steam 100.0
      0x65, 0x00, 0x04, 0xB0, 0xFF, 0xFC,        // 'e' line 120.0
      0x66, 0x00, 0x00, 0x00, 0xFF, 0xFC,        // 'f'..'h' carry nothing
      0x67, 0x00, 0x00, 0x00, 0xFF, 0xFC,        // 'g'
      0x68, 0x00, 0x00, 0x00, 0xFF, 0xFC,        // 'h'
      0x69, 0x00, 0x00, 0xFA, 0xFF, 0xFC,        // 'i' furnace 25.0
      0x6A, 0x00, 0x00, 0xFF, 0xFF, 0xFC,        // 'j' furnace 25.5
      0x6B, 0x00, 0x01, 0x40, 0xFF, 0xFC,        // 'k' internal 32.0
      0x6C, 0x00, 0x03, 0xF5, 0xFF, 0xFC,        // 'l' 101.3 kPa
      0x6D, 0x00, 0x04, 0x1A, 0xFF, 0xFC,        // 'm' 105.0 kPa
      0x6E, 0x00, 0x04, 0x4C, 0xFF, 0xFC,        // 'n' 110.0 kPa
      0x6F, 0x00, 0x04, 0xB0, 0xFF, 0xFC,        // 'o' 120.0 kPa
  };
  EXPECT_EQ(EncodeInstrumentAnswer(r), expected);
}

TEST(SimFramesTest, FlowAndRelayedAnswersMatchTheGoldenBytes) {
  EXPECT_EQ(EncodeFlowAnswer({{30.0, 0.0, 12.3}}),
            (Bytes{0x70, 0x00, 0x01, 0x2C, 0xFF, 0xFC, 0x71, 0x00, 0x00, 0x00, 0xFF, 0xFC, 0x72,
                   0x00, 0x00, 0x7B, 0xFF, 0xFC}));
  EXPECT_EQ(EncodeRelayedFlows({{20.0, 30.0, 10.0, 0.0}}),
            (Bytes{0x74, 0x00, 0x00, 0xC8, 0xFF, 0xFC, 0x75, 0x00, 0x01, 0x2C, 0xFF, 0xFC,
                   0x76, 0x00, 0x00, 0x64, 0xFF, 0xFC, 0x77, 0x00, 0x00, 0x00, 0xFF, 0xFC}));
}

TEST(SimFramesTest, SampleCountsComeBackAsTheIntendedMicroVolts) {
  // 299.6 must come back as 300, so the value has to be rounded to whole microvolts before a count
  // is picked; scaling 299.6 directly would read as 299.
  for (double microVolts : {0.0, 1.0, -1.0, 299.6, 300.0, -300.0, 123456.0, -2000000.0, 9999999.0})
    EXPECT_EQ(ProgramMicroVolts(SampleCount(microVolts)), std::lround(microVolts)) << microVolts;
  // Beyond about ±10,000,000 µV the count saturates instead of wrapping round, and NaN, which has
  // no integer value, becomes 0.
  EXPECT_EQ(SampleCount(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(SampleCount(-1e12), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(SampleCount(std::nan("")), 0);
}

TEST(SimFramesTest, ReadingsAreClampedToWhatTheFrameCanCarry) {
  EXPECT_EQ(ReadingTenths(-3.0), 0) << "no negative readings on the wire";
  // 7000.0 would be 70000 tenths, more than 16 bits can hold.
  EXPECT_EQ(ReadingTenths(7000.0), 0xFFFF);
  EXPECT_EQ(ReadingTenths(12.26), 123);
  EXPECT_EQ(BedTenths(10.0), 0x0064);
  EXPECT_EQ(BedTenths(-10.0), 0x8064);
  EXPECT_EQ(BedTenths(-0.02), 0x0000) << "a reading that rounds to zero is plain zero";
  // The magnitude has 15 bits, so -5000.0 stops at 0x7FFF and the sign bit then makes it 0xFFFF.
  EXPECT_EQ(BedTenths(-5000.0), 0xFFFF);
  EXPECT_EQ(BedTenths(5000.0), 0x7FFF) << "the sign bit is never set by a positive value";
}

}  // namespace
}  // namespace kivsim
