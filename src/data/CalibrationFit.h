#pragma once
// Orthogonal line fit of calibration points: the line y = kx + b through the
// centroid that minimises the squared perpendicular distances. All sums and
// quotients are 32-bit floats; the square roots are taken in double and
// rounded to float, so that the same points give the same line to the bit
// wherever they are fitted.
//
// Threads: any; plain functions of their arguments.

#include <cstdint>
#include <vector>

class CKIVDoc;

inline constexpr std::size_t kMinFitPoints = 2;

struct LineFit {
  // False with fewer than 2 points and for a vertical or undefined line
  // (every point at one x, or all points equal).
  bool ok = false;
  float k = 0.0f;
  float b = 0.0f;
  // Length of the normal vector; 0 when the points lie on a vertical line.
  float normalLength = 0.0f;
};

// Fits the points (x[i], y[i]); only indices present in both lists count.
LineFit FitLine(const std::vector<float>& x, const std::vector<float>& y);

// Fits the document's m_calX/m_calY and stores k and b in m_fitK/m_fitB.
// On failure the document's line is left as it was and false is returned,
// for the "无法拟合数据！" notice.
bool FitDocumentCalibration(CKIVDoc& doc);
