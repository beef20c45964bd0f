/*
 * Turns readings in physical units into the bytes a simulated peer sends. Each Encode function
 * fills a new buffer, samples first and then readings in letter order, and scales values on the
 * way: detector samples to signed 32-bit counts, other readings to 16-bit tenths, with a sign flag
 * for the bed alone. A reading that passes through AppendSensor gives way to a fault frame when
 * its sensor is marked faulty. Nothing is kept between calls.
 */
#include "SimFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kivsim {
namespace {

constexpr std::uint16_t kMaxTenths = 0xFFFF;
// Bit 15 of the bed reading is the sign, which leaves 15 bits for the size: at most 3276.7 ℃
// either way.
constexpr std::uint16_t kMaxBedMagnitude = 0x7FFF;
constexpr char kFirstInstrumentReading = 'a';
constexpr char kFirstFlowReading = 'p';
constexpr char kFirstRelayedReading = 't';

std::uint16_t Tenths(double value, std::uint16_t limit) {
  const double tenths = std::round(value * 10.0);
  // Has to come before the cast, because converting a negative number or NaN to an unsigned
  // integer is undefined. A value of -0.3 goes out as 0.
  if (!(tenths > 0)) return 0;  // also NaN
  return static_cast<std::uint16_t>(std::min(tenths, static_cast<double>(limit)));
}

// A reading as the sensor reports it: its value, or the fault status alone.
void AppendSensor(std::vector<std::uint8_t>& out, char letter, std::uint16_t tenths,
                  const SensorFaults& faults) {
  if (faults.Has(letter))
    AppendReading(out, letter, 0, kFaultStatus);
  else
    AppendReading(out, letter, tenths);
}

}  // namespace

std::int32_t SampleCount(double microVolts) {
  // Rounding away from zero keeps the program's truncated product on the
  // intended whole µV: count × step then lies in [n, n + step) for n ≥ 0.
  if (std::isnan(microVolts)) return 0;
  // 1 µV is 214.75 counts. Sending 214 would convert back to 0.997 µV and be cut to 0, while 215
  // gives 1.001 and is cut to 1. Below zero floor does the same: -1 µV becomes -215.
  const double whole = std::round(microVolts);
  const double counts = whole / kMicroVoltsPerCount;
  const double raw = whole >= 0 ? std::ceil(counts) : std::floor(counts);
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  // Clamped while still a double, since casting a value outside the 32-bit range is undefined.
  // Full scale is 10 V, so 12 V goes out as the largest count.
  return static_cast<std::int32_t>(std::clamp(raw, kMin, kMax));
}

std::uint16_t ReadingTenths(double value) {
  return Tenths(value, kMaxTenths);
}

std::uint16_t BedTenths(double celsius) {
  if (celsius >= 0) return Tenths(celsius, kMaxBedMagnitude);
  // -12.3 ℃ has the magnitude 123 (0x7B) and goes out as 0x807B. NaN fails the test above and ends
  // here as 0.
  const std::uint16_t magnitude = Tenths(-celsius, kMaxBedMagnitude);
  // -0.04 ℃ rounds to magnitude 0 and is sent without the flag, so the wire carries no negative
  // zero.
  return magnitude == 0 ? 0 : static_cast<std::uint16_t>(kNegativeBedFlag | magnitude);
}

void AppendSample(std::vector<std::uint8_t>& out, double microVolts) {
  // The unsigned copy keeps the two's complement bits for the shifts: -215 is sent as FF FF FF 29.
  const auto raw = static_cast<std::uint32_t>(SampleCount(microVolts));
  out.insert(out.end(), {kSampleLetter, static_cast<std::uint8_t>(raw >> 24),
                         static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 8),
                         static_cast<std::uint8_t>(raw), kTrailerHigh, kTrailerLow});
}

void AppendReading(std::vector<std::uint8_t>& out, char letter, std::uint16_t tenths,
                   std::uint8_t status) {
  // 25.3 for 'b' is 253 tenths and gives 62 00 00 FD FF FC.
  out.insert(out.end(),
             {static_cast<std::uint8_t>(letter), status, static_cast<std::uint8_t>(tenths >> 8),
              static_cast<std::uint8_t>(tenths), kTrailerHigh, kTrailerLow});
}

void AppendAlarm(std::vector<std::uint8_t>& out, std::uint8_t code) {
  out.insert(out.end(), {kLinkLetter, code, kTrailerHigh, kTrailerLow});
}

std::vector<std::uint8_t> EncodeInstrumentAnswer(const InstrumentReadings& r,
                                                 const SensorFaults& faults) {
  std::vector<std::uint8_t> out;
  out.reserve(r.signalMicroVolts.size() * kSampleFrameSize +
              kReadingsPerAnswer * kReadingFrameSize);
  for (double microVolts : r.signalMicroVolts) AppendSample(out, microVolts);
  // 'f', 'g' and 'h' carry nothing the program reads; they go out as zero.
  const std::array<double, kReadingsPerAnswer - 1> rest = {r.tcdC,
                                                           r.sixPortValveC,
                                                           r.steamGenC,
                                                           r.lineC,
                                                           0.0,
                                                           0.0,
                                                           0.0,
                                                           r.furnace1C,
                                                           r.furnace2C,
                                                           r.internalC,
                                                           r.pressureKPa[0],
                                                           r.pressureKPa[1],
                                                           r.pressureKPa[2],
                                                           r.pressureKPa[3]};
  AppendSensor(out, kFirstInstrumentReading, BedTenths(r.bedC), faults);
  // Letters follow the order of the array from 'b' on, so moving an entry would report its value
  // as another sensor's.
  char letter = kFirstInstrumentReading + 1;
  for (double value : rest) AppendSensor(out, letter++, ReadingTenths(value), faults);
  return out;
}

std::vector<std::uint8_t> EncodeFlowAnswer(const FlowReadings& r, const SensorFaults& faults) {
  std::vector<std::uint8_t> out;
  char letter = kFirstFlowReading;
  for (double flow : r.flowMlMin) AppendSensor(out, letter++, ReadingTenths(flow), faults);
  if (faults.Has(letter)) AppendReading(out, letter, 0, kFaultStatus);
  return out;
}

// Takes no faults, because 't' and later letters lie outside the range SensorFaults covers.
std::vector<std::uint8_t> EncodeRelayedFlows(const RelayedReadings& r) {
  std::vector<std::uint8_t> out;
  char letter = kFirstRelayedReading;
  for (double flow : r.flowMlMin) AppendReading(out, letter++, ReadingTenths(flow));
  return out;
}

}  // namespace kivsim
