#include "QuantFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "QStringPrinter.h"
#include "ReportText.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(QuantFitTest, FitsAndDescribesTheLine) {
  struct Case {
    const char* name;
    std::vector<float> x;
    std::vector<float> y;
    std::int32_t state;
    float k;
    float b;
    float r2;
    const char* fitText;
    const char* calcText;
  };
  const Case cases[] = {
      {"through the origin",
       {1, 2, 3},
       {2, 4, 6},
       kFitFitted,
       2,
       0,
       1,
       "拟合方程：y = 2x + 0 拟合成功！R2 = 1.00",
       "计算方程：y = 2x + 0"},
      {"falling",
       {0, 1},
       {1, 0},
       kFitFitted,
       -1,
       1,
       1,
       "拟合方程：y = -1x + 1 拟合成功！R2 = 1.00",
       "计算方程：y = -1x + 1"},
      {"negative intercept",
       {1, 3},
       {1.5f, 5.5f},
       kFitFitted,
       2,
       -0.5f,
       1,
       "拟合方程：y = 2x -0.5 拟合成功！R2 = 1.00",
       "计算方程：y = 2x -0.5"},
      {"steep calibration",
       {0.5f, 1, 1.5f, 2},
       {1010, 2030, 2990, 4020},
       kFitFitted,
       1998.3483f,
       14.5646f,
       0.999826f,
       "拟合方程：y = 1998.348389x + 14.564565 拟合成功！R2 = 1.00",
       "计算方程：y = 1998.348389x + 14.564565"},
      // A vertical line and points of one y are lines, but none that turns
      // an area into an amount and back.
      {"vertical",
       {2, 2},
       {1, 5},
       kFitFitted,
       0,
       0,
       0,
       "拟合方程：x = 2 拟合失败：数据点不能确定一条直线！R2 = 0.00",
       "计算方程：x = 2"},
      {"equal y",
       {1, 2, 4},
       {3, 3, 3},
       kFitFitted,
       0,
       3,
       0,
       "拟合方程：y = 0x + 3 拟合失败：数据点不能确定一条直线！R2 = 0.00",
       "计算方程：y = 0x + 3"},
      {"one point",
       {1},
       {2},
       kFitFailed,
       0,
       0,
       0,
       "拟合方程：y = kx + b 拟合失败！",
       "计算方程：y = kx + b"},
      {"no points",
       {},
       {},
       kFitFailed,
       0,
       0,
       0,
       "拟合方程：y = kx + b 拟合失败！",
       "计算方程：y = kx + b"},
      // 0 / 0 in the slope: a failure, not a line of NaN.
      {"all one point",
       {3, 3, 3},
       {4, 4, 4},
       kFitFailed,
       0,
       0,
       0,
       "拟合方程：y = kx + b 拟合失败！",
       "计算方程：y = kx + b"},
      {"a NaN point",
       {1, kNaN},
       {2, 4},
       kFitFailed,
       0,
       0,
       0,
       "拟合方程：y = kx + b 拟合失败！",
       "计算方程：y = kx + b"},
      {"an infinite point",
       {1, 2},
       {2, kInf},
       kFitFailed,
       0,
       0,
       0,
       "拟合方程：y = kx + b 拟合失败！",
       "计算方程：y = kx + b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuantFit fit = FitQuantLine(c.x, c.y);
    EXPECT_EQ(fit.state, c.state);
    EXPECT_NEAR(fit.k, c.k, 1e-6f * (1 + std::abs(c.k)));
    EXPECT_NEAR(fit.b, c.b, 1e-6f * (1 + std::abs(c.k)));
    EXPECT_NEAR(fit.r2, c.r2, 1e-6f);
    EXPECT_EQ(FitText(fit), QString::fromUtf8(c.fitText));
    EXPECT_EQ(FittedCalcText(fit), QString::fromUtf8(c.calcText));
  }
}

// R² is the least-squares one, 1 - Σ(y - ŷ)² / Σ(y - ȳ)², whatever the
// orthogonal line does; where the points define no line the text says so.
TEST(QuantFitTest, RSquaredJudgesTheLineAsAPredictorOfY) {
  struct Case {
    const char* name;
    std::vector<float> x;
    std::vector<float> y;
    float r2;
    bool usable;
    const char* fitText;
  };
  const Case cases[] = {
      {"a line", {1, 2, 3}, {2, 4, 6}, 1, true, "拟合方程：y = 2x + 0 拟合成功！R2 = 1.00"},
      // The orthogonal line y = x leaves vertical residuals as large as the
      // spread itself; the least-squares line explains a quarter.
      {"three scattered points",
       {1, 2, 3},
       {1, 3, 2},
       0.25f,
       false,
       "拟合方程：y = 1x + 0 拟合失败：数据点不能确定一条直线！R2 = 0.25"},
      // One wild point turns the orthogonal line nearly vertical.
      {"an outlier",
       {1, 2, 3, 4},
       {100, 210, 290, 5},
       0.0449772f,
       false,
       "拟合方程：y = -455.746094x + 1290.615234 拟合失败：数据点不能确定一条直线！R2 = 0.04"},
      {"a zigzag",
       {0, 1, 2, 3},
       {0, 3, 0, 3},
       0.2f,
       false,
       "拟合方程：y = 1.868517x -1.302776 拟合失败：数据点不能确定一条直线！R2 = 0.20"},
      {"the corners of a box",
       {0, 0, 4, 4},
       {1, -1, 1, -1},
       0,
       false,
       "拟合方程：y = 0x + 0 拟合失败：数据点不能确定一条直线！R2 = 0.00"},
      // (0,0), (1,3), (2,1): orthogonal slope 3 and intercept -5/3.
      {"steep through a cloud",
       {0, 1, 2},
       {0, 3, 1},
       9.0f / 84.0f,
       false,
       "拟合方程：y = 3x -1.666667 拟合失败：数据点不能确定一条直线！R2 = 0.11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuantFit fit = FitQuantLine(c.x, c.y);
    EXPECT_EQ(fit.state, kFitFitted);
    EXPECT_NEAR(fit.r2, c.r2, 1e-6f);
    EXPECT_EQ(fit.Usable(), c.usable);
    EXPECT_EQ(FitText(fit), QString::fromUtf8(c.fitText));
  }
}

TEST(QuantFitTest, PointsOfOneXAreAVerticalLine) {
  // Whatever rounding does to the mean of x, the line stays vertical.
  for (float x : {0.1f, 0.7f, 3.3f, 123.456f}) {
    const QuantFit fit = FitQuantLine({x, x, x, x, x, x, x}, {1, 2, 3, 4, 5, 6, 7});
    SCOPED_TRACE(x);
    EXPECT_TRUE(fit.Vertical());
    EXPECT_EQ(fit.firstX, x);
    EXPECT_EQ(fit.k, 0.0f);
  }
}

TEST(QuantFitTest, NumbersLoseTrailingZeros) {
  const std::pair<float, const char*> cases[] = {
      {2.5f, "2.5"},   {3.0f, "3"},         {-0.25f, "-0.25"},
      {0.0f, "0"},     {-0.0f, "0"},        {-1e-9f, "0"},
      {100.0f, "100"}, {1e-6f, "0.000001"}, {1234567.0f, "1234567"},
      {0.1f, "0.1"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TrimmedNumber(value), text) << value;
  // An intercept that shows as 0 is added, whatever its sign bit.
  EXPECT_EQ(LineTerms(2.0f, -1e-9f), QStringLiteral("2x + 0"));
  EXPECT_EQ(LoadedCalcText(1.5f, -2.0f), QStringLiteral("计算方程：y = 1.5x -2"));
}

TEST(QuantFitTest, CalculatorTurnsXIntoYAndBack) {
  EXPECT_FLOAT_EQ(CalcY(3.0f, 2.0f, 1.0f), 7.0f);
  EXPECT_FLOAT_EQ(CalcX(7.0f, 2.0f, 1.0f).value(), 3.0f);
  EXPECT_FLOAT_EQ(CalcY(4.0f, 0.0f, 1.5f), 1.5f);
  // A line of slope 0 gives no x.
  EXPECT_FALSE(CalcX(7.0f, 0.0f, 1.0f).has_value());
}

TEST(QuantFitTest, FloatFieldsReadBeyondTheirRangeAsInfinity) {
  EXPECT_EQ(LeadingFloat(QStringLiteral("2.5 mg")), 2.5f);
  EXPECT_EQ(LeadingFloat(QStringLiteral("abc")), 0.0f);
  EXPECT_EQ(LeadingFloat(QStringLiteral("1e39")), kInf);
  EXPECT_EQ(LeadingFloat(QStringLiteral("-1e39")), -kInf);
}

TEST(QuantFitTest, PlotBoundsWidenThePointsByAMargin) {
  const QSize size(200, 100);
  const FitPlotScale scale = FitPlotBounds({0, 20}, {10, 10}, size);
  EXPECT_DOUBLE_EQ(scale.xmin, -1.0);
  EXPECT_DOUBLE_EQ(scale.xmax, 21.0);
  // No spread in y: 5 either side.
  EXPECT_DOUBLE_EQ(scale.ymin, 5.0);
  EXPECT_DOUBLE_EQ(scale.ymax, 15.0);
  EXPECT_DOUBLE_EQ(scale.sx, 200.0 / 22.0);
  EXPECT_DOUBLE_EQ(scale.sy, 10.0);
  EXPECT_EQ(scale.PointAt(0, 10), QPoint(9, 50));
  EXPECT_EQ(scale.PointAt(20, 10), QPoint(190, 50));
  EXPECT_EQ(scale.PointAt(20, 14), QPoint(190, 10));  // up is up

  const FitPlotScale none = FitPlotBounds({}, {}, size);
  EXPECT_EQ(none.xmin, 0.0);
  EXPECT_EQ(none.ymax, 0.0);
  EXPECT_EQ(none.sx, 0.0);
  // A point that is not finite takes no part in the bounds.
  const FitPlotScale skip = FitPlotBounds({0, kNaN, 20}, {10, 1e9f, 10}, size);
  EXPECT_DOUBLE_EQ(skip.ymax, 15.0);
}

TEST(QuantFitTest, PlotLineCrossesThePlotAndIsCutToIt) {
  const QSize size(200, 100);
  const std::vector<float> x = {0, 10}, y = {0, 10};
  const FitPlotScale scale = FitPlotBounds(x, y, size);
  const QuantFit diagonal = FitQuantLine(x, y);
  const auto line = FitPlotLine(scale, diagonal);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->p1(), QPointF(0, 100));
  EXPECT_EQ(line->p2(), QPointF(200, 0));

  // A steep line leaves through the top and bottom, not the sides.
  QuantFit steep = diagonal;
  steep.k = 4.0f;
  steep.b = -15.0f;
  const auto cut = FitPlotLine(scale, steep);
  ASSERT_TRUE(cut.has_value());
  for (QPointF end : {cut->p1(), cut->p2()}) {
    EXPECT_GE(end.y(), -1e-9);
    EXPECT_LE(end.y(), 100 + 1e-9);
    EXPECT_GT(end.x(), 0.0);
  }

  const QuantFit vertical = FitQuantLine({2, 2}, {1, 5});
  const FitPlotScale vscale = FitPlotBounds({2, 2}, {1, 5}, size);
  EXPECT_EQ(FitPlotLine(vscale, vertical), QLineF(100, 0, 100, 100));

  const QuantFit flat = FitQuantLine({1, 3}, {2, 2});
  const FitPlotScale fscale = FitPlotBounds({1, 3}, {2, 2}, size);
  EXPECT_EQ(FitPlotLine(fscale, flat), QLineF(0, 50, 200, 50));
  // Slope 0 through points of several y: the line y = b, below the middle
  // of bounds -0.15 to 3.15 (b = 1), not at it.
  const std::vector<float> ox = {0, 0, 0, 4, 4, 4}, oy = {0, 0, 3, 0, 0, 3};
  const QuantFit level = FitQuantLine(ox, oy);
  ASSERT_EQ(level.k, 0.0f);
  const auto atB = FitPlotLine(FitPlotBounds(ox, oy, size), level);
  ASSERT_TRUE(atB.has_value());
  EXPECT_EQ(atB->p1().x(), 0.0);
  EXPECT_EQ(atB->p2().x(), 200.0);
  EXPECT_NEAR(atB->p1().y(), 100 - 1.15 / 3.3 * 100, 1e-6);
  EXPECT_NEAR(atB->p2().y(), 100 - 1.15 / 3.3 * 100, 1e-6);

  QuantFit unfitted = diagonal;
  unfitted.state = kFitNotFitted;
  EXPECT_FALSE(FitPlotLine(scale, unfitted).has_value());
  // A line far above every point misses the plot.
  QuantFit above = diagonal;
  above.k = 0.0f;
  above.b = 1000.0f;
  EXPECT_FALSE(FitPlotLine(scale, above).has_value());
  // A vertical line left or right of every point misses it too.
  for (float x : {-5.0f, 50.0f}) {
    QuantFit aside = vertical;
    aside.firstX = x;
    EXPECT_FALSE(FitPlotLine(scale, aside).has_value()) << x;
  }
}

// Lines that cross a side of the plot start or end on it; the plot spans
// -0.5 to 10.5 both ways on 200 x 100 pixels.
TEST(QuantFitTest, PlotLineThroughASideStartsOrEndsOnIt) {
  const QSize size(200, 100);
  const std::vector<float> x = {0, 10}, y = {0, 10};
  const FitPlotScale scale = FitPlotBounds(x, y, size);
  const auto px = [](double v) { return (v + 0.5) * 200 / 11; };
  const auto row = [](double v) { return 100 - (v + 0.5) * 100 / 11; };
  struct Case {
    const char* name;
    float k, b;
    QPointF p1, p2;
  };
  const Case cases[] = {
      // In through the left side, out through the right.
      {"shallow", 0.5f, 2.0f, {0, row(1.75)}, {200, row(7.25)}},
      // In through the left side, out through the top at x = 5.5.
      {"left to top", 1.0f, 5.0f, {0, row(4.5)}, {px(5.5), 0}},
      // In through the bottom at x = 4.5, out through the right side.
      {"bottom to right", 1.0f, -5.0f, {px(4.5), 100}, {200, row(5.5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuantFit fit = FitQuantLine(x, y);
    fit.k = c.k;
    fit.b = c.b;
    const auto line = FitPlotLine(scale, fit);
    ASSERT_TRUE(line.has_value());
    EXPECT_NEAR(line->p1().x(), c.p1.x(), 1e-9);
    EXPECT_NEAR(line->p1().y(), c.p1.y(), 1e-9);
    EXPECT_NEAR(line->p2().x(), c.p2.x(), 1e-9);
    EXPECT_NEAR(line->p2().y(), c.p2.y(), 1e-9);
  }
}

}  // namespace
