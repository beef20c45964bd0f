#include "CalibrationLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

// Means and the sums of squares and products about them.
struct Scatter {
  double meanX = 0.0;
  double meanY = 0.0;
  double sxx = 0.0;
  double syy = 0.0;
  double sxy = 0.0;
};

Scatter ScatterOf(std::span<const float> x, std::span<const float> y, std::size_t n) {
  Scatter s;
  for (std::size_t i = 0; i < n; ++i) {
    s.meanX += x[i];
    s.meanY += y[i];
  }
  s.meanX /= static_cast<double>(n);
  s.meanY /= static_cast<double>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = x[i] - s.meanX;
    const double dy = y[i] - s.meanY;
    s.sxx += dx * dx;
    s.syy += dy * dy;
    s.sxy += dx * dy;
  }
  return s;
}

// c = λ - Sxx, λ the smaller eigenvalue of the scatter matrix, so that
// (Sxy, c) is the normal of the line. For a steep line (Syy > Sxx) the plain
// ((Syy - Sxx) - root) / 2 subtracts two nearly equal numbers; the product
// form gives the same value without the cancellation.
double NormalY(const Scatter& s) {
  const double spread = s.syy - s.sxx;
  const double root = std::sqrt(spread * spread + 4.0 * s.sxy * s.sxy);
  if (spread > 0.0) return -2.0 * s.sxy * s.sxy / (spread + root);
  return (spread - root) * 0.5;
}

// For the least-squares line Σ(y - ŷ)² = Syy - Sxy² / Sxx, so its R² is
// Sxy² / (Sxx Syy), free of the cancellation in 1 - (a residual sum).
double LeastSquaresR2(const Scatter& s) {
  if (s.sxx <= 0.0 || s.syy <= 0.0) return 0.0;
  return std::clamp(s.sxy * s.sxy / (s.sxx * s.syy), 0.0, 1.0);
}

bool AllFinite(std::span<const float> values, std::size_t n) {
  return std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                     [](float v) { return std::isfinite(v); });
}

bool AllOnePoint(std::span<const float> x, std::span<const float> y, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    if (x[i] != x[0] || y[i] != y[0]) return false;
  }
  return true;
}

}  // namespace

LineFit FitLine(std::span<const float> x, std::span<const float> y) {
  const std::size_t n = std::min(x.size(), y.size());
  LineFit fit;
  if (n < kMinFitPoints || !AllFinite(x, n) || !AllFinite(y, n)) return fit;

  const Scatter s = ScatterOf(x, y, n);
  const double c = NormalY(s);
  if (c == 0.0) return fit;  // vertical, or no direction at all
  // A tiny spread is still a slope: it must not round to the vertical mark.
  const double length = std::hypot(c, s.sxy);
  fit.normalLength = std::max(static_cast<float>(length), std::numeric_limits<float>::min());

  const double k = -s.sxy / c;
  fit.k = static_cast<float>(k);
  fit.b = static_cast<float>(s.meanY - k * s.meanX);
  fit.r2 = static_cast<float>(LeastSquaresR2(s));
  fit.ok = std::isfinite(fit.k) && std::isfinite(fit.b);
  fit.usable = fit.ok && LeastSquaresR2(s) >= kMinUsableR2;
  return fit;
}

QuantFit FitQuantLine(std::span<const float> x, std::span<const float> y) {
  const std::size_t n = std::min(x.size(), y.size());
  const QuantFit failed{.state = kFitFailed};
  // Every point alike leaves no direction to fit: 0 / 0 in the slope.
  if (n < kMinFitPoints || !AllFinite(x, n) || !AllFinite(y, n) || AllOnePoint(x, y, n))
    return failed;
  const LineFit line = FitLine(x, y);
  QuantFit result;
  result.firstX = x[0];
  if (line.normalLength == 0.0f) {
    result.state = kFitFitted;  // the line x = firstX
    return result;
  }
  if (!line.ok) return failed;
  result.state = kFitFitted;
  result.k = line.k;
  result.b = line.b;
  result.r2 = line.r2;
  result.normalLength = line.normalLength;
  result.usable = line.usable;
  return result;
}

float CalcY(float x, float k, float b) {
  return x * k + b;
}

std::optional<float> CalcX(float y, float k, float b) {
  if (k == 0.0f) return std::nullopt;
  return (y - b) / k;
}

}  // namespace analysis
