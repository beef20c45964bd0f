#include "Kissinger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CCompareDoc.h"

namespace {

constexpr double kSampleSeconds = 0.2;
constexpr double kSecondsPerMinute = 60.0;

QString CurveName(const CCompareDoc& doc, int curve) {
  if (curve < static_cast<int>(doc.m_curveName.size()) && !doc.m_curveName[curve].isEmpty())
    return doc.m_curveName[curve];
  return QStringLiteral("曲线%1").arg(curve + 1);
}

// The marks of a curve, from every list that names it.
std::vector<float> MarksOf(const CCompareDoc& doc, int curve) {
  std::vector<float> marks;
  for (const std::vector<float>& list : doc.m_tmLists)
    if (!list.empty() && list[0] == static_cast<float>(curve))
      marks.insert(marks.end(), list.begin() + 1, list.end());
  return marks;
}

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
    if (marks.size() != 1) return QStringLiteral("曲线“%1”须恰好标记一个Tm值！").arg(p.name);
    p.tmCelsius = marks[0];
    const double tmKelvin = p.tmCelsius + kKelvinOffset;
    if (!std::isfinite(tmKelvin) || tmKelvin <= 0)
      return QStringLiteral("曲线“%1”的Tm值无效！").arg(p.name);
    p.rate = HeatingRate(doc.m_curveTemp[k]);
    if (!std::isfinite(p.rate) || p.rate <= 0)
      return QStringLiteral("曲线“%1”的升温速率无法确定！").arg(p.name);
    p.x = 1.0 / tmKelvin;
    p.y = std::log(p.rate / (tmKelvin * tmKelvin));
    points.push_back(p);
  }
  return {};
}

QString CheckRatesDiffer(const std::vector<KissingerPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double lo = std::min(points[i].rate, points[j].rate);
      const double hi = std::max(points[i].rate, points[j].rate);
      if (hi - lo < kMinRateDifference * lo)
        return QStringLiteral("曲线“%1”与“%2”的升温速率相差不足10%！")
            .arg(points[i].name, points[j].name);
    }
  return {};
}

// Ordinary least squares of y on x with the slope's standard error.
bool Fit(KissingerResult& r) {
  const double n = static_cast<double>(r.points.size());
  double mx = 0, my = 0;
  for (const KissingerPoint& p : r.points) {
    mx += p.x;
    my += p.y;
  }
  mx /= n;
  my /= n;
  double sxx = 0, sxy = 0, syy = 0;
  for (const KissingerPoint& p : r.points) {
    sxx += (p.x - mx) * (p.x - mx);
    sxy += (p.x - mx) * (p.y - my);
    syy += (p.y - my) * (p.y - my);
  }
  if (!(sxx > 0)) return false;
  r.slope = sxy / sxx;
  r.intercept = my - r.slope * mx;
  double residual = 0;
  for (const KissingerPoint& p : r.points) {
    const double e = p.y - (r.intercept + r.slope * p.x);
    residual += e * e;
  }
  const double slopeError = std::sqrt(residual / (n - 2) / sxx);
  r.rSquared = syy > 0 ? 1.0 - residual / syy : 1.0;
  r.activationEnergy = -r.slope * kGasConstant / 1000.0;
  r.standardError = slopeError * kGasConstant / 1000.0;
  return true;
}

}  // namespace

double HeatingRate(std::span<const float> temperatures) {
  double n = 0, st = 0, sT = 0;
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    if (!std::isfinite(temperatures[i])) continue;
    n += 1;
    st += static_cast<double>(i) * kSampleSeconds;
    sT += temperatures[i];
  }
  if (n < 2) return std::numeric_limits<double>::quiet_NaN();
  const double mt = st / n;
  const double mT = sT / n;
  double stt = 0, stT = 0;
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    if (!std::isfinite(temperatures[i])) continue;
    const double dt = static_cast<double>(i) * kSampleSeconds - mt;
    stt += dt * dt;
    stT += dt * (temperatures[i] - mT);
  }
  return stT / stt * kSecondsPerMinute;
}

KissingerResult KissingerAnalysis(const CCompareDoc& doc) {
  const std::size_t curves = std::min(doc.m_curveVolt.size(), doc.m_curveTemp.size());
  if (curves < static_cast<std::size_t>(kKissingerMinCurves))
    return Refuse(QStringLiteral("Kissinger 分析需要至少三条曲线！"));
  KissingerResult r;
  if (QString why = CollectPoints(doc, r.points); !why.isEmpty()) return Refuse(why);
  if (QString why = CheckRatesDiffer(r.points); !why.isEmpty()) return Refuse(why);
  if (!Fit(r)) return Refuse(QStringLiteral("各曲线的Tm值相同，无法拟合！"));
  r.ok = true;
  return r;
}
