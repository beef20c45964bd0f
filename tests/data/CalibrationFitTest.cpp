#include "CalibrationFit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "CKIVDoc.h"
#include "QStringPrinter.h"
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

TEST(CalibrationFitTest, HorizontalLineHasSlopeZero) {
  const LineFit fit = FitLine({1, 2, 3}, {4, 4, 4});
  ASSERT_TRUE(fit.ok);
  EXPECT_EQ(fit.k, 0.0f);
  EXPECT_FLOAT_EQ(fit.b, 4.0f);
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
      {"beyond the float range", {0, 3e38f, -3e38f}, {0, 3e38f, 3e38f}},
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
}

}  // namespace
