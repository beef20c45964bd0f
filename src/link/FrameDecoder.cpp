/*
 * Checks received frames and spreads their contents over the atomics of LiveReadings.
 * FrameTailLength tells how many bytes follow a letter; DecodeFrame takes the whole frame, tests
 * the trailer at the place the letter's form sets and hands it to ApplySample, ApplyReading or
 * ApplyAlarmCode. Samples go round signalRing, which SmoothSignal averages for the display tick.
 * Each atomic is loaded or stored on its own, so a reader may see values from different frames
 * side by side.
 */
#include "FrameDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Byte = std::uint8_t;
using Frame = std::span<const Byte>;

constexpr Byte kTrailerHigh = 0xFF;
constexpr Byte kTrailerLow = 0xFC;

// Frame letters.
constexpr Byte kLetterIgnored = 0x5F;
constexpr Byte kLetterSample = 0x60;
constexpr Byte kFirstReading = 0x61;     // 'a'
constexpr Byte kLastReadingForm = 0x7F;  // 'x'..0x7F share the form, carry nothing
constexpr Byte kLetterAlarm = 0xEE;
constexpr Byte kLetterTubeLock = 0xE0;

// Lengths of the frame forms, letter and trailer included.
constexpr std::size_t kSampleFrameLength = 7;
constexpr std::size_t kReadingFrameLength = 6;
constexpr std::size_t kShortFrameLength = 4;

// A detector sample is raw x 10 V / (2^31 - 1), expressed in µV.
constexpr double kSampleScale = 0.0023283064376228985;
// Scale times gain is about 0.0046566, which is 10,000,000 µV / (2^31 - 1), so a raw value of
// 214748365 becomes about 1,000,000 µV.
constexpr double kSampleGain = 2.0;

constexpr float kReadingDivisor = 10.0f;
constexpr int kSignBit = 0x8000;  // bed temperature is sign-magnitude
constexpr float kNoValidValue = -1.0f;

// Alarm codes.
constexpr int kLastDirectCode = 15;  // codes 1..15 set slot code - 1
constexpr int kCodeAlarm16 = 16;
constexpr int kFirstCode32 = 32;  // codes 32..35 share slots 6..9 with codes 7..10
constexpr int kLastCode32 = 35;
constexpr int kNoSlot = -1;

bool HasTrailerAt(Frame frame, std::size_t at) {
  return frame.size() >= at + 2 && frame[at] == kTrailerHigh && frame[at + 1] == kTrailerLow;
}

int Word(Byte high, Byte low) {
  return high * 256 + low;
}

// How one reading letter maps onto LiveReadings.
enum class GoodValue { Tenths, SignedTenths, Zero };
// On a fault Keep leaves the last stored value standing, so only the alarm slot shows that it is
// stale.
enum class FaultValue { Keep, NoValue, Zero };

struct Reading {
  std::atomic<float>* value;
  int slot;  // kNoSlot: the fault is not flagged
  GoodValue good;
  FaultValue fault;
};

std::optional<Reading> ReadingFor(LiveReadings& r, Byte letter) {
  using G = GoodValue;
  using F = FaultValue;
  switch (letter) {
    case 'a':
      return Reading{&r.bedTemp, alarm_slot::kBedSensor, G::SignedTenths, F::Keep};
    case 'b':
      return Reading{&r.tcdTemp, alarm_slot::kTcdSensor, G::Tenths, F::NoValue};
    case 'c':
      return Reading{&r.sixPortValveTemp, alarm_slot::kSixPortValveSensor, G::Tenths, F::NoValue};
    case 'd':
      return Reading{&r.steamGenTemp, alarm_slot::kSteamGenSensor, G::Tenths, F::NoValue};
    case 'e':
      return Reading{&r.lineTemp, alarm_slot::kLineSensor, G::Tenths, F::Zero};
    case 'i':
      return Reading{&r.furnace1Temp, kNoSlot, G::Tenths, F::NoValue};
    case 'j':
      return Reading{&r.furnace2Temp, kNoSlot, G::Tenths, F::NoValue};
    case 'k':
      return Reading{&r.internalTemp, alarm_slot::kInternalSensor, G::Tenths, F::NoValue};
    case 'l':
    case 'm':
    case 'n':
    case 'o': {
      const int index = letter - 'l';
      return Reading{&r.pressure[index], alarm_slot::kFirstPressureSensor + index, G::Tenths,
                     F::NoValue};
    }
    case 'p':
    case 'q':
    case 'r':
    case 't':
    case 'u':
    case 'v': {
      // Both p, q, r and t, u, v give 0, 1, 2: 'u' - 'p' is 5, and 5 % 4 is 1. The letters that
      // would give 3, 's' and 'w', have their own cases.
      const int index = (letter - 'p') % 4;
      return Reading{&r.flow[index], alarm_slot::kFirstFlowSensor + index, G::Tenths, F::Keep};
    }
    // Channel 4 reports as 's' without a usable value, and as 'w' with one.
    case 's':
      return Reading{&r.flow[3], alarm_slot::kFirstFlowSensor + 3, G::Zero, F::Keep};
    case 'w':
      return Reading{&r.flow[3], alarm_slot::kFirstFlowSensor + 3, G::Tenths, F::Keep};
    default:
      return std::nullopt;  // 'f', 'g', 'h' carry nothing we use
  }
}

float GoodReadingValue(GoodValue kind, int word) {
  switch (kind) {
    case GoodValue::SignedTenths:
      // The top bit is the sign and the rest the size in tenths: 0x8019 is 32793, and 32768 -
      // 32793 = -25 gives -2.5.
      if (word >= kSignBit) return static_cast<float>(kSignBit - word) / kReadingDivisor;
      return static_cast<float>(word) / kReadingDivisor;
    case GoodValue::Zero:
      return 0.0f;
    case GoodValue::Tenths:
      break;
  }
  return static_cast<float>(word) / kReadingDivisor;
}

void ApplyReading(LiveReadings& r, Frame frame) {
  const std::optional<Reading> reading = ReadingFor(r, frame[0]);
  if (!reading) return;
  const bool good = frame[1] == 0;
  if (good) {
    reading->value->store(GoodReadingValue(reading->good, Word(frame[2], frame[3])));
  } else if (reading->fault == FaultValue::NoValue) {
    reading->value->store(kNoValidValue);
  } else if (reading->fault == FaultValue::Zero) {
    reading->value->store(0.0f);
  }
  // A good reading also clears the slot, so a flagged sensor fault ends with that sensor's next
  // good frame.
  if (reading->slot != kNoSlot) r.alarm[reading->slot].store(good ? 0 : 1);
}

void ApplySample(LiveReadings& r, Frame frame) {
  // The four bytes come high byte first and are joined as unsigned, so that shifting into the top
  // bit stays defined; FF FF FF FF then becomes -1.
  const auto bits = static_cast<std::uint32_t>(frame[1]) << 24 |
                    static_cast<std::uint32_t>(frame[2]) << 16 |
                    static_cast<std::uint32_t>(frame[3]) << 8 | frame[4];
  const auto raw = static_cast<std::int32_t>(bits);
  // |raw| < 2^31 keeps the product within about ±10^7, so the cast is safe.
  const auto sample = static_cast<std::int32_t>(raw * kSampleScale * kSampleGain);
  // Only the instrument receive thread delivers samples (the flow module's
  // 6-byte frames cannot hold one), so the position has a single writer.
  std::int32_t pos = r.signalRingPos.load();
  // signalRingPos names the slot to write next; a value outside the ring restarts at 0 to keep the
  // index in bounds.
  if (pos < 0 || pos >= kSignalRingSize) pos = 0;
  r.signalRing[pos].store(sample);
  r.signalRingPos.store(pos + 1 == kSignalRingSize ? 0 : pos + 1);
}

// The code is recorded in lastAlarmCode even when, like 20, it matches no slot.
void ApplyAlarmCode(LiveReadings& r, int code) {
  r.lastAlarmCode.store(code);
  if (code == 0) {
    // Code 0 clears this whole range at once, while any other code sets at most one slot and
    // clears none.
    for (int slot = alarm_slot::kFurnaceThermocouple; slot <= alarm_slot::kLastAlarm32; ++slot)
      r.alarm[slot].store(0);
  } else if (code <= kLastDirectCode) {
    r.alarm[code - 1].store(1);
  } else if (code == kCodeAlarm16) {
    r.alarm[alarm_slot::kAlarm16].store(1);
  } else if (code >= kFirstCode32 && code <= kLastCode32) {
    r.alarm[alarm_slot::kFirstAlarm32 + code - kFirstCode32].store(1);
  }
}

}  // namespace

// Counts the bytes after the letter, such as 5 for a six-byte reading; 0 means that the letter
// starts no known frame.
int FrameTailLength(std::uint8_t letter) {
  if (letter == kLetterIgnored || letter == kLetterSample)
    return static_cast<int>(kSampleFrameLength) - 1;
  if (letter >= kFirstReading && letter <= kLastReadingForm)
    return static_cast<int>(kReadingFrameLength) - 1;
  if (letter == kLetterAlarm || letter == kLetterTubeLock)
    return static_cast<int>(kShortFrameLength) - 1;
  return 0;
}

// True means well formed, not that something was stored: 0x5F, 0xE0 and reading letters without a
// mapping are accepted and dropped. When the result is false, readings is untouched.
bool DecodeFrame(LiveReadings& readings, std::span<const std::uint8_t> frame) {
  if (frame.empty()) return false;
  const Byte letter = frame[0];
  if (letter == kLetterIgnored || letter == kLetterSample) {
    if (!HasTrailerAt(frame, kSampleFrameLength - 2)) return false;
    if (letter == kLetterSample) ApplySample(readings, frame);
    return true;
  }
  if (letter >= kFirstReading && letter <= kLastReadingForm) {
    if (!HasTrailerAt(frame, kReadingFrameLength - 2)) return false;
    ApplyReading(readings, frame);
    return true;
  }
  if (letter == kLetterAlarm || letter == kLetterTubeLock) {
    if (!HasTrailerAt(frame, kShortFrameLength - 2)) return false;
    if (letter == kLetterAlarm) ApplyAlarmCode(readings, frame[1]);
    return true;
  }
  return false;
}

// One smallest and one largest value are left out of the mean: if one slot holds 5000 and the
// others 100, the result is 100. The sum is 64-bit because adding up 32-bit samples could
// overflow.
std::int32_t SmoothSignal(const LiveReadings& readings) {
  std::int64_t sum = 0;
  std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
  std::int32_t largest = std::numeric_limits<std::int32_t>::min();
  for (const auto& entry : readings.signalRing) {
    // Each slot is loaded once, since a store between two loads could make the sum and the
    // extremes disagree.
    const std::int32_t value = entry.load();
    sum += value;
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  constexpr std::int64_t kKept = kSignalRingSize - 2;
  return static_cast<std::int32_t>((sum - smallest - largest) / kKept);
}
