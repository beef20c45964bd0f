/*
 * Passes calibration points to the analysis fit; k and b change together or not at all.
 */
#include "CalibrationFit.h"

#include "CKIVDoc.h"

LineFit FitLine(const std::vector<float>& x, const std::vector<float>& y) {
  return analysis::FitLine(x, y);
}

bool FitDocumentCalibration(CKIVDoc& doc) {
  const LineFit fit = FitLine(doc.m_calX, doc.m_calY);
  if (!fit.usable) return false;
  doc.m_fitK = fit.k;
  doc.m_fitB = fit.b;
  return true;
}
