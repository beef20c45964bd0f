/*
 * Computes a document's concentration curve from its signal and calibration line, and takes the
 * display scale and captions from the result.
 */
#include "Concentration.h"

#include "CKIVDoc.h"
#include "ConcentrationCurve.h"

ConcentrationScale ConcentrationScaleFor(std::span<const float> curve) {
  const analysis::ConcentrationScaleRow row = analysis::ConcentrationScaleRowFor(curve);
  return {row.scale, QString::fromUtf8(row.percentLabel), QString::fromUtf8(row.ppmLabel)};
}

bool HasConcentrationCalibration(const CKIVDoc& doc) {
  return analysis::IsConcentrationLine(doc.m_fitK, doc.m_fitB);
}

void DeriveConcentration(CKIVDoc& doc) {
  doc.m_concentration = analysis::ConcentrationOf(doc.m_voltage, doc.m_fitK, doc.m_fitB);
  // Needs the curve assigned just above; scale and both labels are replaced together so that the
  // captions match the factor.
  const ConcentrationScale scale = ConcentrationScaleFor(doc.m_concentration);
  doc.m_concScale = scale.scale;
  doc.m_concScaleLabel = scale.label;
  doc.m_concScaleLabel2 = scale.label2;
}
