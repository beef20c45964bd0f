#include "Kinetics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <Eigen/QR>

#include "DetectorLag.h"
#include "KineticsReasons.h"
#include "PeakModels.h"
#include "Reasons.h"

namespace analysis {

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Newton on u + ln u = c converges from below c in a handful of steps.
constexpr int kNewtonSteps = 60;
constexpr double kNewtonTolerance = 1e-14;

// The numeric first-order peak: from 20 reduced widths R Tm² / E below Tm,
// where nothing has desorbed yet, to 15 above, where nothing is left, in
// steps of 1/400 of one.
constexpr double kWidthsBelow = 20.0;
constexpr double kWidthsAbove = 15.0;
constexpr double kStepsPerWidth = 400.0;

// The top of a peak: a cubic from this many samples on, a parabola from three.
constexpr Eigen::Index kCubicSamples = 8;
constexpr Eigen::Index kParabolaSamples = 3;

bool IsRate(double rate) {
  return rate > 0 && std::isfinite(rate);
}

// The fitted polynomial's top within [lo, hi] nearest to 0, if any.
std::optional<double> PolynomialTop(const Eigen::VectorXd& a, double lo, double hi) {
  const auto slope2 = [&](double x) { return 2 * a[2] + (a.size() > 3 ? 6 * a[3] * x : 0.0); };
  std::vector<double> roots;
  if (a.size() > 3 && a[3] != 0.0) {
    const double qa = 3 * a[3], qb = 2 * a[2], qc = a[1];
    const double d = qb * qb - 4 * qa * qc;
    if (d >= 0) {
      roots.push_back((-qb + std::sqrt(d)) / (2 * qa));
      roots.push_back((-qb - std::sqrt(d)) / (2 * qa));
    }
  } else if (a[2] != 0.0) {
    roots.push_back(-a[1] / (2 * a[2]));
  }
  std::optional<double> best;
  for (double x : roots)
    if (x >= lo && x <= hi && slope2(x) < 0 && (!best || std::abs(x) < std::abs(*best))) best = x;
  return best;
}

double Polynomial(const Eigen::VectorXd& a, double x) {
  double v = 0.0;
  for (Eigen::Index k = a.size() - 1; k >= 0; --k) v = v * x + a[k];
  return v;
}

// The time at which the signal falls to level, walking from the top by step
// (-1 or +1); none when it never does within the trace.
std::optional<double> HalfCrossing(const Trace& trace, Eigen::Index top, int step, double level) {
  for (Eigen::Index i = top; i + step >= 0 && i + step < trace.size(); i += step) {
    const double here = trace.signal[i];
    const double next = trace.signal[i + step];
    if (next > level) continue;
    const double share = here > next ? (here - level) / (here - next) : 0.0;
    return trace.time[i] + share * (trace.time[i + step] - trace.time[i]);
  }
  return std::nullopt;
}

// The least-squares polynomial of y in x with terms coefficients, lowest first.
Eigen::VectorXd FitPolynomial(const Eigen::VectorXd& x, const Eigen::VectorXd& y, int terms) {
  Eigen::MatrixXd design(x.size(), terms);
  for (int k = 0; k < terms; ++k) design.col(k) = x.array().pow(k);
  return design.colPivHouseholderQr().solve(y);
}

// Moves the top between samples: a cubic (or, on few samples, a parabola)
// through the n samples from first gives its time and height; a straight
// line of the temperature over the same samples gives its temperature, as
// the readings come in steps of 0.1 ℃. Leaves the top on its sample when the
// samples are too few or the fit has no top among them.
void FitTop(const Trace& trace, Eigen::Index first, Eigen::Index n, PeakTop& top) {
  if (n < kParabolaSamples) return;
  // Time about the largest sample, scaled to the fitted span, keeps the
  // normal equations well conditioned.
  const double scale = std::max(trace.time[first + n - 1] - trace.time[first], 1e-9);
  const Eigen::VectorXd x = (trace.time.segment(first, n).array() - top.time) / scale;
  const Eigen::VectorXd a =
      FitPolynomial(x, trace.signal.segment(first, n), n >= kCubicSamples ? 4 : 3);
  const std::optional<double> at = PolynomialTop(a, x[0], x[n - 1]);
  if (!at) return;
  const Eigen::VectorXd line = FitPolynomial(x, trace.temperature.segment(first, n), 2);
  top.time += *at * scale;
  top.height = Polynomial(a, *at);
  top.temperatureC = Polynomial(line, *at);
}

// Whether every peak's width is a first-order peak's at its corrected Tm
// and the corrected energy.
bool WidthsFitFirstOrder(std::span<const RatePeak> runs, const LagCorrectedKissinger& out) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].widthKelvin) continue;
    const double expected =
        FirstOrderPeakWidth(out.corrected.energy.value, out.tmCorrectedCelsius[i]);
    if (!(std::abs(*runs[i].widthKelvin / expected - 1.0) <= kWidthTolerance)) return false;
  }
  return true;
}

// What makes a lag-corrected Kissinger result doubtful, in words.
std::vector<std::string> Warnings(std::span<const RatePeak> runs, const std::vector<double>& rates,
                                  const LagCorrectedKissinger& out) {
  std::vector<std::string> warnings;
  if (runs.size() < static_cast<std::size_t>(kMinKissingerRates))
    warnings.emplace_back(reason::kFewRatesWarning);
  const auto [slowest, fastest] = std::minmax_element(rates.begin(), rates.end());
  if (*fastest < kMinRateSpan * *slowest) warnings.emplace_back(reason::kNarrowRatesWarning);
  // Against the spread the correction leaves, which is what the energy rests on.
  const auto [lowest, highest] =
      std::minmax_element(out.tmCorrectedCelsius.begin(), out.tmCorrectedCelsius.end());
  double largestShift = 0.0;
  for (std::size_t i = 0; i < runs.size(); ++i)
    largestShift =
        std::max(largestShift, std::abs(out.tmRawCelsius[i] - out.tmCorrectedCelsius[i]));
  if (largestShift > *highest - *lowest) warnings.emplace_back(reason::kLagExceedsSpreadWarning);
  if (!WidthsFitFirstOrder(runs, out)) warnings.emplace_back(reason::kWidthWarning);
  return warnings;
}

}  // namespace

Outcome<double> RedheadEnergy(double tmCelsius, double ratePerMinute, double attemptFrequency) {
  const double tm = tmCelsius + kKelvinOffset;
  if (!(tm > 0) || !std::isfinite(tm)) return Refusal{reason::kTmBelowAbsoluteZero};
  if (!IsRate(ratePerMinute)) return Refusal{reason::kHeatingRateInvalid};
  if (!IsRate(attemptFrequency)) return Refusal{reason::kAttemptFrequencyInvalid};
  const double c = std::log(attemptFrequency * tm / (ratePerMinute / kSecondsPerMinute));
  double u = c > 1 ? c - std::log(c) : 0.5;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double next = u - (u + std::log(u) - c) / (1 + 1 / u);
    const double change = std::abs(next - u);
    u = next > 0 ? next : u / 2;
    if (change <= kNewtonTolerance * u) break;
  }
  const double energy = u * kGasConstant * tm / 1000.0;
  if (!(energy > 0) || !std::isfinite(energy)) return Refusal{reason::kNoEnergyFromPeak};
  return energy;
}

double FirstOrderPeakWidth(double energyKJ, double tmCelsius) {
  const double tm = tmCelsius + kKelvinOffset;
  const double u = energyKJ * 1000.0 / (kGasConstant * tm);
  if (!(tm > 0) || !(u > 1) || !std::isfinite(u)) return kNaN;
  // With ν / β fixed by the top at Tm, the rate constant per kelvin is
  // (u / Tm) exp(u (1 - Tm / T)); the coverage falls by its integral.
  const double reduced = tm / u;
  const double h = reduced / kStepsPerWidth;
  const double from = std::max(tm - kWidthsBelow * reduced, h);
  const auto perKelvin = [&](double t) { return u / tm * std::exp(u * (1 - tm / t)); };
  const auto steps = static_cast<Eigen::Index>((tm + kWidthsAbove * reduced - from) / h);
  Eigen::VectorXd rate(steps + 1);
  double integral = 0.0;
  double previous = perKelvin(from);
  rate[0] = previous;
  for (Eigen::Index k = 1; k <= steps; ++k) {
    const double c = perKelvin(from + k * h);
    integral += 0.5 * h * (previous + c);
    rate[k] = c * std::exp(-integral);
    previous = c;
  }
  Eigen::Index top = 0;
  const double half = rate.maxCoeff(&top) / 2;
  if (!(half > 0)) return kNaN;
  Eigen::Index lo = top, hi = top;
  while (lo > 0 && rate[lo] > half) --lo;
  while (hi < steps && rate[hi] > half) ++hi;
  if (rate[lo] > half || rate[hi] > half) return kNaN;
  const double left = lo + (half - rate[lo]) / (rate[lo + 1] - rate[lo]);
  const double right = hi - (half - rate[hi]) / (rate[hi - 1] - rate[hi]);
  return (right - left) * h;
}

Outcome<PeakTop> FindPeakTop(const Trace& trace, double topShare) {
  if (const char* fault = TraceFault(trace)) return Refusal{fault};
  if (trace.size() == 0) return Refusal{reason::kNoPeakTop};
  PeakTop top;
  top.height = trace.signal.maxCoeff(&top.index);
  if (!(top.height > 0)) return Refusal{reason::kNoPeakTop};
  top.time = trace.time[top.index];
  top.temperatureC = trace.temperature[top.index];

  const double level = (1.0 - std::clamp(topShare, 0.0, 1.0)) * top.height;
  Eigen::Index lo = top.index, hi = top.index;
  while (lo > 0 && trace.signal[lo - 1] >= level) --lo;
  while (hi + 1 < trace.size() && trace.signal[hi + 1] >= level) ++hi;
  FitTop(trace, lo, hi - lo + 1, top);

  const double half = top.height / 2;
  const std::optional<double> left = HalfCrossing(trace, top.index, -1, half);
  const std::optional<double> right = HalfCrossing(trace, top.index, +1, half);
  if (left && right)
    top.widthKelvin = std::abs(TemperatureAtTime(trace, *right) - TemperatureAtTime(trace, *left));
  return top;
}

KissingerCoordinates KissingerCoordinatesOf(double ratePerMinute, double tmCelsius) {
  const double kelvin = tmCelsius + kKelvinOffset;
  return {1.0 / kelvin, std::log(ratePerMinute / (kelvin * kelvin))};
}

Outcome<KissingerLine> FitKissinger(std::span<const double> rates, std::span<const double> tm) {
  if (rates.size() != tm.size()) return Refusal{reason::kRatesAndTmDiffer};
  if (rates.size() < 2) return Refusal{reason::kTooFewRates};
  std::vector<double> xs, ys;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if (!IsRate(rates[i])) return Refusal{reason::kHeatingRateInvalid};
    const double kelvin = tm[i] + kKelvinOffset;
    if (!(kelvin > 0) || !std::isfinite(kelvin)) return Refusal{reason::kTmBelowAbsoluteZero};
    const KissingerCoordinates point = KissingerCoordinatesOf(rates[i], tm[i]);
    xs.push_back(point.x);
    ys.push_back(point.y);
  }
  const double n = static_cast<double>(xs.size());
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    mx += xs[i];
    my += ys[i];
  }
  mx /= n;
  my /= n;
  double sxx = 0, sxy = 0, syy = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sxx += (xs[i] - mx) * (xs[i] - mx);
    sxy += (xs[i] - mx) * (ys[i] - my);
    syy += (ys[i] - my) * (ys[i] - my);
  }
  if (!(sxx > 0)) return Refusal{reason::kTmAllEqual};
  KissingerLine line;
  line.slope = sxy / sxx;
  line.intercept = my - line.slope * mx;
  double residual = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double e = ys[i] - (line.intercept + line.slope * xs[i]);
    residual += e * e;
  }
  line.rSquared = syy > 0 ? 1.0 - residual / syy : 1.0;
  line.energy.value = -line.slope * kGasConstant / 1000.0;
  if (xs.size() > 2)
    line.energy.error = std::sqrt(residual / (n - 2) / sxx) * kGasConstant / 1000.0;
  return line;
}

Outcome<LagCorrectedKissinger> KissingerWithLag(std::span<const RatePeak> runs, double lagSeconds) {
  if (!(lagSeconds >= 0) || !std::isfinite(lagSeconds)) return Refusal{reason::kLagInvalid};
  LagCorrectedKissinger out;
  out.lagSeconds = lagSeconds;
  std::vector<double> rates;
  for (const RatePeak& run : runs) {
    rates.push_back(run.ratePerMinute);
    out.tmRawCelsius.push_back(run.tmCelsius);
    out.tmCorrectedCelsius.push_back(run.correctedTmCelsius.value_or(
        run.tmCelsius - run.ratePerMinute / kSecondsPerMinute * lagSeconds));
  }
  Outcome<KissingerLine> raw = FitKissinger(rates, out.tmRawCelsius);
  if (!raw) return Refusal{raw.reason()};
  Outcome<KissingerLine> corrected = FitKissinger(rates, out.tmCorrectedCelsius);
  if (!corrected) return Refusal{corrected.reason()};
  out.raw = *raw;
  out.corrected = *corrected;

  out.warnings = Warnings(runs, rates, out);
  return out;
}

}  // namespace analysis
