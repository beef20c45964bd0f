#include "CalibrationFit.h"

#include <algorithm>
#include <cmath>

#include "CKIVDoc.h"

namespace {

float RootAsFloat(float value) {
  return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

}  // namespace

LineFit FitLine(const std::vector<float>& x, const std::vector<float>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  LineFit fit;
  if (n < kMinFitPoints) return fit;

  float sumX = 0.0f;
  float sumY = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    sumX += x[i];
    sumY += y[i];
  }
  const float meanX = sumX / static_cast<float>(n);
  const float meanY = sumY / static_cast<float>(n);

  float sxx = 0.0f;
  float syy = 0.0f;
  float sxy = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float dx = x[i] - meanX;
    const float dy = y[i] - meanY;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }

  // The smaller eigenvalue of the scatter matrix; its eigenvector (c, sxy)
  // is the normal of the fitted line.
  const float spread = (sxx - syy) * (sxx - syy);
  const float root = RootAsFloat(4.0f * sxy * sxy + spread);
  const float lambda = static_cast<float>(static_cast<double>((syy + sxx) - root) * 0.5);
  const float c = lambda - sxx;
  const float length = RootAsFloat(c * c + sxy * sxy);
  fit.normalLength = length;
  if (length == 0.0f) return fit;

  const float nx = sxy / length;
  const float ny = c / length;
  if (ny == 0.0f) return fit;
  fit.k = -(nx / ny);
  fit.b = -((-nx * meanX - ny * meanY) / ny);
  // Points far outside the float range give an infinite or undefined line.
  fit.ok = std::isfinite(fit.k) && std::isfinite(fit.b);
  return fit;
}

bool FitDocumentCalibration(CKIVDoc& doc) {
  const LineFit fit = FitLine(doc.m_calX, doc.m_calY);
  if (!fit.ok) return false;
  doc.m_fitK = fit.k;
  doc.m_fitB = fit.b;
  return true;
}
