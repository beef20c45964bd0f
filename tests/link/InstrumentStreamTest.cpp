/*
 * Checks how InstrumentStream cuts a byte stream into frames and which readings those frames
 * change. Decode gives each case fresh LiveReadings and a fresh stream, feeds the bytes and
 * returns a snapshot as Seen, so no state passes from case to case. Each listed case runs whole
 * and byte by byte and ends in the good 25.0 frame, which decodes only if the bytes before it cost
 * nothing behind them. The last test drives a stream directly to watch the silence counter, which
 * Decode never looks at.
 */
#include "InstrumentStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t FF = 0xFF;
constexpr std::uint8_t FC = 0xFC;

// The data bytes 0x0000FA are 250 tenths, hence 25.0.
const Bytes kTcd25{0x62, 0x00, 0x00, 0xFA, FF, FC};  // TCD block 25.0 ℃

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The readings a stream case looks at.
struct Seen {
  float tcdTemp = 0;
  float bedTemp = 0;
  float sixPortValveTemp = 0;
  std::int32_t signalRingPos = 0;
  std::int32_t lastAlarmCode = 0;
  // Exact float comparison is enough here, as the expected values 25.0 and 0 have exact binary
  // forms.
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup; without it a failed comparison would show
// the struct as raw bytes.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "tcd " << s.tcdTemp << ", bed " << s.bedTemp << ", six-port " << s.sixPortValveTemp
      << ", ring " << s.signalRingPos << ", alarm code " << s.lastAlarmCode;
}

// Feeds bytes whole, or one byte at a time, into a fresh stream.
Seen Decode(const Bytes& bytes, bool byteByByte) {
  LiveReadings readings;
  std::atomic<std::int32_t> silence{7};
  InstrumentStream stream(readings, silence);
  if (byteByByte) {
    // The span views the loop variable and is good for this call only, so an unfinished frame
    // survives to the next call only in what the stream itself has kept.
    for (std::uint8_t byte : bytes) stream.Feed(std::span(&byte, 1));
  } else {
    stream.Feed(bytes);
  }
  return {readings.tcdTemp.load(), readings.bedTemp.load(), readings.sixPortValveTemp.load(),
          readings.signalRingPos.load(), readings.lastAlarmCode.load()};
}

struct StreamCase {
  std::string name;
  Bytes bytes;
  Seen seen;
};

class InstrumentStreamCase : public testing::TestWithParam<StreamCase> {};

TEST_P(InstrumentStreamCase, DecodesEveryGoodFrameHoweverTheBytesArrive) {
  const StreamCase& c = GetParam();
  EXPECT_EQ(Decode(c.bytes, false), c.seen) << "fed whole";
  EXPECT_EQ(Decode(c.bytes, true), c.seen) << "fed byte by byte";
}

// Expected values follow the field order of Seen. In the first case the 0x60 sample moves the ring
// to 1, the 0xEE frame sets alarm code 5 and the last frame sets 25.0.
const StreamCase kStreams[] = {
    {"GoodFramesBackToBack",
     Join({{0x60, 0x00, 0x00, 0x10, 0x00, FF, FC}, {0xEE, 0x05, FF, FC}, kTcd25}),
     {25.0f, 0, 0, 1, 5}},
    // Its data bytes would start a detector sample and an alarm frame.
    {"LetterXFrameGoesWhole",
     Join({{0x78, 0x00, 0x60, 0xEE, FF, FC}, kTcd25}),
     {25.0f, 0, 0, 0, 0}},
    {"Letter7FFrameGoesWhole",
     Join({{0x7F, 0x01, 0x61, 0x00, FF, FC}, kTcd25}),
     {25.0f, 0, 0, 0, 0}},
    {"StrayLetterZCostsOneByte", Join({{0x7A}, kTcd25}), {25.0f, 0, 0, 0, 0}},
    {"StrayBytesCostThemselves", Join({{0x01, 0x42, 0x99, FF, FC}, kTcd25}), {25.0f, 0, 0, 0, 0}},
    {"SampleCutShortCostsNoFrameBehindIt", Join({{0x60, 0x00, 0x00}, kTcd25}), {25.0f, 0, 0, 0, 0}},
    {"AlarmCutShortCostsNoFrameBehindIt", Join({{0xEE, 0x05}, kTcd25}), {25.0f, 0, 0, 0, 0}},
    {"WrongTrailerIsRejected",
     Join({{0x63, 0x00, 0x01, 0x00, FF, 0xFD}, kTcd25}),
     {25.0f, 0, 0, 0, 0}},
};

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(InstrumentStream, InstrumentStreamCase, testing::ValuesIn(kStreams),
                         [](const auto& info) { return info.param.name; });

TEST(InstrumentStream, EveryLetterFromXTo7FIsASixByteFrame) {
  for (int letter = 0x78; letter <= 0x7F; ++letter) {
    SCOPED_TRACE("letter " + std::to_string(letter));
    // An 'a' and a detector sample's letter where a one-byte cut would read them.
    const Bytes frame{static_cast<std::uint8_t>(letter), 0x61, 0x00, 0x60, FF, FC};
    EXPECT_EQ(Decode(Join({frame, kTcd25}), false), (Seen{25.0f, 0, 0, 0, 0}));
  }
}

TEST(InstrumentStream, EveryFrameCutCountsAsTrafficButAnUnfinishedOneDoesNot) {
  LiveReadings readings;
  std::atomic<std::int32_t> silence{7};
  InstrumentStream stream(readings, silence);

  // Five of six bytes: only the last trailer byte is held back, so neither the counter nor the
  // reading may move yet.
  stream.Feed(std::span(kTcd25).first(5));
  EXPECT_EQ(silence.load(), 7);
  EXPECT_EQ(readings.tcdTemp.load(), 0.0f);
  stream.Feed(std::span(kTcd25).last(1));
  EXPECT_EQ(silence.load(), 0);
  EXPECT_EQ(readings.tcdTemp.load(), 25.0f);

  // Set away from zero again, so that the zero below can only come from the stray byte.
  silence.store(7);
  const Bytes stray{0x01};
  stream.Feed(stray);
  EXPECT_EQ(silence.load(), 0) << "a rejected frame is traffic too";
}

}  // namespace
