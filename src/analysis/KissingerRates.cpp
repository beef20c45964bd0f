#include "KissingerRates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Trace.h"

namespace analysis {

namespace {

constexpr double kSecondsPerMinute = 60.0;

// The samples' times in seconds, as recorded.
double TimeOf(std::span<const std::int32_t> sampleNumbers, std::size_t i) {
  const double number = i < sampleNumbers.size() ? sampleNumbers[i] : static_cast<double>(i);
  return number * kSamplePeriodSeconds;
}

// The least-squares slope (℃/s) of the finite samples first..last; NaN with
// fewer than two of them or no time between them.
double Slope(std::span<const float> t, std::span<const std::int32_t> numbers, std::size_t first,
             std::size_t last) {
  double n = 0, sx = 0, sy = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (!std::isfinite(t[i])) continue;
    n += 1;
    sx += TimeOf(numbers, i);
    sy += t[i];
  }
  if (n < 2) return std::numeric_limits<double>::quiet_NaN();
  double sxx = 0, sxy = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (!std::isfinite(t[i])) continue;
    const double dx = TimeOf(numbers, i) - sx / n;
    sxx += dx * dx;
    sxy += dx * (t[i] - sy / n);
  }
  return sxx > 0 ? sxy / sxx : std::numeric_limits<double>::quiet_NaN();
}

// The first sample at or above tm, or none.
std::optional<std::size_t> FirstReaching(std::span<const float> t, double tm) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (std::isfinite(t[i]) && t[i] >= tm) return i;
  return std::nullopt;
}

// The unbroken run of samples within kRampHalfSpan of tm around centre
// (samples that are no number do not break it).
std::pair<std::size_t, std::size_t> RampAround(std::span<const float> t, std::size_t centre,
                                               double tm) {
  const auto inside = [&](std::size_t i) {
    return !std::isfinite(t[i]) || std::abs(t[i] - tm) <= kRampHalfSpan;
  };
  std::size_t first = centre;
  while (first > 0 && inside(first - 1)) --first;
  std::size_t last = centre;
  while (last + 1 < t.size() && inside(last + 1)) ++last;
  return {first, last};
}

bool Reaches(std::span<const float> t, std::size_t first, std::size_t last, double limit,
             bool below) {
  for (std::size_t i = first; i <= last; ++i)
    if (std::isfinite(t[i]) && (below ? t[i] <= limit : t[i] >= limit)) return true;
  return false;
}

bool Steady(double whole, double side) {
  return std::isfinite(side) && std::abs(side - whole) <= kRampSteadiness * whole;
}

}  // namespace

double HeatingRateAround(std::span<const float> t, std::span<const std::int32_t> sampleNumbers,
                         double tm) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::optional<std::size_t> centre = FirstReaching(t, tm);
  // A first sample above Tm: the ramp's start was cut off.
  if (!centre || *centre == 0 || !std::isfinite(tm)) return kNaN;
  const auto [first, last] = RampAround(t, *centre, tm);
  const double half = kRampHalfSpan / 2;
  if (!Reaches(t, first, last, tm - half, true) || !Reaches(t, first, last, tm + half, false))
    return kNaN;
  const double whole = Slope(t, sampleNumbers, first, last);
  if (!(whole > 0)) return kNaN;
  if (!Steady(whole, Slope(t, sampleNumbers, first, *centre)) ||
      !Steady(whole, Slope(t, sampleNumbers, *centre, last)))
    return kNaN;
  return whole * kSecondsPerMinute;
}

std::optional<std::pair<std::size_t, std::size_t>> CloseRates(std::span<const double> rates) {
  for (std::size_t i = 0; i < rates.size(); ++i)
    for (std::size_t j = i + 1; j < rates.size(); ++j) {
      const double lo = std::min(rates[i], rates[j]);
      const double hi = std::max(rates[i], rates[j]);
      if (hi - lo < kMinRateDifference * lo) return std::pair{i, j};
    }
  return std::nullopt;
}

}  // namespace analysis
