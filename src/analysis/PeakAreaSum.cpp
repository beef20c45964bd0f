/*
 * Sums recorded samples over a cut in mV and turns areas into whole numbers. RangePeakArea settles
 * unselected and reversed cuts, lets HeldRange clip the rest to the series and hands that one
 * block to AddToSignalSum. FitValueOfArea divides first and then shares TruncatedArea's truncation
 * and limits.
 */
#include "PeakAreaSum.h"

#include <algorithm>
#include <cmath>

#include "PhysicalConstants.h"

namespace analysis {

namespace {
constexpr float kFitAreaDivisor = 1000.0f;
}  // namespace

float AddToSignalSum(float sum, std::span<const std::int32_t> microvolts) {
  // Each addition is made in double and rounded to float at once, so a signal split into blocks
  // gives the same sum as one pass.
  for (const std::int32_t v : microvolts)
    sum = static_cast<float>(static_cast<double>(sum) + v / kMicrovoltsPerMv);
  return sum;
}

std::optional<HeldSamples> HeldRange(std::size_t size, std::int32_t cutStart, std::int32_t cutEnd) {
  const std::int64_t first = std::max(cutStart, 0);
  const std::int64_t last = std::min<std::int64_t>(cutEnd, static_cast<std::int64_t>(size) - 1);
  if (first > last) return std::nullopt;
  return HeldSamples{static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

float RangePeakArea(std::span<const std::int32_t> microvolts, std::int32_t cutStart,
                    std::int32_t cutEnd) {
  if (cutEnd == 0) return -1.0f;
  if (cutStart >= cutEnd) return 0.0f;
  const std::optional<HeldSamples> range = HeldRange(microvolts.size(), cutStart, cutEnd);
  if (!range) return 0.0f;
  const std::size_t count = range->last - range->first + 1;
  return std::fabs(AddToSignalSum(0.0f, microvolts.subspan(range->first, count)));
}

std::int32_t TruncatedArea(float area) {
  if (!std::isfinite(area)) return 0;
  const double value = std::trunc(static_cast<double>(area));
  return static_cast<std::int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

std::int32_t FitValueOfArea(float area) {
  return TruncatedArea(area / kFitAreaDivisor);
}

}  // namespace analysis
