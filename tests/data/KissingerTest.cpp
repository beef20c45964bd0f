#include "Kissinger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CCompareDoc.h"
#include "QStringPrinter.h"

namespace {

constexpr double kEa = 90000.0;  // J/mol
constexpr double kA = 1.0e6;     // 1/s

// The peak of a first-order reaction heated at beta K/min lies where
// β E / (R Tm²) = A exp(−E / (R Tm)): the condition Kissinger's line rests on.
double PeakTemperature(double betaPerMinute, double ea = kEa, double a = kA) {
  const double beta = betaPerMinute / 60.0;
  auto f = [&](double t) {
    return beta * ea / (kGasConstant * t * t) - a * std::exp(-ea / (kGasConstant * t));
  };
  double lo = 300, hi = 2000;  // f > 0 below the peak, < 0 above
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (f(mid) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

struct RunShape {
  double ea = kEa;
  double a = kA;
  double holdMinutes = 0;  // at 50 ℃ before the ramp
};

// A ramp from 50 ℃ at beta ℃/min through 100 ℃ past the peak, five samples a
// second, with a reading jitter of ±0.3 ℃, and the peak marked.
void AddRun(CCompareDoc& doc, double beta, int marks = 1, RunShape shape = {}) {
  const double tm = PeakTemperature(beta, shape.ea, shape.a) - kKelvinOffset;
  std::vector<std::int32_t> volt;
  std::vector<float> temp;
  const int holdSamples = static_cast<int>(shape.holdMinutes * 300);
  for (int i = 0;; ++i) {
    const double t = 50.0 + beta / 300.0 * std::max(0, i - holdSamples);
    if (t > tm + 100) break;
    const double jitter = 0.3 * ((i * 7919) % 13 - 6) / 6.0;
    temp.push_back(static_cast<float>(t + jitter));
    volt.push_back(static_cast<std::int32_t>(1000 * std::exp(-std::pow((t - tm) / 20, 2))));
  }
  const int curve = doc.CurveCount();
  doc.AddCurve(volt, temp);
  doc.m_curveName.push_back(QStringLiteral("%1℃/min").arg(beta));
  doc.m_curveColor.push_back(0);
  if (marks == 0) return;
  std::vector<float> list{static_cast<float>(curve)};
  for (int m = 0; m < marks; ++m) list.push_back(static_cast<float>(tm + 5 * m));
  doc.m_tmLists.push_back(list);
  doc.m_tmPos.push_back(std::vector<QPoint>(marks));
}

// The rate comes from the ramp around Tm, with the samples' recorded times.
TEST(KissingerTest, RampRateIsTheSlopeAroundTmInRecordedTime) {
  std::vector<float> ramp;
  for (int i = 0; i < 200; ++i) ramp.push_back(20.0f + i * 0.5f);  // 0.5 ℃ per 0.2 s
  EXPECT_NEAR(RampRateAround(ramp, {}, 60.0), 150.0, 1e-6);
  // Every second sample gone, their numbers kept: the same rate.
  std::vector<float> thinned;
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < 200; i += 2) {
    thinned.push_back(ramp[static_cast<std::size_t>(i)]);
    numbers.push_back(i);
  }
  EXPECT_NEAR(RampRateAround(thinned, numbers, 60.0), 150.0, 1e-6);
  ramp[90] = NAN;  // a bad reading keeps its place in time
  EXPECT_NEAR(RampRateAround(ramp, {}, 60.0), 150.0, 1e-6);
  struct Case {
    const char* what;
    double tm;
  };
  for (const Case& c : {Case{"Tm above the curve", 200.0}, Case{"Tm at the first sample", 20.0},
                        Case{"ramp cut short after Tm", 115.0}, Case{"no Tm", NAN}}) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(std::isnan(RampRateAround(ramp, {}, c.tm)));
  }
  EXPECT_TRUE(std::isnan(RampRateAround(std::vector<float>{}, {}, 50.0)));
}

TEST(KissingerTest, RecoversTheActivationEnergyOfGeneratedRuns) {
  CCompareDoc doc;
  for (double beta : {5.0, 10.0, 20.0}) AddRun(doc, beta);
  const CCompareDoc before = doc;
  const KissingerResult r = KissingerAnalysis(doc);
  ASSERT_TRUE(r.ok) << r.refusal.toStdString();
  EXPECT_NEAR(r.activationEnergy, 90.0, 0.9);
  EXPECT_LT(r.standardError, 0.5);
  EXPECT_GT(r.rSquared, 0.999);
  ASSERT_EQ(r.points.size(), 3u);
  const double rates[] = {5.0, 10.0, 20.0};
  for (int k = 0; k < 3; ++k) {
    const KissingerPoint& p = r.points[k];
    EXPECT_EQ(p.curve, k);
    EXPECT_NEAR(p.rate, rates[k], rates[k] * 0.002);
    const double tmK = p.tmCelsius + kKelvinOffset;
    EXPECT_DOUBLE_EQ(p.x, 1.0 / tmK);
    EXPECT_DOUBLE_EQ(p.y, std::log(p.rate / (tmK * tmK)));
  }
  EXPECT_DOUBLE_EQ(r.activationEnergy, -r.slope * kGasConstant / 1000.0);
  // The page's data stay as they were.
  EXPECT_EQ(doc.m_curveTemp, before.m_curveTemp);
  EXPECT_EQ(doc.m_tmLists, before.m_tmLists);
}

// A hold before the ramp and a range deleted on the page leave each rate and
// the energy as they were made.
TEST(KissingerTest, RatesComeFromTheRampAroundTmNotTheHoldOrADeletedRange) {
  const RunShape held{.ea = 100000.0, .a = 1.0e8, .holdMinutes = 10};
  struct Case {
    const char* what;
    float deleteLow, deleteHigh;  // ℃ on the 10 K/min curve; equal: none
  };
  const Case cases[] = {
      {"hold only", 0, 0},
      {"a range below Tm deleted", 150, 180},
      {"a range across Tm deleted", 0, 0},  // filled in below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCompareDoc doc;
    for (double beta : {5.0, 10.0, 20.0}) AddRun(doc, beta, 1, held);
    const float tm10 = doc.m_tmLists[1][1];
    float low = c.deleteLow, high = c.deleteHigh;
    if (std::string(c.what) == "a range across Tm deleted") low = tm10 - 3, high = tm10 + 2;
    if (low != high) {
      // Only the 10 K/min curve: the others keep their samples.
      CCompareDoc one;
      one.AddCurve(doc.m_curveVolt[1], doc.m_curveTemp[1]);
      one.m_selLow = low;
      one.m_selHigh = high;
      const std::size_t before = one.m_curveTemp[0].size();
      one.DeleteSelection();
      ASSERT_LT(one.m_curveTemp[0].size(), before);
      doc.m_curveVolt[1] = one.m_curveVolt[0];
      doc.m_curveTemp[1] = one.m_curveTemp[0];
      doc.m_curveSample[1] = one.m_curveSample[0];
    }
    const KissingerResult r = KissingerAnalysis(doc);
    ASSERT_TRUE(r.ok) << r.refusal.toStdString();
    const double rates[] = {5.0, 10.0, 20.0};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.points[k].rate, rates[k], rates[k] * 0.005);
    EXPECT_NEAR(r.activationEnergy, 100.0, 1.0);
  }
}

TEST(KissingerTest, ScatteredMarksShowInTheErrorAndRSquared) {
  CCompareDoc doc;
  for (double beta : {5.0, 10.0, 20.0, 40.0}) AddRun(doc, beta);
  doc.m_tmLists[1][1] += 4.0f;  // one peak marked 4 ℃ off
  const KissingerResult r = KissingerAnalysis(doc);
  ASSERT_TRUE(r.ok);
  EXPECT_GT(r.standardError, 1.0);
  EXPECT_LT(r.rSquared, 0.999);
  // The error is the slope's, from the residuals with n − 2 degrees of freedom.
  double mx = 0;
  for (const auto& p : r.points) mx += p.x / 4;
  double sxx = 0, res = 0;
  for (const auto& p : r.points) {
    sxx += (p.x - mx) * (p.x - mx);
    res += std::pow(p.y - r.intercept - r.slope * p.x, 2);
  }
  EXPECT_NEAR(r.standardError, std::sqrt(res / 2 / sxx) * kGasConstant / 1000, 1e-9);
}

TEST(KissingerTest, RefusesCurvesThatDoNotQualify) {
  struct Case {
    const char* what;
    std::vector<double> rates;
    std::vector<int> marks;
    const char* refusal;
  };
  const Case cases[] = {
      {"two curves", {5, 10}, {1, 1}, "Kissinger 分析需要至少三条曲线！"},
      {"no curves", {}, {}, "Kissinger 分析需要至少三条曲线！"},
      {"a curve unmarked", {5, 10, 20}, {1, 0, 1}, "曲线“10℃/min”须恰好标记一个Tm值！"},
      {"a curve marked twice", {5, 10, 20}, {1, 1, 2}, "曲线“20℃/min”须恰好标记一个Tm值！"},
      {"rates 9 % apart",
       {5, 10, 10.9},
       {1, 1, 1},
       "曲线“10℃/min”与“10.9℃/min”的升温速率相差不足10%！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCompareDoc doc;
    for (std::size_t k = 0; k < c.rates.size(); ++k) AddRun(doc, c.rates[k], c.marks[k]);
    const KissingerResult r = KissingerAnalysis(doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
  }
  // Rates a little over 10 % apart qualify (measured, not typed: each within
  // a fraction of a percent).
  CCompareDoc spaced;
  for (double beta : {10.0, 11.1, 12.3}) AddRun(spaced, beta);
  EXPECT_TRUE(KissingerAnalysis(spaced).ok);
}

TEST(KissingerTest, RefusesACurveWhoseRateCannotBeMeasured) {
  CCompareDoc doc;
  for (double beta : {5.0, 10.0, 20.0}) AddRun(doc, beta);
  const QString refusal =
      QStringLiteral("曲线“5℃/min”在Tm附近没有稳定的升温段，升温速率无法确定！");
  const float tm = doc.m_tmLists[0][1];
  const std::vector<float> ramp = doc.m_curveTemp[0];
  struct Case {
    const char* what;
    std::function<void(std::vector<float>&)> shape;
  };
  const Case cases[] = {
      {"held, not heated", [](std::vector<float>& t) { t.assign(t.size(), 300.0f); }},
      {"one sample", [](std::vector<float>& t) { t = {300.0f}; }},
      {"held at Tm",
       [tm](std::vector<float>& t) {
         for (float& v : t) v = std::min(v, tm + 1.0f);
       }},
      {"cut just after Tm",
       [tm](std::vector<float>& t) {
         while (!t.empty() && t.back() > tm + 2) t.pop_back();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.m_curveTemp[0] = ramp;
    c.shape(doc.m_curveTemp[0]);
    doc.m_curveVolt[0].resize(doc.m_curveTemp[0].size());
    doc.m_curveSample[0].clear();
    const KissingerResult r = KissingerAnalysis(doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refusal, refusal);
  }
}

}  // namespace
