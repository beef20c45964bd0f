#pragma once
// Orthogonal line fit of calibration points: the line y = kx + b through the
// centroid that minimises the squared perpendicular distances, and how much
// of the spread of y a straight line in x explains. The sums are taken in
// double about the centroid and the results rounded to float where they are
// kept: a calibration of areas in the thousands against amounts near 1 has
// Syy a million times Sxx, and in floats the smaller eigenvalue of the
// scatter matrix loses every digit of its difference.
//
// The page, the tool and an opened calibration file all fit through FitLine,
// so that one set of points gives one line and one verdict everywhere.
//
// Threads: any; plain functions of their arguments.

#include <cstdint>
#include <vector>

class CKIVDoc;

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
LineFit FitLine(const std::vector<float>& x, const std::vector<float>& y);

// Fits the document's m_calX/m_calY and stores k and b in m_fitK/m_fitB.
// When the points give no usable line the document's line is left as it was
// and false is returned, for the "无法拟合数据！" notice: the concentration
// curve would otherwise follow a line the points do not support.
bool FitDocumentCalibration(CKIVDoc& doc);
