#pragma once
// The concentration report of a document: its curve in the unit the chart
// shows with the caption of its values, and the page's inputs read as
// numbers. The numbers are ConcentrationCurve.h's.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ConcentrationCurve.h"

class CKIVDoc;

using analysis::kNoConcentrationArea;

// The report curve and the caption of its values.
struct ConcentrationDisplay {
  QString unitLabel;
  std::vector<float> curve;
};

// Samples m_cutStart..m_cutEnd (both included, as far as the curve reaches)
// of m_concentration in m_concUnit, times m_concScale, and for mg/m3 times
// molarMass / 22.4. The signal unit, or no range selected (m_cutEnd below
// 1), gives neither label nor curve.
ConcentrationDisplay ConcentrationReportCurve(const CKIVDoc& doc, float molarMass);

// Whether the area of a report curve weighs the concentration by the molar
// mass: only a curve in mg/m3, a mass concentration (told by the unit
// label's ending). Curves in % and ppm are volume fractions: their area and
// the amount per gram need no molar mass, so they never wait for one.
bool AreaIsByMass(const QString& unitLabel);

// The area under a concentration curve, for the report's amount.
using analysis::IntegratedConcentrationArea;

// q in mmol/g (ConcentrationAmountPerGram) from the area A, the gas flow
// text Q (ml/min, its leading integer) and the weight text W (g, its leading
// number). Empty unless A, Q, W and a given molar mass are all above 0: then
// q keeps its value.
std::optional<float> ConcentrationPerGram(std::int32_t area, const QString& flow,
                                          const QString& weight, std::optional<float> molarMass);

// Why the page's inputs cannot go into a report ("气体流量 无效！" for a flow
// that is not a number of 0 or more, "检测日期 无效！" for a date that names no
// day of the calendar; 0, 0, 0 means none was entered), or empty.
QString ConcentrationInputsInvalid(const QString& flow, std::int32_t year, std::int32_t month,
                                   std::int32_t day);
