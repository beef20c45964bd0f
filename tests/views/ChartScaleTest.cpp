#include "ChartScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A 1600 x 900 view without its 15 px scroll bars.
constexpr int kDrawWidth = 1585;
constexpr int kDrawHeight = 885;
}  // namespace

TEST(ChartScale, NewChartHasTheDefaultDerivedScales) {
  const ChartScales scales;
  const ChartGeometry g(scales, kDrawWidth, kDrawHeight, 42, 42, 0);
  EXPECT_DOUBLE_EQ(g.PixelsPerSample(), 100.0 / 300.0 / 5.0);
  EXPECT_DOUBLE_EQ(g.PixelsPerMv(), 5.0);
  EXPECT_DOUBLE_EQ(g.PixelsPerDegree(), (885 - 100) / 14.0 / 100.0);
  EXPECT_EQ(g.ZeroLine(), kDrawHeight / 2);
  EXPECT_EQ(g.TimeOrigin(), kChartLeftMargin);
  EXPECT_EQ(g.PlotRight(), kDrawWidth - 50);
  EXPECT_EQ(g.PlotBottom(), kDrawHeight - 50);
  // The temperature labels run from -200 ℃ at the bottom to 1200 ℃ at the top.
  EXPECT_EQ(g.TemperatureLabelY(0), g.PlotBottom());
  EXPECT_EQ(g.TemperatureLabelY(kTemperatureIntervals), g.PlotTop());
  EXPECT_EQ(g.TemperatureY(-200.0), g.PlotBottom());
  EXPECT_EQ(g.TemperatureY(1200.0), g.PlotTop());
}

TEST(ChartScale, ScrollPositionsMoveZeroLineAndTimeOriginByWholeGridSteps) {
  const ChartScales scales;
  const ChartGeometry g(scales, kDrawWidth, kDrawHeight, 45, 42, 7);
  EXPECT_EQ(g.ZeroLine(), kDrawHeight / 2 - 3 * 50);
  EXPECT_EQ(g.TimeOrigin(), 70 - 7 * 100);
  // 7 grid steps of 300 s at 5 samples per second lie left of the axis.
  EXPECT_EQ(g.FirstVisibleSample(), 7 * 300 * 5);
  const auto visible = g.VisibleSamples(1'000'000);
  EXPECT_EQ(visible.first, 7 * 300 * 5 - 1);
  EXPECT_EQ(visible.last, (kDrawWidth - 50 - g.TimeOrigin()) * 15 + 1);
  EXPECT_EQ(g.VisibleSamples(100).Count(), 0);
}

struct ExtentCase {
  const char* name;
  float signalStep, timeStep, signalRange, timeRange;
  int drawWidth, drawHeight;
  ScrollExtent vertical, horizontal;
};

TEST(ChartScale, ScrollExtentsPagesAndMaximaFollowTheScales) {
  const std::vector<ExtentCase> cases = {
      // 500 / 10 × 2 − 785 / 50 = 85; 36000 / 300 − 1465 / 100 = 106.
      {"defaults", 10, 300, 500, 36000, kDrawWidth, kDrawHeight, {85, 5, 90}, {106, 5, 111}},
      // Pages of extent / 100 once that reaches 5; maximum extent × 1.01.
      {"fine steps", 1, 1, 500, 36000, kDrawWidth, kDrawHeight, {985, 9, 994}, {35986, 359, 36345}},
      {"non-integer extent truncated",
       3.3f,
       300,
       500,
       36000,
       kDrawWidth,
       kDrawHeight,
       {288, 5, 293},
       {106, 5, 111}},
      {"longer time range",
       10,
       30,
       500,
       36000,
       kDrawWidth,
       kDrawHeight,
       {85, 5, 90},
       {1186, 11, 1197}},
      {"small window", 10, 300, 500, 36000, 385, 285, {97, 5, 102}, {118, 5, 123}},
      // More fits the window than the range holds: no extent rather than a
      // negative one.
      {"everything visible", 100, 3600, 500, 36000, kDrawWidth, kDrawHeight, {0, 5, 5}, {0, 5, 5}},
  };
  for (const ExtentCase& c : cases) {
    ChartScales s;
    s.signalStep = c.signalStep;
    s.timeStep = c.timeStep;
    s.signalRange = c.signalRange;
    s.timeRange = c.timeRange;
    const ScrollExtent v = ExtentOf(VerticalSteps(s.Signal(), c.drawHeight));
    const ScrollExtent h = ExtentOf(HorizontalSteps(s.Time(), c.drawWidth));
    EXPECT_EQ(v, c.vertical) << c.name << ": vertical " << v.steps << "/" << v.page << "/"
                             << v.maximum;
    EXPECT_EQ(h, c.horizontal) << c.name << ": horizontal " << h.steps << "/" << h.page << "/"
                               << h.maximum;
    EXPECT_EQ(v.Span(), v.steps) << c.name;
  }
}

TEST(ChartScale, RescaledPositionKeepsTheRelativePlace) {
  const ScrollExtent small = ExtentOf(85);
  const ScrollExtent large = ExtentOf(985);
  EXPECT_EQ(RescaledPosition(42, small, large, 0), 487);  // 42 / 85 × 985 = 486.7
  EXPECT_EQ(RescaledPosition(0, small, large, 0), 0);
  EXPECT_EQ(RescaledPosition(85, small, large, 0), 985);
  EXPECT_EQ(RescaledPosition(487, large, small, 0), 42);
  // From a bar without room there is no relative place to keep.
  EXPECT_EQ(RescaledPosition(0, ExtentOf(0), large, 492), 492);
  EXPECT_EQ(RescaledPosition(3, small, ExtentOf(0), 0), 0);
}

// The column walk of dense curves jumps from column to column; it must land
// exactly where the rounding of each sample's x changes column.
TEST(ChartScale, ColumnBoundariesFollowTheRoundingOfEverySample) {
  for (float step : {1.0f, 7.0f, 300.0f, 1234.5f, 3600.0f}) {
    for (int position : {0, 3, 50}) {
      SCOPED_TRACE(testing::Message() << step << " s per step, position " << position);
      ChartScales s;
      s.timeStep = step;
      const ChartGeometry g(s, kDrawWidth, kDrawHeight, 42, 42, position);
      const std::int64_t first = g.FirstVisibleSample();
      const std::int64_t limit = first + 20000;
      for (std::int64_t i = first; i < limit;) {
        const int x = g.XOfSample(i);
        const std::int64_t next = g.FirstSampleRightOf(x, i, limit);
        ASSERT_GT(next, i);
        for (std::int64_t j = i; j < next; ++j) ASSERT_EQ(g.XOfSample(j), x) << j;
        if (next < limit) ASSERT_GT(g.XOfSample(next), x) << next;
        i = next;
      }
    }
  }
}

struct RegionCase {
  int x, y;
  std::vector<ValueMode> modes;
};

TEST(ChartScale, AxisRegionsGiveTheDialogModesInOrder) {
  const std::vector<RegionCase> cases = {
      {30, 400, {ValueMode::SignalStep}},   // left of the signal axis
      {69, 51, {ValueMode::SignalStep}},    // just inside its corner
      {70, 400, {}},                        // on the axis itself
      {30, 40, {ValueMode::SignalRange}},   // the signal axis caption
      {20, 40, {}},                         // left of the caption box
      {500, 870, {ValueMode::TimeStep}},    // below the time axis
      {1519, 836, {ValueMode::TimeStep}},   // 15 px short of the plot's right edge
      {1520, 870, {}},                      // between the two bands
      {1521, 870, {ValueMode::TimeRange}},  // the time axis caption, bottom right
      {1560, 850, {}},                      // right of the time labels, above the caption
      {800, 400, {}},                       // inside the plot
  };
  for (const RegionCase& c : cases) {
    EXPECT_EQ(AxisDialogModesAt(c.x, c.y, kDrawWidth, kDrawHeight), c.modes)
        << "(" << c.x << ", " << c.y << ")";
  }
  // In a drawing area too low for the plot the time axis band reaches the
  // caption box: both dialogs open, time step first.
  EXPECT_EQ(AxisDialogModesAt(100, 40, 800, 80),
            (std::vector<ValueMode>{ValueMode::TimeStep, ValueMode::SignalRange}));
}

TEST(ChartScale, HugeValuesStayFarOutsideTheWindowInsteadOfOverflowing) {
  ChartScales s;
  s.signalStep = 0.01f;
  const ChartGeometry g(s, kDrawWidth, kDrawHeight, 0, 0, 0);
  EXPECT_EQ(g.SignalY(2.0e9), -kFarPixel);
  EXPECT_EQ(g.SignalY(-2.0e9), kFarPixel);
  EXPECT_EQ(g.XOfSample(std::int64_t{1} << 40), kFarPixel);
}
