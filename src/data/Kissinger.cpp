/*
 * Turns each curve's single marked Tm and the heating rate measured around it into one point, then
 * fits a line through the points. KissingerAnalysis runs the steps in order: enough curves, a
 * valid point from each, rates far enough apart, then the fit. The first step that fails ends the
 * analysis with a text for the user.
 */
#include "Kissinger.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "CCompareDoc.h"
#include "InstrumentFigures.h"
#include "Kinetics.h"
#include "KissingerRates.h"
#include "Trace.h"

namespace {

// The rates are measured at the analysis's sample period.
static_assert(analysis::kSamplePeriodSeconds == kSampleSeconds);

struct KissingerText {
  Q_DECLARE_TR_FUNCTIONS(Kissinger)
};

QString CurveName(const CCompareDoc& doc, int curve) {
  if (curve < static_cast<int>(doc.m_curveName.size()) && !doc.m_curveName[curve].isEmpty())
    return doc.m_curveName[curve];
  // Curves count from 0 in the document but from 1 on screen: curve 0 without a name is shown as
  // 1.
  return KissingerText::tr("曲线%1").arg(curve + 1);
}

// The marks of a curve, from every list that names it.
std::vector<float> MarksOf(const CCompareDoc& doc, int curve) {
  std::vector<float> marks;
  // A list starts with its curve's number, stored as a float, and the marks follow: {1, 412.5}
  // marks curve 1 at 412.5 ℃.
  for (const std::vector<float>& list : doc.m_tmLists)
    if (!list.empty() && list[0] == static_cast<float>(curve))
      marks.insert(marks.end(), list.begin() + 1, list.end());
  return marks;
}

// Starts from a fresh result, so points collected before the refusal are not handed out.
KissingerResult Refuse(QString why) {
  KissingerResult r;
  r.refusal = std::move(why);
  return r;
}

// A point per curve, or the reason a curve does not give one.
QString CollectPoints(const CCompareDoc& doc, std::vector<KissingerPoint>& points) {
  const int curves = static_cast<int>(std::min(doc.m_curveVolt.size(), doc.m_curveTemp.size()));
  for (int k = 0; k < curves; ++k) {
    KissingerPoint p;
    p.curve = k;
    p.name = CurveName(doc, k);
    const std::vector<float> marks = MarksOf(doc, k);
    if (marks.size() != 1) return KissingerText::tr("曲线“%1”须恰好标记一个Tm值！").arg(p.name);
    p.tmCelsius = marks[0];
    const double tmKelvin = p.tmCelsius + kKelvinOffset;
    if (!std::isfinite(tmKelvin) || tmKelvin <= 0)
      return KissingerText::tr("曲线“%1”的Tm值无效！").arg(p.name);
    p.rate = RampRateAround(doc.m_curveTemp[k], doc.RecordedSamples(k), p.tmCelsius);
    // The rate goes into a logarithm, so it must be above zero; NaN would pass the comparison
    // alone, hence isfinite.
    if (!std::isfinite(p.rate) || p.rate <= 0)
      return KissingerText::tr("曲线“%1”在Tm附近没有稳定的升温段，升温速率无法确定！").arg(p.name);
    // For example, 10 K/min at 500 ℃ (773.15 K) gives x = 0.001293 and y = ln(10 / 773.15²), about
    // -11.00.
    const analysis::KissingerCoordinates xy = analysis::KissingerCoordinatesOf(p.rate, p.tmCelsius);
    p.x = xy.x;
    p.y = xy.y;
    points.push_back(p);
  }
  return {};
}

QString CheckRatesDiffer(const std::vector<KissingerPoint>& points) {
  // Filled in the order of points, so the pair of indices that CloseRates returns also names the
  // two curves.
  std::vector<double> rates;
  for (const KissingerPoint& p : points) rates.push_back(p.rate);
  if (const auto close = analysis::CloseRates(rates))
    return KissingerText::tr("曲线“%1”与“%2”的升温速率相差不足10%！")
        .arg(points[close->first].name, points[close->second].name);
  return {};
}

// The line through the points, with the energy's standard error.
bool Fit(KissingerResult& r) {
  std::vector<double> rates, tms;
  for (const KissingerPoint& p : r.points) {
    rates.push_back(p.rate);
    tms.push_back(p.tmCelsius);
  }
  const analysis::Outcome<analysis::KissingerLine> line = analysis::FitKissinger(rates, tms);
  if (!line) return false;
  r.slope = line->slope;
  r.intercept = line->intercept;
  r.rSquared = line->rSquared;
  r.activationEnergy = line->energy.value;
  // Given from three points on, which the analysis asks for.
  r.standardError = line->energy.error.value_or(std::numeric_limits<double>::quiet_NaN());
  return true;
}

}  // namespace

double RampRateAround(std::span<const float> t, std::span<const std::int32_t> sampleNumbers,
                      double tm) {
  return analysis::HeatingRateAround(t, sampleNumbers, tm);
}

KissingerResult KissingerAnalysis(const CCompareDoc& doc) {
  // A curve counts only when it has both a signal and a temperature series, the same limit as in
  // CollectPoints.
  const std::size_t curves = std::min(doc.m_curveVolt.size(), doc.m_curveTemp.size());
  if (curves < static_cast<std::size_t>(kKissingerMinCurves))
    return Refuse(KissingerText::tr("Kissinger 分析需要至少三条曲线！"));
  KissingerResult r;
  if (QString why = CollectPoints(doc, r.points); !why.isEmpty()) return Refuse(why);
  if (QString why = CheckRatesDiffer(r.points); !why.isEmpty()) return Refuse(why);
  if (!Fit(r)) return Refuse(KissingerText::tr("各曲线的Tm值相同，无法拟合！"));
  r.ok = true;
  return r;
}
