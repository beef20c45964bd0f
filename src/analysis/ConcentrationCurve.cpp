/*
 * Maps detector samples through a calibration line to a concentration curve, then serves that
 * curve in two ways. For display, the largest value selects a power of ten, which the caller
 * passes back as the factor for the cut range. For quantification, the same kind of range is
 * summed above its lowest value, and the resulting area is turned into an amount per gram. The
 * molar mass given for the area must be given again for the amount, since the one undoes the
 * other.
 */
#include "ConcentrationCurve.h"

#include <cmath>

#include "PeakAreaSum.h"
#include "PhysicalConstants.h"
#include "Trace.h"

namespace analysis {

namespace {

constexpr float kBaselineStart = 10000.0f;  // the lowest value starts here
constexpr float kAreaFactor = 1000000.0f;
constexpr float kSamplesPerMinute = static_cast<float>(60.0 / kSamplePeriodSeconds);
// The area's time base rests on this rate, so a different sample period stops the build instead of
// changing the areas.
static_assert(kSamplesPerMinute == 300.0f);

struct UpperRow {
  float from;
  ConcentrationScaleRow row;
};

// Compared in single precision.
constexpr UpperRow kUpperRows[] = {
    {100000.0f, {0.0001f, "*10^6", "*10^10"}}, {10000.0f, {0.001f, "*10^5", "*10^9"}},
    {1000.0f, {0.01f, "*10000", "*10^8"}},     {100.0f, {0.1f, "*1000", "*10^7"}},
    {10.0f, {1.0f, "*100", "*10^6"}},          {1.0f, {10.0f, "*10", "*10^5"}},
};

// Compared in double: a float such as 0.01f lies just below 0.01.
struct LowerRow {
  double from;
  ConcentrationScaleRow row;
};
constexpr LowerRow kLowerRows[] = {
    {0.1, {100.0f, "", "*10000"}},
    {0.01, {1000.0f, "*0.1", "*1000"}},
    {0.001, {10000.0f, "*0.01", "*100"}},
};
// Also the row for an empty curve or one without positive values, whose largest value stays 0.
constexpr ConcentrationScaleRow kSmallest = {100000.0f, "*0.001", "*10"};

// The product is rounded to float before the division in double; another grouping could change the
// last digits.
float AsMassConcentration(float c, float molarMass) {
  return static_cast<float>(static_cast<double>(c * molarMass) / kConcentrationMolarVolume);
}

}  // namespace

bool IsConcentrationLine(float k, float b) {
  return k != 0.0f && std::isfinite(k) && std::isfinite(b);
}

std::vector<float> ConcentrationOf(std::span<const std::int32_t> microvolts, float k, float b) {
  constexpr float kPerMv = static_cast<float>(kMicrovoltsPerMv);
  std::vector<float> curve;
  curve.reserve(microvolts.size());
  for (const std::int32_t v : microvolts) curve.push_back(static_cast<float>(v) / kPerMv * k + b);
  return curve;
}

// Both tables run from high to low, so the first match is the highest threshold reached. A largest
// value of 0.05 passes 0.1, stops at 0.01 and is shown times 1000, as 50.
ConcentrationScaleRow ConcentrationScaleRowFor(std::span<const float> curve) {
  float largest = 0.0f;
  for (float c : curve)
    if (c > largest) largest = c;  // a NaN never compares greater
  for (const UpperRow& row : kUpperRows)
    if (largest >= row.from) return row.row;
  for (const LowerRow& row : kLowerRows)
    if (static_cast<double>(largest) >= row.from) return row.row;
  return kSmallest;
}

std::vector<float> DisplayedConcentration(std::span<const float> concentration,
                                          std::int32_t cutStart, std::int32_t cutEnd, float scale,
                                          std::optional<float> molarMass) {
  std::vector<float> out;
  const std::optional<HeldSamples> range = HeldRange(concentration.size(), cutStart, cutEnd);
  if (!range) return out;
  out.reserve(range->last - range->first + 1);
  for (std::size_t i = range->first; i <= range->last; ++i) {
    const float scaled = concentration[i] * scale;
    out.push_back(molarMass ? AsMassConcentration(scaled, *molarMass) : scaled);
  }
  return out;
}

float IntegratedConcentrationArea(std::span<const float> concentration, std::int32_t cutStart,
                                  std::int32_t cutEnd, std::optional<float> molarMass) {
  // The order of these tests decides the result: an end of 0 gives the no-area mark even when the
  // start is not below it.
  if (concentration.empty() || cutEnd == 0) return kNoConcentrationArea;
  if (cutStart >= cutEnd) return 0.0f;
  const std::optional<HeldSamples> range = HeldRange(concentration.size(), cutStart, cutEnd);
  if (!range) return 0.0f;  // the range lies beyond the curve
  float sum = 0.0f;
  float lowest = kBaselineStart;
  for (std::size_t i = range->first; i <= range->last; ++i) {
    const float c = concentration[i];
    // The sum is rounded to float after each sample, also where the mass term is added in double.
    sum = molarMass ? static_cast<float>(
                          static_cast<double>(*molarMass * c) / kConcentrationMolarVolume + sum)
                    : c + sum;
    if (c < lowest) lowest = c;
  }
  // The baseline counts one sample fewer than the sum.
  const auto samples = static_cast<float>(range->last - range->first);
  // Values 2, 3, 4 sum to 9; the baseline is 2 samples times 2 = 4, and the area (9 - 4) / 300 *
  // 10^6, about 16667.
  const float baseline =
      molarMass ? static_cast<float>(static_cast<double>(samples * lowest * *molarMass) /
                                     kConcentrationMolarVolume)
                : samples * lowest;
  return (sum - baseline) / kSamplesPerMinute * kAreaFactor;
}

std::optional<float> ConcentrationAmountPerGram(std::int32_t area, std::int32_t flow, float weight,
                                                std::optional<float> molarMass) {
  // Written as a negated comparison so that a NaN weight is refused too; the molar mass is tested
  // the same way.
  if (area <= 0 || flow <= 0 || !(weight > 0.0f)) return std::nullopt;
  if (molarMass && !(*molarMass > 0.0f)) return std::nullopt;
  // An area of 10^6 at a flow of 30 and a weight of 0.1 gives 300, still to be divided by the
  // molar mass or the molar volume.
  const float perGram = static_cast<float>(area) / kAreaFactor * static_cast<float>(flow) / weight;
  if (molarMass) return perGram / *molarMass;
  return static_cast<float>(static_cast<double>(perGram) / kConcentrationMolarVolume);
}

}  // namespace analysis
