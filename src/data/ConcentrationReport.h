#pragma once
// The numbers of the concentration report: the concentration curve in the
// unit the chart shows, the amount of gas under it above the range's lowest
// value, and that amount per gram of sample. Single precision, except where
// a division by the molar volume is taken in double.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CKIVDoc;

inline constexpr float kNoConcentrationArea = -1.0f;  // no range, or no curve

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

// The concentration summed over cutStart..cutEnd, less the range's lowest
// value over cutEnd - cutStart samples, per minute of five samples a second,
// times 10^6. With a molar mass the values are taken as mass concentration
// (molarMass / 22.4); without one, as they stand. The end is held to the
// last value. kNoConcentrationArea without a curve or range; 0 when the
// start is not below the end.
float IntegratedConcentrationArea(std::span<const float> concentration, std::int32_t cutStart,
                                  std::int32_t cutEnd, std::optional<float> molarMass);

// q in mmol/g from the area A, the gas flow text Q (ml/min, its leading
// integer) and the weight text W (g, its leading number): A / 10^6 x Q / W
// divided by the molar mass the area was weighed with, or by the molar
// volume 22.4 for an area without one (the same q either way). Empty unless
// A, Q, W and a given molar mass are all above 0: then q keeps its value.
std::optional<float> ConcentrationPerGram(std::int32_t area, const QString& flow,
                                          const QString& weight, std::optional<float> molarMass);

// Why the page's inputs cannot go into a report ("气体流量 无效！" for a flow
// that is not a number of 0 or more, "检测日期 无效！" for a date that names no
// day of the calendar; 0, 0, 0 means none was entered), or empty.
QString ConcentrationInputsInvalid(const QString& flow, std::int32_t year, std::int32_t month,
                                   std::int32_t day);
