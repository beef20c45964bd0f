#include "CalibrationFit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "CKIVDoc.h"
#include "Concentration.h"
#include "QStringPrinter.h"
#include "QuantFit.h"
#include "SeriesFiles.h"

namespace {

struct Line {
  double k;
  double b;
};

// The orthogonal line in double, from the closed form of its slope; it
// passes through the centroid.
Line OrthogonalLine(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  const double k = (syy - sxx + std::sqrt((syy - sxx) * (syy - sxx) + 4 * sxy * sxy)) / (2 * sxy);
  return {k, my - k * mx};
}

// R² of the least-squares line in double, from its residuals.
double LeastSquaresR2(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  const double slope = sxy / sxx;
  double residual = 0, total = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double fitted = my + slope * (x[i] - mx);
    residual += (y[i] - fitted) * (y[i] - fitted);
    total += (y[i] - my) * (y[i] - my);
  }
  return 1.0 - residual / total;
}

std::vector<float> Floats(const std::vector<double>& values) {
  return {values.begin(), values.end()};
}

TEST(CalibrationFitTest, TwoPointsGiveTheirLine) {
  const LineFit fit = FitLine({1.0f, 3.0f}, {3.0f, 7.0f});
  ASSERT_TRUE(fit.ok);
  EXPECT_FLOAT_EQ(fit.k, 2.0f);
  EXPECT_FLOAT_EQ(fit.b, 1.0f);
  EXPECT_GT(fit.normalLength, 0.0f);
}

// The orthogonal fit differs from least squares in y: for these points the
// least-squares slope is 0.8, the perpendicular one exactly 1.
TEST(CalibrationFitTest, MinimisesPerpendicularDistances) {
  const LineFit symmetric = FitLine({0, 1, 2, 3}, {0, 2, 1, 3});
  ASSERT_TRUE(symmetric.ok);
  EXPECT_NEAR(symmetric.k, 1.0f, 1e-6f);
  EXPECT_NEAR(symmetric.b, 0.0f, 1e-6f);

  const std::vector<double> x = {0.5, 1.0, 2.25, 4.0, 7.5};
  const std::vector<double> y = {1.2, 2.9, 3.1, 9.8, 14.0};
  const LineFit fit =
      FitLine(std::vector<float>(x.begin(), x.end()), std::vector<float>(y.begin(), y.end()));
  ASSERT_TRUE(fit.ok);
  const Line line = OrthogonalLine(x, y);
  EXPECT_NEAR(fit.k, line.k, 1e-5 * std::abs(line.k));
  EXPECT_NEAR(fit.b, line.b, 1e-4);
}

// Areas in the thousands against amounts near 1: Syy is four million times
// Sxx, which in floats left the line at y = 1665x + 431.
TEST(CalibrationFitTest, SteepCalibrationKeepsItsLine) {
  const LineFit fit = FitLine({0.5f, 1.0f, 1.5f, 2.0f}, {1010, 2030, 2990, 4020});
  ASSERT_TRUE(fit.ok);
  EXPECT_TRUE(fit.usable);
  EXPECT_NEAR(fit.k, 1998.3483, 1e-3);
  EXPECT_NEAR(fit.b, 14.5646, 1e-3);
  EXPECT_NEAR(fit.r2, 0.999826, 1e-6);
}

// Lines of every steepness, far from the origin and with scatter, against
// the same fits in double: k and b of the orthogonal line, R² of the
// least-squares one.
TEST(CalibrationFitTest, AgreesWithDoubleFitsAtEveryMagnitude) {
  const double offsets[] = {0.0, 1e3, 1e6};
  const double scales[] = {1e-3, 1.0, 1e3, 1e6};
  const double scatter[] = {0.3, -0.5, 0.1, 0.4, -0.2, -0.1};
  for (double offset : offsets) {
    for (double xScale : scales) {
      if (xScale < offset * 1e-5) continue;  // steps a float cannot hold at that offset
      for (double slope : {-2e3, 0.5, 1e3}) {
        std::vector<double> x, y;
        for (std::size_t i = 0; i < std::size(scatter); ++i) {
          // Through float first, so that the reference sees the same points.
          x.push_back(static_cast<float>(offset + xScale * static_cast<double>(i)));
          y.push_back(static_cast<float>(slope * x.back() + 7.0 + slope * xScale * scatter[i]));
        }
        SCOPED_TRACE(testing::Message()
                     << "offset " << offset << " x scale " << xScale << " slope " << slope);
        const LineFit fit = FitLine(Floats(x), Floats(y));
        ASSERT_TRUE(fit.ok);
        const Line line = OrthogonalLine(x, y);
        EXPECT_NEAR(fit.k, line.k, 1e-6 * std::abs(line.k));
        EXPECT_NEAR(fit.b, line.b, 1e-6 * (std::abs(line.b) + std::abs(line.k * x[0])));
        EXPECT_NEAR(fit.r2, LeastSquaresR2(x, y), 1e-6);
        EXPECT_TRUE(fit.usable);
      }
    }
  }
}

// Points of one y have a line, but not one that turns a y into an x.
TEST(CalibrationFitTest, HorizontalLineHasSlopeZero) {
  const LineFit fit = FitLine({1, 2, 3}, {4, 4, 4});
  ASSERT_TRUE(fit.ok);
  EXPECT_EQ(fit.k, 0.0f);
  EXPECT_FLOAT_EQ(fit.b, 4.0f);
  EXPECT_EQ(fit.r2, 0.0f);
  EXPECT_FALSE(fit.usable);
  // Sums of squares near the float range stay finite in double.
  const LineFit huge = FitLine({0, 3e38f, -3e38f}, {0, 3e38f, 3e38f});
  ASSERT_TRUE(huge.ok);
  EXPECT_EQ(huge.k, 0.0f);
  EXPECT_FLOAT_EQ(huge.b, 2e38f);
}

TEST(CalibrationFitTest, FailsWithoutTwoPointsOrASlope) {
  struct Case {
    const char* name;
    std::vector<float> x;
    std::vector<float> y;
  };
  const Case cases[] = {
      {"no points", {}, {}},
      {"one point", {1}, {2}},
      {"second x without its y", {1, 2}, {2}},
      {"vertical line", {2, 2, 2}, {1, 5, 9}},
      {"one point twice", {3, 3}, {4, 4}},
      {"a slope beyond the float range", {0, 1e-30f}, {0, 1e30f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(FitLine(c.x, c.y).ok);
  }
  EXPECT_EQ(FitLine({2, 2, 2}, {1, 5, 9}).normalLength, 0.0f);
}

TEST(CalibrationFitTest, LoadedCalibrationFileIsFittedIntoTheDocument) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc source;
  source.m_calX = {1.0f, 3.0f};
  source.m_calY = {3.0f, 7.0f};
  ASSERT_TRUE(SaveCalibration(source, dir.filePath("line.rat")));
  source.m_calX = {1.0f};
  source.m_calY = {3.0f};
  ASSERT_TRUE(SaveCalibration(source, dir.filePath("point.rat")));

  CKIVDoc doc;
  ASSERT_TRUE(LoadCalibration(doc, dir.filePath("line.rat")).opened);
  ASSERT_TRUE(FitDocumentCalibration(doc));
  EXPECT_FLOAT_EQ(doc.m_fitK, 2.0f);
  EXPECT_FLOAT_EQ(doc.m_fitB, 1.0f);

  // A file of one point cannot be fitted; the line held stays.
  ASSERT_TRUE(LoadCalibration(doc, dir.filePath("point.rat")).opened);
  EXPECT_FALSE(FitDocumentCalibration(doc));
  EXPECT_FLOAT_EQ(doc.m_fitK, 2.0f);
  EXPECT_FLOAT_EQ(doc.m_fitB, 1.0f);

  // Neither do points that define no usable line.
  source.m_calX = {1, 2, 3};
  source.m_calY = {1, 3, 2};
  ASSERT_TRUE(SaveCalibration(source, dir.filePath("cloud.rat")));
  ASSERT_TRUE(LoadCalibration(doc, dir.filePath("cloud.rat")).opened);
  EXPECT_FALSE(FitDocumentCalibration(doc));
  EXPECT_FLOAT_EQ(doc.m_fitK, 2.0f);
}

// An opened calibration file, the fit page and the concentration curve
// share one line: 1 mV reads as k + b of the page's fit.
TEST(CalibrationFitTest, ConcentrationCurveFollowsTheFittedLine) {
  CKIVDoc doc;
  doc.m_calX = {0.5f, 1.0f, 1.5f, 2.0f};
  doc.m_calY = {1010, 2030, 2990, 4020};
  ASSERT_TRUE(FitDocumentCalibration(doc));
  const QuantFit page = FitQuantLine(doc.m_calX, doc.m_calY);
  EXPECT_EQ(doc.m_fitK, page.k);
  EXPECT_EQ(doc.m_fitB, page.b);

  doc.m_voltage = {1000, 2000};
  DeriveConcentration(doc);
  ASSERT_EQ(doc.m_concentration.size(), 2u);
  EXPECT_NEAR(doc.m_concentration[0], 2012.913, 1e-2);
  EXPECT_NEAR(doc.m_concentration[1], 4011.261, 1e-2);
}

}  // namespace
