/*
 * Checks how received bytes turn into readings. The fixture owns one LiveReadings record of
 * atomics: a test fills it through Preset, hands a frame to Decode and compares through Changes,
 * which copies the atomics into a plain State and lists the differences from an expected one. An
 * empty list shows both that the right fields changed and that no other compared field did.
 * Parameterised suites cover rejected, ignored, reading and alarm-code frames, and the remaining
 * tests cover cut-short frames, sample scaling, ring wrap, smoothing and tail lengths.
 */
#include "FrameDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t FF = 0xFF;
constexpr std::uint8_t FC = 0xFC;

// A plain, comparable copy of every field of LiveReadings.
struct State {
  // The defaults are all zero, so State{} also describes a fresh record and can serve as an
  // expected value.
  std::array<std::int32_t, kSignalRingSize> signalRing{};
  std::int32_t signalRingPos = 0;
  float bedTemp = 0, tcdTemp = 0, sixPortValveTemp = 0, steamGenTemp = 0, lineTemp = 0;
  float furnace1Temp = 0, furnace2Temp = 0, internalTemp = 0;
  std::array<float, kPressureChannels> pressure{};
  std::array<float, kFlowChannels> flow{};
  std::array<std::int32_t, kAlarmSlots> alarm{};
  std::int32_t lastAlarmCode = 0;
};

// Atomics cannot be copied as an array, so the elements are loaded one by one. The shared N makes
// a size mismatch a compile error.
template <typename T, std::size_t N>
void Load(std::array<T, N>& to, const std::array<std::atomic<T>, N>& from) {
  for (std::size_t i = 0; i < N; ++i) to[i] = from[i].load();
}

template <typename T, std::size_t N>
void Store(std::array<std::atomic<T>, N>& to, const std::array<T, N>& from) {
  for (std::size_t i = 0; i < N; ++i) to[i].store(from[i]);
}

// Loads field by field, so the result is one consistent moment only while no other thread writes,
// as in these tests. A field added to LiveReadings must also be added to State, Apply, Diff and
// Busy, or a wrong write to it goes unnoticed.
State Capture(const LiveReadings& r) {
  State s;
  Load(s.signalRing, r.signalRing);
  s.signalRingPos = r.signalRingPos;
  s.bedTemp = r.bedTemp;
  s.tcdTemp = r.tcdTemp;
  s.sixPortValveTemp = r.sixPortValveTemp;
  s.steamGenTemp = r.steamGenTemp;
  s.lineTemp = r.lineTemp;
  s.furnace1Temp = r.furnace1Temp;
  s.furnace2Temp = r.furnace2Temp;
  s.internalTemp = r.internalTemp;
  Load(s.pressure, r.pressure);
  Load(s.flow, r.flow);
  Load(s.alarm, r.alarm);
  s.lastAlarmCode = r.lastAlarmCode;
  return s;
}

// The reverse of Capture. It writes each field that Capture reads, so nothing from an earlier
// frame survives a Preset.
void Apply(LiveReadings& r, const State& s) {
  Store(r.signalRing, s.signalRing);
  r.signalRingPos = s.signalRingPos;
  r.bedTemp = s.bedTemp;
  r.tcdTemp = s.tcdTemp;
  r.sixPortValveTemp = s.sixPortValveTemp;
  r.steamGenTemp = s.steamGenTemp;
  r.lineTemp = s.lineTemp;
  r.furnace1Temp = s.furnace1Temp;
  r.furnace2Temp = s.furnace2Temp;
  r.internalTemp = s.internalTemp;
  Store(r.pressure, s.pressure);
  Store(r.flow, s.flow);
  Store(r.alarm, s.alarm);
  r.lastAlarmCode = s.lastAlarmCode;
}

// Lists the fields that differ, empty when the states are equal.
class Differ {
 public:
  template <typename T>
  void Field(const char* name, const T& want, const T& got) {
    // Floats are compared exactly, with no tolerance. Positive and negative zero count as equal.
    if (!(want == got)) out << name << ": want " << want << ", got " << got << "\n";
  }
  // Overload resolution prefers this more specialised form for arrays, so a difference is reported
  // by index instead of as a whole array.
  template <typename T, std::size_t N>
  void Field(const char* name, const std::array<T, N>& want, const std::array<T, N>& got) {
    for (std::size_t i = 0; i < N; ++i)
      if (!(want[i] == got[i]))
        out << name << "[" << i << "]: want " << want[i] << ", got " << got[i] << "\n";
  }
  std::ostringstream out;
};

std::string Diff(const State& want, const State& got) {
  Differ d;
  d.Field("signalRing", want.signalRing, got.signalRing);
  d.Field("signalRingPos", want.signalRingPos, got.signalRingPos);
  d.Field("bedTemp", want.bedTemp, got.bedTemp);
  d.Field("tcdTemp", want.tcdTemp, got.tcdTemp);
  d.Field("sixPortValveTemp", want.sixPortValveTemp, got.sixPortValveTemp);
  d.Field("steamGenTemp", want.steamGenTemp, got.steamGenTemp);
  d.Field("lineTemp", want.lineTemp, got.lineTemp);
  d.Field("furnace1Temp", want.furnace1Temp, got.furnace1Temp);
  d.Field("furnace2Temp", want.furnace2Temp, got.furnace2Temp);
  d.Field("internalTemp", want.internalTemp, got.internalTemp);
  d.Field("pressure", want.pressure, got.pressure);
  d.Field("flow", want.flow, got.flow);
  d.Field("alarm", want.alarm, got.alarm);
  d.Field("lastAlarmCode", want.lastAlarmCode, got.lastAlarmCode);
  return d.out.str();
}

// Every field holds a distinct non-zero value, so that any write shows; all
// alarm slots hold `alarm`.
State Busy(std::int32_t alarm) {
  State s;
  // With 1000 slots the values run from 1 to 6994, so a sample written to the wrong slot shows up.
  for (int i = 0; i < kSignalRingSize; ++i) s.signalRing[i] = 7 * i + 1;
  // A position in the middle of the ring: the next sample goes to slot 123 and moves the position
  // to 124 without wrapping.
  s.signalRingPos = 123;
  s.bedTemp = 11.5f;
  s.tcdTemp = 12.5f;
  s.sixPortValveTemp = 13.5f;
  s.steamGenTemp = 14.5f;
  s.lineTemp = 15.5f;
  s.furnace1Temp = 16.5f;
  s.furnace2Temp = 17.5f;
  s.internalTemp = 18.5f;
  for (int i = 0; i < kPressureChannels; ++i) s.pressure[i] = 21.5f + i;
  for (int i = 0; i < kFlowChannels; ++i) s.flow[i] = 31.5f + i;
  s.alarm.fill(alarm);
  s.lastAlarmCode = 99;
  return s;
}

class FrameDecoderTest : public testing::Test {
 protected:
  void Preset(const State& s) { Apply(*readings, s); }
  // The frame is copied into a buffer of exactly its size, so that the address
  // sanitizer catches a read past its end.
  bool Decode(const Bytes& frame) {
    // An empty frame still gets a one-byte buffer, while the span below keeps its length of 0.
    auto exact = std::make_unique<std::uint8_t[]>(frame.size() + (frame.empty() ? 1 : 0));
    std::copy(frame.begin(), frame.end(), exact.get());
    return DecodeFrame(*readings, std::span<const std::uint8_t>(exact.get(), frame.size()));
  }
  std::string Changes(const State& want) const { return Diff(want, Capture(*readings)); }

  std::unique_ptr<LiveReadings> readings = std::make_unique<LiveReadings>();
};

// --- Frames that are rejected and leave every reading as it was ---

struct NamedFrame {
  std::string name;
  Bytes bytes;
};

class FrameDecoderRejects : public FrameDecoderTest,
                            public testing::WithParamInterface<NamedFrame> {};

TEST_P(FrameDecoderRejects, AndChangesNothing) {
  // Both alarm states are needed: starting from 0 reveals a flag wrongly set, starting from 1 a
  // flag wrongly cleared.
  for (std::int32_t alarm : {0, 1}) {
    Preset(Busy(alarm));
    EXPECT_FALSE(Decode(GetParam().bytes));
    EXPECT_EQ(Changes(Busy(alarm)), "");
  }
}

// The trailer must sit exactly where the letter's form puts it. SampleTrailerTooEarly has the
// right 7 bytes in total, but FF FC at indexes 4 and 5 instead of 5 and 6. ReadingTrailerTooLate
// has FF FC at 5 and 6, where a reading needs it at 4 and 5. BedFaultWrongTrailer carries the
// fault byte 01, so it also shows that no alarm is raised before the trailer has been checked.
const NamedFrame kRejected[] = {
    {"Empty", {}},
    {"UnknownLetter00", {0x00, 0x00, FF, FC}},
    {"UnknownLetterPollEcho", {0x44, 0x00, FF, FC}},
    {"UnknownLetter5E", {0x5E, 0x00, 0x00, 0x00, 0x00, FF, FC}},
    {"UnknownLetter80", {0x80, 0x00, 0x00, 0x64, FF, FC}},
    {"UnknownLetterE1", {0xE1, 0x10, FF, FC}},
    {"UnknownLetterEF", {0xEF, 0x05, FF, FC}},
    {"UnknownLetterFF", {FF, FF, FF, FC}},
    {"IgnoredFormWrongTrailer", {0x5F, 0x01, 0x02, 0x03, 0x04, FF, 0xFD}},
    {"SampleWrongTrailer", {0x60, 0x00, 0x10, 0x00, 0x00, FC, FF}},
    {"SampleTrailerTooEarly", {0x60, 0x00, 0x10, 0x00, FF, FC, 0x00}},
    {"ReadingWrongTrailer", {'b', 0x01, 0x00, 0x64, FF, 0x00}},
    {"ReadingTrailerTooLate", {'b', 0x01, 0x00, 0x64, 0x00, FF, FC}},
    {"BedFaultWrongTrailer", {'a', 0x01, 0x00, 0x64, 0x00, 0x00}},
    {"FlowWrongTrailer", {'s', 0x00, 0x01, 0x2C, FC, FC}},
    {"UnusedReadingLetterWrongTrailer", {'x', 0x00, 0x00, 0x00, FF, FF}},
    {"AlarmWrongTrailer", {0xEE, 0x05, FF, 0xFE}},
    {"AlarmClearWrongTrailer", {0xEE, 0x00, 0x00, FF}},
    {"AlarmTrailerTooLate", {0xEE, 0x05, 0x00, FF, FC}},
    {"TubeLockWrongTrailer", {0xE0, 0x10, 0xFC, 0xFF}},
};

INSTANTIATE_TEST_SUITE_P(FrameDecoder, FrameDecoderRejects, testing::ValuesIn(kRejected),
                         [](const auto& info) { return info.param.name; });

// Every proper prefix of a good frame of each form is rejected, without reading
// past the bytes it was given.
TEST_F(FrameDecoderTest, RejectsEveryCutShortFrame) {
  // One frame for each length and handling: ignored, sample, bed, zone, flow, unused reading,
  // alarm set, alarm clear and tube lock.
  const Bytes kGood[] = {
      {0x5F, 0x01, 0x02, 0x03, 0x04, FF, FC},
      {0x60, 0x00, 0x10, 0x00, 0x00, FF, FC},
      {'a', 0x00, 0x80, 0x64, FF, FC},
      {'b', 0x01, 0x00, 0x00, FF, FC},
      {'w', 0x00, 0x01, 0x2C, FF, FC},
      {0x7F, 0x00, 0x00, 0x00, FF, FC},
      {0xEE, 0x05, FF, FC},
      {0xEE, 0x00, FF, FC},
      {0xE0, 0x10, FF, FC},
  };
  for (const Bytes& good : kGood) {
    // Starts at 0 and stops one byte short of the whole frame.
    for (std::size_t length = 0; length < good.size(); ++length) {
      // The letter is widened to int because a std::uint8_t would be printed as a character.
      SCOPED_TRACE(testing::Message() << "letter " << int{good[0]} << ", length " << length);
      Preset(Busy(1));
      EXPECT_FALSE(Decode(Bytes(good.begin(), good.begin() + length)));
      EXPECT_EQ(Changes(Busy(1)), "");
    }
    // The whole frame must be accepted, which shows that the prefixes above failed for their
    // length and not for their content.
    Preset(Busy(1));
    EXPECT_TRUE(Decode(good)) << "letter " << int{good[0]};
  }
}

// --- Frames that are accepted and carry nothing this program uses ---

class FrameDecoderIgnores : public FrameDecoderTest,
                            public testing::WithParamInterface<NamedFrame> {};

TEST_P(FrameDecoderIgnores, ButAcceptsTheFrame) {
  // Starting from both alarm states shows that an ignored frame neither sets nor clears a flag.
  for (std::int32_t alarm : {0, 1}) {
    Preset(Busy(alarm));
    EXPECT_TRUE(Decode(GetParam().bytes));
    EXPECT_EQ(Changes(Busy(alarm)), "");
  }
}

// ReadingGFault and Reading7FFault carry the fault byte 01 and still raise no alarm, because their
// letters have no slot.
const NamedFrame kIgnored[] = {
    {"Letter5F", {0x5F, 0x12, 0x34, 0x56, 0x78, FF, FC}},
    {"TubeLocked", {0xE0, 0x10, FF, FC}},
    {"TubeUnlocked", {0xE0, 0x20, FF, FC}},
    {"ReadingF", {'f', 0x00, 0x01, 0x00, FF, FC}},
    {"ReadingGFault", {'g', 0x01, 0x01, 0x00, FF, FC}},
    {"ReadingH", {'h', 0x00, 0x00, 0x10, FF, FC}},
    {"ReadingX", {'x', 0x00, 0x01, 0x00, FF, FC}},
    {"Reading7FFault", {0x7F, 0x01, 0x01, 0x00, FF, FC}},
};

INSTANTIATE_TEST_SUITE_P(FrameDecoder, FrameDecoderIgnores, testing::ValuesIn(kIgnored),
                         [](const auto& info) { return info.param.name; });

// --- Readings ---

struct ReadingCase {
  std::string name;
  Bytes frame;
  std::int32_t alarmBefore;  // every slot, so that a set or a clear shows
  // Applied to a copy of the preset state, so a row names only what should change and the rest
  // must stay as it was.
  std::function<void(State&)> expect;
};

class FrameDecoderReading : public FrameDecoderTest,
                            public testing::WithParamInterface<ReadingCase> {};

TEST_P(FrameDecoderReading, UpdatesOnlyItsValueAndFlag) {
  const ReadingCase& c = GetParam();
  Preset(Busy(c.alarmBefore));
  State want = Busy(c.alarmBefore);
  c.expect(want);
  EXPECT_TRUE(Decode(c.frame));
  EXPECT_EQ(Changes(want), "");
}

// The second byte is the status, 00 for a good reading. The value follows high byte first in
// tenths, so 00 64 is 100, or 10.0.
Bytes Good(char letter, std::uint8_t hi, std::uint8_t lo) {
  return {static_cast<std::uint8_t>(letter), 0x00, hi, lo, FF, FC};
}
// The default value 01 2C would read as 30.0. It differs from the preset values, so a decoder that
// stored it despite the fault would be caught.
Bytes Fault(char letter, std::uint8_t hi = 0x01, std::uint8_t lo = 0x2C) {
  return {static_cast<std::uint8_t>(letter), 0x01, hi, lo, FF, FC};
}

// A good reading clears its alarm slot and a fault sets it. Rows for good readings therefore start
// with the flags set and most fault rows with them clear; a row that started at its final state
// could not show the change.
const ReadingCase kReadings[] = {
    // Bed temperature: sign-magnitude, value kept on a fault.
    {"BedPositive", Good('a', 0x00, 0x64), 1,
     [](State& s) {
       s.bedTemp = 10.0f;
       s.alarm[10] = 0;
     }},
    {"BedNegative", Good('a', 0x80, 0x64), 1,
     [](State& s) {
       // The top bit is only the sign: 80 64 is minus 100 tenths, or -10.0. Read as two's
       // complement it would be -3266.8.
       s.bedTemp = -10.0f;
       s.alarm[10] = 0;
     }},
    {"BedNegativeZero", Good('a', 0x80, 0x00), 1,
     [](State& s) {
       // Sign bit with magnitude 0. Either zero passes, since -0.0f equals 0.0f.
       s.bedTemp = 0.0f;
       s.alarm[10] = 0;
     }},
    {"BedMostNegative", Good('a', 0xFF, 0xFF), 1,
     [](State& s) {
       // All 15 magnitude bits are set: 32767 tenths with a minus sign. Two's complement would
       // give -0.1.
       s.bedTemp = -3276.7f;
       s.alarm[10] = 0;
     }},
    {"BedLargestPositive", Good('a', 0x7F, 0xFF), 1,
     [](State& s) {
       s.bedTemp = 3276.7f;
       s.alarm[10] = 0;
     }},
    {"BedFaultKeepsValue", Fault('a'), 0, [](State& s) { s.alarm[10] = 1; }},
    // Zone temperatures: -1.0 on a fault, except the line temperature (0.0).
    {"Tcd", Good('b', 0x0F, 0xA0), 1,
     [](State& s) {
       // 0F A0 is 4000 tenths.
       s.tcdTemp = 400.0f;
       s.alarm[11] = 0;
     }},
    {"TcdFault", Fault('b'), 0,
     [](State& s) {
       s.tcdTemp = -1.0f;
       s.alarm[11] = 1;
     }},
    {"SixPortValve", Good('c', 0x00, 0x07), 1,
     [](State& s) {
       s.sixPortValveTemp = 0.7f;
       s.alarm[12] = 0;
     }},
    {"SixPortValveFault", Fault('c'), 0,
     [](State& s) {
       s.sixPortValveTemp = -1.0f;
       s.alarm[12] = 1;
     }},
    {"SteamGen", Good('d', 0x04, 0xD2), 1,
     [](State& s) {
       s.steamGenTemp = 123.4f;
       s.alarm[13] = 0;
     }},
    {"SteamGenFault", Fault('d'), 0,
     [](State& s) {
       s.steamGenTemp = -1.0f;
       s.alarm[13] = 1;
     }},
    {"Line", Good('e', 0x07, 0xD0), 1,
     [](State& s) {
       s.lineTemp = 200.0f;
       s.alarm[14] = 0;
     }},
    {"LineFaultIsZero", Fault('e'), 0,
     [](State& s) {
       // Unlike the other zones, this one falls to 0.0, so a value of -1.0 cannot be used to
       // detect its fault.
       s.lineTemp = 0.0f;
       s.alarm[14] = 1;
     }},
    // Furnace bodies carry no fault flag.
    {"Furnace1", Good('i', 0x13, 0x88), 1, [](State& s) { s.furnace1Temp = 500.0f; }},
    {"Furnace1FaultNoFlag", Fault('i'), 0, [](State& s) { s.furnace1Temp = -1.0f; }},
    {"Furnace2FaultLeavesFlagsSet", Fault('j'), 1, [](State& s) { s.furnace2Temp = -1.0f; }},
    {"Internal", Good('k', 0x01, 0x00), 1,
     [](State& s) {
       s.internalTemp = 25.6f;
       s.alarm[15] = 0;
     }},
    {"InternalFault", Fault('k'), 0,
     [](State& s) {
       s.internalTemp = -1.0f;
       s.alarm[15] = 1;
     }},
    {"Pressure1", Good('l', 0x03, 0xF5), 1,
     [](State& s) {
       // 03 F5 is 1013 tenths. Pressure channels use slots 16 and up, so the fourth one, at index
       // 3, has slot 19.
       s.pressure[0] = 101.3f;
       s.alarm[16] = 0;
     }},
    {"Pressure4Fault", Fault('o'), 0,
     [](State& s) {
       s.pressure[3] = -1.0f;
       s.alarm[19] = 1;
     }},
    // Flows: value kept on a fault; 't'..'w' decode like 'p'..'s'.
    {"Flow1", Good('p', 0x01, 0x2C), 1,
     [](State& s) {
       s.flow[0] = 30.0f;
       s.alarm[20] = 0;
     }},
    {"Flow1FromT", Good('t', 0x00, 0x32), 1,
     [](State& s) {
       // The letters 'p' and 't' write the same channel and share its slot, so whichever frame
       // comes last decides both.
       s.flow[0] = 5.0f;
       s.alarm[20] = 0;
     }},
    {"Flow2FromU", Good('u', 0x03, 0xE8), 1,
     [](State& s) {
       s.flow[1] = 100.0f;
       s.alarm[21] = 0;
     }},
    {"Flow2Fault", Fault('q'), 0, [](State& s) { s.alarm[21] = 1; }},
    {"Flow3FaultFromV", Fault('v'), 0, [](State& s) { s.alarm[22] = 1; }},
    {"Flow4FromSIsZero", Good('s', 0x12, 0x34), 1,
     [](State& s) {
       // A good 's' frame stores 0.0 whatever it carries; 12 34 would otherwise be 466.0. It still
       // clears the alarm.
       s.flow[3] = 0.0f;
       s.alarm[23] = 0;
     }},
    {"Flow4FromW", Good('w', 0x01, 0x2C), 1,
     [](State& s) {
       // For the fourth channel the value comes through 'w': 01 2C is 300 tenths, or 30.0.
       s.flow[3] = 30.0f;
       s.alarm[23] = 0;
     }},
    {"Flow4FaultFromS", Fault('s'), 0, [](State& s) { s.alarm[23] = 1; }},
    {"Flow4FaultFromW", Fault('w'), 0, [](State& s) { s.alarm[23] = 1; }},
};

INSTANTIATE_TEST_SUITE_P(FrameDecoder, FrameDecoderReading, testing::ValuesIn(kReadings),
                         [](const auto& info) { return info.param.name; });

// --- Detector samples ---

TEST_F(FrameDecoderTest, ScalesDetectorSamplesTruncatingTowardZero) {
  // The rows agree with raw * 10000000 / 2147483647, cut toward zero. Raw 215 is the smallest that
  // reaches 1, as 214 gives 0.9965. Dividing by 2147483648 instead would turn 7F FF FF FF into
  // 9999999. The product for 215 is already 2150000000, too large for a signed 32-bit integer.
  struct Case {
    Bytes raw;
    std::int32_t microvolts;
  };
  const Case kCases[] = {
      {{0x00, 0x00, 0x00, 0x00}, 0},         {{0x00, 0x00, 0x00, 0x01}, 0},
      {{0x00, 0x00, 0x00, 0xD7}, 1},          // 215 -> 1.0012
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0},          // -1 -> -0.0047
      {{0xFF, 0xFF, 0xFF, 0x29}, -1},         // -215 -> -1.0012
      {{0x00, 0x10, 0x00, 0x00}, 4882},       // 4882.81
      {{0xFF, 0xF0, 0x00, 0x00}, -4882},      // -4882.81
      {{0x12, 0x34, 0x56, 0x78}, 1422222},    // high byte first
      {{0x7F, 0xFF, 0xFF, 0xFF}, 10000000},   // +10 V
      {{0x80, 0x00, 0x00, 0x00}, -10000000},  // -10 V
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "expecting " << c.microvolts);
    Preset(Busy(0));
    State want = Busy(0);
    // The sample goes into the slot the position pointed at before the frame, and the position
    // then moves on by one.
    want.signalRing[123] = c.microvolts;
    want.signalRingPos = 124;
    EXPECT_TRUE(Decode({0x60, c.raw[0], c.raw[1], c.raw[2], c.raw[3], FF, FC}));
    EXPECT_EQ(Changes(want), "");
  }
}

TEST_F(FrameDecoderTest, RingPositionWrapsAfterAThousandSamples) {
  const Bytes sample = {0x60, 0x00, 0x10, 0x00, 0x00, FF, FC};  // 4882 µV
  for (int i = 0; i < kSignalRingSize; ++i) {
    // The position is checked before each sample, so a skipped slot stops the test at the sample
    // where it happened.
    ASSERT_EQ(readings->signalRingPos.load(), i);
    ASSERT_TRUE(Decode(sample));
  }
  EXPECT_EQ(readings->signalRingPos.load(), 0);
  for (const auto& entry : readings->signalRing) ASSERT_EQ(entry.load(), 4882);

  // After the wrap the next sample replaces the oldest one, in slot 0, and leaves slot 1
  // untouched.
  ASSERT_TRUE(Decode({0x60, 0xFF, 0xF0, 0x00, 0x00, FF, FC}));  // -4882 µV
  EXPECT_EQ(readings->signalRing[0].load(), -4882);
  EXPECT_EQ(readings->signalRing[1].load(), 4882);
  EXPECT_EQ(readings->signalRingPos.load(), 1);
}

// --- Alarm codes ---

struct AlarmCase {
  int code;
  int slot;  // -1: only the last code changes
};

class FrameDecoderAlarmCode : public FrameDecoderTest,
                              public testing::WithParamInterface<AlarmCase> {};

TEST_P(FrameDecoderAlarmCode, SetsItsSlotAndRecordsTheCode) {
  Preset(Busy(0));
  State want = Busy(0);
  // The code is recorded even when it has no slot.
  want.lastAlarmCode = GetParam().code;
  if (GetParam().slot >= 0) want.alarm[GetParam().slot] = 1;
  EXPECT_TRUE(Decode({0xEE, static_cast<std::uint8_t>(GetParam().code), FF, FC}));
  EXPECT_EQ(Changes(want), "");
}

// The rows sit on the edges of the mapping. Codes 1 to 15 go to slot code - 1, code 16 goes to
// slot 26, and codes 32 to 35 go to slot code - 26, so 35 gives 9. Codes 17, 31 and 36 lie just
// outside and set nothing. With code FF the frame is EE FF FF FC, so the trailer must be found by
// position and not by searching for the first FF.
INSTANTIATE_TEST_SUITE_P(FrameDecoder, FrameDecoderAlarmCode,
                         testing::Values(AlarmCase{1, 0}, AlarmCase{6, 5}, AlarmCase{7, 6},
                                         AlarmCase{10, 9}, AlarmCase{11, 10}, AlarmCase{15, 14},
                                         AlarmCase{16, 26}, AlarmCase{17, -1}, AlarmCase{31, -1},
                                         AlarmCase{32, 6}, AlarmCase{35, 9}, AlarmCase{36, -1},
                                         AlarmCase{0xEE, -1}, AlarmCase{0xFF, -1}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(FrameDecoderTest, CodeZeroClearsOnlyTheInstrumentAlarms) {
  Preset(Busy(1));
  State want = Busy(1);
  want.lastAlarmCode = 0;
  for (int slot = 0; slot <= 9; ++slot) want.alarm[slot] = 0;  // 10..26 stay, 26 included
  EXPECT_TRUE(Decode({0xEE, 0x00, FF, FC}));
  EXPECT_EQ(Changes(want), "");
}

TEST_F(FrameDecoderTest, Code33SharesTheSlotOfCode8UntilCodeZero) {
  // 33 - 26 and 8 - 1 both give slot 7, so the slot alone cannot tell which code set it;
  // lastAlarmCode can.
  ASSERT_TRUE(Decode({0xEE, 33, FF, FC}));
  EXPECT_EQ(readings->alarm[7].load(), 1);
  ASSERT_TRUE(Decode({0xEE, 8, FF, FC}));
  EXPECT_EQ(readings->alarm[7].load(), 1);
  EXPECT_EQ(readings->lastAlarmCode.load(), 8);
  ASSERT_TRUE(Decode({0xEE, 0, FF, FC}));
  // Code zero also resets the last code, so the record is back to its all-zero start.
  EXPECT_EQ(Changes(State{}), "");
}

TEST_F(FrameDecoderTest, SensorAlarmCodeStaysUntilAGoodReading) {
  // Code 12 sets slot 11, the same slot that the 'b' reading uses for its fault.
  ASSERT_TRUE(Decode({0xEE, 12, FF, FC}));  // TCD sensor fault reported by code
  ASSERT_TRUE(Decode({0xEE, 0, FF, FC}));
  // Code zero clears slots 0 to 9 only, so a sensor flag set by code outlives it.
  EXPECT_EQ(readings->alarm[11].load(), 1);
  ASSERT_TRUE(Decode(Good('b', 0x00, 0x64)));
  EXPECT_EQ(readings->alarm[11].load(), 0);
}

// --- Smoothing ---

TEST_F(FrameDecoderTest, SmoothingDropsTheExtremesAndTruncatesTowardZero) {
  struct Case {
    std::string name;
    std::function<void(State&)> fill;
    std::int32_t mean;
  };
  // One highest and one lowest sample are left out, and the other 998 are averaged. At full scale
  // their sum is 9980000000, beyond 32 bits, so the last two rows need a wider sum.
  const Case kCases[] = {
      {"AllZero", [](State&) {}, 0},
      {"SpikeAndDipDropped",
       [](State& s) {
         // The spike and the dip are the two dropped samples, which leaves 998 times 100 and a
         // mean of exactly 100.
         s.signalRing.fill(100);
         s.signalRing[5] = 1000000;
         s.signalRing[700] = -1000000;
       },
       100},
      {"NegativeTruncates",
       [](State& s) {
         // One -1000 is dropped as the lowest and a 0 as the highest, so the remaining sum is
         // -1000. Rounding down instead of toward zero would give -2.
         s.signalRing[0] = -1000;
         s.signalRing[1] = -1000;
       },
       -1},  // -1000 / 998
      {"PositiveTruncates",
       [](State& s) {
         // One of the three 1000s is dropped as the highest, which leaves 2000 to divide.
         s.signalRing[0] = 1000;
         s.signalRing[1] = 1000;
         s.signalRing[2] = 1000;
       },
       2},  // 2000 / 998
      {"FullScaleDoesNotOverflow", [](State& s) { s.signalRing.fill(10000000); }, 10000000},
      {"NegativeFullScale", [](State& s) { s.signalRing.fill(-10000000); }, -10000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    State s;
    c.fill(s);
    Preset(s);
    EXPECT_EQ(SmoothSignal(*readings), c.mean);
    EXPECT_EQ(Changes(s), "");  // smoothing only reads the shared record
  }
}

// --- Frame lengths on the instrument connection ---

TEST(FrameDecoderTailLengthTest, GivesTheBytesAfterTheLetter) {
  struct Case {
    std::uint8_t letter;
    int tail;
  };
  // The tail is the payload plus the 2 trailer bytes: 4 + 2 for 5F and 60, 3 + 2 for the readings
  // 61 to 7F, and 1 + 2 for EE and E0. A letter that starts no known frame gives 0; 5E, 80 and E1
  // test this just outside the known ones.
  const Case kCases[] = {
      {0x5F, 6}, {0x60, 6}, {0x61, 5}, {0x73, 5}, {0x77, 5}, {0x78, 5}, {0x7F, 5}, {0xEE, 3},
      {0xE0, 3}, {0x00, 0}, {0x44, 0}, {0x5E, 0}, {0x80, 0}, {0xE1, 0}, {0xFF, 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(FrameTailLength(c.letter), c.tail) << "letter " << int{c.letter};
}

}  // namespace
