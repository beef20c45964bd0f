#include "Kissinger.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "CCompareDoc.h"
#include "InstrumentFigures.h"

namespace {

constexpr double kSecondsPerMinute = 60.0;

struct KissingerText {
  Q_DECLARE_TR_FUNCTIONS(Kissinger)
};

QString CurveName(const CCompareDoc& doc, int curve) {
  if (curve < static_cast<int>(doc.m_curveName.size()) && !doc.m_curveName[curve].isEmpty())
    return doc.m_curveName[curve];
  return KissingerText::tr("曲线%1").arg(curve + 1);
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
    if (marks.size() != 1) return KissingerText::tr("曲线“%1”须恰好标记一个Tm值！").arg(p.name);
    p.tmCelsius = marks[0];
    const double tmKelvin = p.tmCelsius + kKelvinOffset;
    if (!std::isfinite(tmKelvin) || tmKelvin <= 0)
      return KissingerText::tr("曲线“%1”的Tm值无效！").arg(p.name);
    p.rate = RampRateAround(doc.m_curveTemp[k], doc.RecordedSamples(k), p.tmCelsius);
    if (!std::isfinite(p.rate) || p.rate <= 0)
      return KissingerText::tr("曲线“%1”在Tm附近没有稳定的升温段，升温速率无法确定！").arg(p.name);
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
        return KissingerText::tr("曲线“%1”与“%2”的升温速率相差不足10%！")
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

// The samples' times in seconds, as recorded.
double TimeOf(std::span<const std::int32_t> sampleNumbers, std::size_t i) {
  const double number = i < sampleNumbers.size() ? sampleNumbers[i] : static_cast<double>(i);
  return number * kSampleSeconds;
}

// The least-squares slope (℃/s) of the finite samples first..last; NaN with
// fewer than two of them or no time between them.
double Slope(std::span<const float> t, std::span<const std::int32_t> numbers, std::size_t first,
             std::size_t last) {
  double n = 0, sx = 0, sy = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (!std::isfinite(t[i])) continue;
    n += 1;
    sx += TimeOf(numbers, i);
    sy += t[i];
  }
  if (n < 2) return std::numeric_limits<double>::quiet_NaN();
  double sxx = 0, sxy = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (!std::isfinite(t[i])) continue;
    const double dx = TimeOf(numbers, i) - sx / n;
    sxx += dx * dx;
    sxy += dx * (t[i] - sy / n);
  }
  return sxx > 0 ? sxy / sxx : std::numeric_limits<double>::quiet_NaN();
}

// The first sample at or above tm, or none.
std::optional<std::size_t> FirstReaching(std::span<const float> t, double tm) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (std::isfinite(t[i]) && t[i] >= tm) return i;
  return std::nullopt;
}

// The unbroken run of samples within kRampHalfSpan of tm around centre
// (samples that are no number do not break it).
std::pair<std::size_t, std::size_t> RampAround(std::span<const float> t, std::size_t centre,
                                               double tm) {
  const auto inside = [&](std::size_t i) {
    return !std::isfinite(t[i]) || std::abs(t[i] - tm) <= kRampHalfSpan;
  };
  std::size_t first = centre;
  while (first > 0 && inside(first - 1)) --first;
  std::size_t last = centre;
  while (last + 1 < t.size() && inside(last + 1)) ++last;
  return {first, last};
}

bool Reaches(std::span<const float> t, std::size_t first, std::size_t last, double limit,
             bool below) {
  for (std::size_t i = first; i <= last; ++i)
    if (std::isfinite(t[i]) && (below ? t[i] <= limit : t[i] >= limit)) return true;
  return false;
}

bool Steady(double whole, double part) {
  return std::isfinite(part) && std::abs(part - whole) <= kRampSteadiness * whole;
}

}  // namespace

double RampRateAround(std::span<const float> t, std::span<const std::int32_t> sampleNumbers,
                      double tm) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::optional<std::size_t> centre = FirstReaching(t, tm);
  // A first sample above Tm: the ramp's start was cut off.
  if (!centre || *centre == 0 || !std::isfinite(tm)) return kNaN;
  const auto [first, last] = RampAround(t, *centre, tm);
  const double half = kRampHalfSpan / 2;
  if (!Reaches(t, first, last, tm - half, true) || !Reaches(t, first, last, tm + half, false))
    return kNaN;
  const double whole = Slope(t, sampleNumbers, first, last);
  if (!(whole > 0)) return kNaN;
  if (!Steady(whole, Slope(t, sampleNumbers, first, *centre)) ||
      !Steady(whole, Slope(t, sampleNumbers, *centre, last)))
    return kNaN;
  return whole * kSecondsPerMinute;
}

KissingerResult KissingerAnalysis(const CCompareDoc& doc) {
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
