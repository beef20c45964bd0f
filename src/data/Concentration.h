#pragma once
// The concentration curve of a document, from its millivolt signal through
// its calibration line y = k x + b, and the display scale chosen for it, with
// the captions that tell the reader by how much the shown values were
// multiplied; the numbers are ConcentrationCurve.h's.
//
// Threads: any; plain functions.

#include <QCoreApplication>
#include <QString>
#include <span>

class CKIVDoc;

struct ConcentrationScale {
  float scale = 1.0f;
  QString label;   // with %
  QString label2;  // with ppm and mg/m3
  bool operator==(const ConcentrationScale&) const = default;
};

// The scale for the largest value of curve (ConcentrationScaleRowFor).
ConcentrationScale ConcentrationScaleFor(std::span<const float> curve);

// What the concentration views say instead of drawing a curve of zeros.
inline QString CalibrationNeeded() {
  return QCoreApplication::translate(
      "Concentration", "没有标定曲线，无法计算浓度！请先打开标定文件或拟合标定曲线。");
}

// Whether the document's line turns its signal into a concentration: a slope
// of 0 (what a document holds until a calibration is loaded or fitted) maps
// every sample to one value, and a line that is no number maps none.
bool HasConcentrationCalibration(const CKIVDoc& doc);

// Computes m_concentration from m_voltage, with its display scale
// (m_concScale, m_concScaleLabel, m_concScaleLabel2), each time it is asked
// for: a curve kept from before would belong to other samples (another file
// opened, the live run recorded on, the signal flipped) or to the line of
// another calibration. It costs one pass over the samples.
void DeriveConcentration(CKIVDoc& doc);
