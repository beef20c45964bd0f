#pragma once
// The calibration line of a document and of the points a page or the tool
// holds: FitLine (CalibrationLine.h) over lists of points.
//
// Threads: any; plain functions of their arguments.

#include <vector>

#include "CalibrationLine.h"

class CKIVDoc;

using analysis::kMinFitPoints;
using analysis::kMinUsableR2;
using analysis::LineFit;

// Fits the points (x[i], y[i]); only indices present in both lists count.
LineFit FitLine(const std::vector<float>& x, const std::vector<float>& y);

// Fits the document's m_calX/m_calY and stores k and b in m_fitK/m_fitB.
// When the points give no usable line the document's line is left as it was
// and false is returned, for the "无法拟合数据！" notice: the concentration
// curve would otherwise follow a line the points do not support.
bool FitDocumentCalibration(CKIVDoc& doc);
