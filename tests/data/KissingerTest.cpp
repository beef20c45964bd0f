#include "Kissinger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CCompareDoc.h"
#include "QStringPrinter.h"

namespace {

constexpr double kEa = 90000.0;  // J/mol
constexpr double kA = 1.0e6;     // 1/s

// The peak of a first-order reaction heated at beta K/min lies where
// β E / (R Tm²) = A exp(−E / (R Tm)): the condition Kissinger's line rests on.
double PeakTemperature(double betaPerMinute) {
  const double beta = betaPerMinute / 60.0;
  auto f = [&](double t) {
    return beta * kEa / (kGasConstant * t * t) - kA * std::exp(-kEa / (kGasConstant * t));
  };
  double lo = 300, hi = 2000;  // f > 0 below the peak, < 0 above
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (f(mid) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// A ramp from 50 ℃ at beta ℃/min through 100 ℃ past the peak, five samples a
// second, with a reading jitter of ±0.3 ℃, and the peak marked.
void AddRun(CCompareDoc& doc, double beta, int marks = 1) {
  const double tm = PeakTemperature(beta) - kKelvinOffset;
  std::vector<std::int32_t> volt;
  std::vector<float> temp;
  for (int i = 0;; ++i) {
    const double t = 50.0 + beta / 300.0 * i;
    if (t > tm + 100) break;
    const double jitter = 0.3 * ((i * 7919) % 13 - 6) / 6.0;
    temp.push_back(static_cast<float>(t + jitter));
    volt.push_back(static_cast<std::int32_t>(1000 * std::exp(-std::pow((t - tm) / 20, 2))));
  }
  const int curve = doc.CurveCount();
  doc.m_curveVolt.push_back(volt);
  doc.m_curveTemp.push_back(temp);
  doc.m_curveName.push_back(QStringLiteral("%1℃/min").arg(beta));
  doc.m_curveColor.push_back(0);
  if (marks == 0) return;
  std::vector<float> list{static_cast<float>(curve)};
  for (int m = 0; m < marks; ++m) list.push_back(static_cast<float>(tm + 5 * m));
  doc.m_tmLists.push_back(list);
  doc.m_tmPos.push_back(std::vector<QPoint>(marks));
}

TEST(KissingerTest, HeatingRateIsTheSlopeOfTemperatureAgainstTime) {
  const std::vector<float> ramp = {20.0f, 21.0f, 22.0f, 23.0f};  // 1 ℃ per 0.2 s
  EXPECT_DOUBLE_EQ(HeatingRate(ramp), 300.0);
  const std::vector<float> gap = {20.0f, NAN, 22.0f, 23.0f};
  EXPECT_DOUBLE_EQ(HeatingRate(gap), 300.0);  // a bad reading keeps its place in time
  EXPECT_TRUE(std::isnan(HeatingRate(std::vector<float>{20.0f})));
  EXPECT_TRUE(std::isnan(HeatingRate(std::vector<float>{})));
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
  // Rates 10 % apart qualify.
  CCompareDoc spaced;
  for (double beta : {10.0, 11.0, 12.1}) AddRun(spaced, beta);
  EXPECT_TRUE(KissingerAnalysis(spaced).ok);
}

TEST(KissingerTest, RefusesACurveWhoseRateCannotBeMeasured) {
  CCompareDoc doc;
  for (double beta : {5.0, 10.0, 20.0}) AddRun(doc, beta);
  doc.m_curveTemp[0].assign(doc.m_curveTemp[0].size(), 300.0f);  // held, not heated
  KissingerResult r = KissingerAnalysis(doc);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.refusal, QStringLiteral("曲线“5℃/min”的升温速率无法确定！"));
  doc.m_curveTemp[0] = {300.0f};  // one sample
  r = KissingerAnalysis(doc);
  EXPECT_EQ(r.refusal, QStringLiteral("曲线“5℃/min”的升温速率无法确定！"));
}

}  // namespace
