#pragma once
// Orthogonal line fit of calibration points: the line y = kx + b through the
// centroid that minimises the squared perpendicular distances, and how much
// of the spread of y a straight line in x explains; the quantification fit's
// verdict on it, and the calculator on a line. The sums are taken in
// double about the centroid and the results rounded to float where they are
// kept: a calibration of areas in the thousands against amounts near 1 has
// Syy a million times Sxx, and in floats the smaller eigenvalue of the
// scatter matrix loses every digit of its difference.
//
// The page, the tool and an opened calibration file all fit through FitLine,
// so that one set of points gives one line and one verdict everywhere.
//
// Threads: any; plain functions of their arguments.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace analysis {

inline constexpr std::size_t kMinFitPoints = 2;
// A line that explains less than half of the spread of y says more about the
// scatter of the points than about any dependence of y on x; it cannot turn
// a peak area into an amount.
inline constexpr double kMinUsableR2 = 0.5;

struct LineFit {
  // False with fewer than 2 points, a point that is not finite, a vertical
  // or undefined line (every point at one x, or all points equal) and a line
  // beyond the float range.
  bool ok = false;
  float k = 0.0f;
  float b = 0.0f;
  // Length of the normal vector; 0 when the points lie on a vertical line.
  float normalLength = 0.0f;
  // R² = 1 - Σ(y - ŷ)² / Σ(y - ȳ)² with ŷ on the least-squares line of y on
  // x, the residuals a calibration is judged by; within [0, 1], and 0 when x
  // or y do not vary.
  float r2 = 0.0f;
  // ok, and the points define a line y can be read from: R² of at least
  // kMinUsableR2, so neither a vertical line nor points of one y.
  bool usable = false;
};

// Fits the points (x[i], y[i]); only indices present in both lists count.
LineFit FitLine(std::span<const float> x, std::span<const float> y);

inline constexpr std::int32_t kFitNotFitted = 0;
inline constexpr std::int32_t kFitFitted = 1;
inline constexpr std::int32_t kFitFailed = -1;

// The quantification fit: a calibration line through measured x (peak
// areas) against known y.
struct QuantFit {
  std::int32_t state = kFitNotFitted;
  float k = 0.0f;
  float b = 0.0f;
  // The least-squares R² of y on x, within [0, 1] (see LineFit).
  float r2 = 0.0f;
  // 0 when the points lie on a vertical line x = firstX, which has no slope;
  // k and b are then 0.
  float normalLength = 0.0f;
  float firstX = 0.0f;
  // A fitted line that can serve as a calibration; a vertical line, points
  // of one y and a line that explains little of y are fitted and drawn, but
  // the fit text says that they define no line.
  bool usable = false;

  bool Vertical() const { return state == kFitFitted && normalLength == 0.0f; }
  bool Usable() const { return state == kFitFitted && usable; }
};

// Fits the points (x[i], y[i]) present in both lists. Fewer than two points,
// points that are all one point, a point that is not finite and a line
// beyond the float range fail; k and b are then 0.
QuantFit FitQuantLine(std::span<const float> x, std::span<const float> y);

// The calculator: y from x, and x from y, which a line of slope 0 cannot give.
float CalcY(float x, float k, float b);
std::optional<float> CalcX(float y, float k, float b);

}  // namespace analysis
