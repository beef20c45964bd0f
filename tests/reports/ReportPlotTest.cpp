/*
 * Checks report plots by reading pixels back from rendered images, mostly on small plots whose
 * scales can be worked out by hand. The path under test runs from a curve and a plot size to the
 * scales, from the scales to sample points, and from the points to strokes and marks in a bitmap.
 * That bitmap is then copied inside a border, with the cursor line drawn over it. The per-column
 * drawing is held to the every-sample drawing, which serves as the reference.
 */
#include "ReportPlot.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

ReportCurve Curve(std::vector<std::int32_t> v, std::vector<float> t = {}) {
  return ReportCurve{std::move(v), std::move(t)};
}

// A noisy peak on a slow ramp, dense enough for many samples per column.
ReportCurve DensePeak(int n) {
  ReportCurve curve;
  for (int i = 0; i < n; ++i) {
    // The bell is centred on a third of the curve and its width grows with n, so it has the same
    // shape at any length.
    const double peak = 40000.0 * std::exp(-std::pow((i - n / 3.0) / (n / 20.0), 2));
    // Repeatable noise of -1500 to 1500 makes neighbouring samples jump, so one column covers a
    // real span of values. The int product i * 7919 holds up to i = 271181, which bounds n; the
    // longest curve here has 180000 samples.
    curve.voltage.push_back(static_cast<std::int32_t>(peak) + (i * 7919) % 3001 - 1500);
    curve.temperature.push_back(50.0f + static_cast<float>(i) * 400.0f / n +
                                static_cast<float>((i * 31) % 7));
  }
  return curve;
}

TEST(ReportPlot, ScaleRules) {
  struct Case {
    const char* name;
    ReportCurve curve;
    QSize plot;
    // Listed as xs, vs, vmin, ts, tOffset.
    PlotScales want;
  };
  // In the first case 3 samples on 300 px give xs = 100. The signal spans 400, so vs = 200 / 2 /
  // 400 = 0.25; the temperature spans 200, so ts = 0.5 with its minimum 100 as offset. With spans
  // of 30 and 3 on 100 px, half the height would give 1.67 and 16.7, which the cap brings down to
  // 1.0.
  const Case cases[] = {
      {"span halves the height",
       Curve({-100, 300, 100}, {100, 300}),
       {300, 200},
       {100.0, 0.25, -100.0, 0.5, 100.0}},
      {"constant signal at one pixel per µV",
       Curve({7, 7, 7, 7}, {20, 20}),
       {40, 100},
       {10.0, 1.0, 7.0, 1.0, 0.0}},
      {"small spans capped at 1.0",
       Curve({0, 30}, {25.0f, 28.0f}),
       {10, 100},
       {5.0, 1.0, 0.0, 1.0, 0.0}},
      {"a 3 ℃ span is drawn from 0 ℃",
       Curve({0, 1000}, {25.0f, 28.0f}),
       {10, 4},
       {5.0, 0.002, 0.0, 4.0 / 3.0 * 0.5, 0.0}},
      {"no temperatures", Curve({0, 400}), {8, 200}, {4.0, 0.25, 0.0, 1.0, 0.0}},
  };
  for (const Case& c : cases) {
    const PlotScales s = ComputePlotScales(c.curve, c.plot);
    EXPECT_DOUBLE_EQ(s.xs, c.want.xs) << c.name;
    EXPECT_DOUBLE_EQ(s.vs, c.want.vs) << c.name;
    EXPECT_DOUBLE_EQ(s.vmin, c.want.vmin) << c.name;
    EXPECT_DOUBLE_EQ(s.ts, c.want.ts) << c.name;
    EXPECT_DOUBLE_EQ(s.tOffset, c.want.tOffset) << c.name;
  }
  // Sample points: ((int)(i × xs), (int)(h − (v − vmin) × vs)).
  const ReportCurve curve = Curve({-100, 300, 100}, {100, 300, 200});
  const PlotScales s = ComputePlotScales(curve, {300, 200});
  EXPECT_EQ(VoltagePoint(curve, s, 200, 0), QPoint(0, 200));
  EXPECT_EQ(VoltagePoint(curve, s, 200, 1), QPoint(100, 100));
  EXPECT_EQ(VoltagePoint(curve, s, 200, 2), QPoint(200, 150));
  // Temperature goes through its own offset and scale: 200 − (200 − 100) × 0.5 = 150, here the
  // same height as the signal.
  EXPECT_EQ(TemperaturePoint(curve, s, 200, 2), QPoint(200, 150));
}

TEST(ReportPlot, RedSignalBlueTemperatureOnTheBackground) {
  // Signal 0..100 µV at 0.5 px/µV; temperature 25..28 ℃ from 0 ℃ at 1 px/℃.
  const ReportCurve curve = Curve({0, 100, 0, 100}, {25.0f, 26.0f, 27.0f, 28.0f});
  PlotStyle style;
  style.temperature = true;
  const RenderedPlot plot = RenderReportPlot(curve, {40, 100}, style);
  EXPECT_DOUBLE_EQ(plot.xs, 10.0);
  const QImage& image = plot.bitmap;
  // Sample 1 lies at x = 1 × 10 and y = 100 − 100 × 0.5 = 50.
  EXPECT_EQ(image.pixel(10, 50), kRed);
  EXPECT_EQ(image.pixel(2, 90), kRed);  // on the first stroke
  // Without an offset, 25 ℃ lies 25 px above the bottom, at y = 75, and each further degree is one
  // pixel higher.
  EXPECT_EQ(image.pixel(0, 75), kBlue);
  EXPECT_EQ(image.pixel(10, 74), kBlue);
  EXPECT_EQ(image.pixel(30, 72), kBlue);
  EXPECT_EQ(image.pixel(35, 10), kWhite);
  EXPECT_EQ(image.pixel(39, 99), kWhite);  // nothing right of the last sample

  style.temperature = false;
  style.background = QColor(240, 240, 240);
  const QImage signalOnly = RenderReportPlot(curve, {40, 100}, style).bitmap;
  // The pixel that was blue above now shows the background, so the temperature curve is really
  // left out and not just recoloured.
  EXPECT_EQ(signalOnly.pixel(0, 75), qRgb(240, 240, 240));
  EXPECT_EQ(signalOnly.pixel(10, 50), kRed);
}

TEST(ReportPlot, PerColumnPictureIsTheEverySamplePicture) {
  struct Case {
    const char* name;
    ReportCurve curve;
    QSize plot;
  };
  ReportCurve flatTemperature = DensePeak(5000);
  for (float& t : flatTemperature.temperature) t = 25.0f;
  // The sizes cover both directions: 180000 samples on 640 columns put about 281 in each, while
  // 150 samples on 600 columns leave gaps of four columns that strokes must bridge. 7777 on 613
  // does not divide evenly, so column counts vary.
  const Case cases[] = {
      {"ten hours", DensePeak(180'000), {640, 320}},
      {"uneven columns", DensePeak(7777), {613, 211}},
      {"fewer samples than columns", DensePeak(150), {600, 200}},
      {"flat temperature", flatTemperature, {300, 150}},
  };
  for (const Case& c : cases) {
    PlotStyle style;
    style.temperature = true;
    const QImage columns = RenderReportPlot(c.curve, c.plot, style).bitmap;
    style.drawing = CurveDrawing::EverySample;
    const QImage everySample = RenderReportPlot(c.curve, c.plot, style).bitmap;
    int differing = 0;
    int red = 0;
    for (int y = 0; y < columns.height(); ++y) {
      for (int x = 0; x < columns.width(); ++x) {
        // Adding the bool counts the differing pixels, so a failure tells how far the two pictures
        // are apart.
        differing += columns.pixel(x, y) != everySample.pixel(x, y);
        red += everySample.pixel(x, y) == kRed;
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_GT(red, c.plot.width()) << c.name;  // the comparison saw a curve
  }
}

TEST(ReportPlot, ColumnWalkKeepsASpanAndAJoinPerColumn) {
  ColumnWalk walk;
  // Column 0 reaches from 1 to 9, but its join to column 1 starts at (0, 6), the last point added,
  // as a stroke between those two samples would. A column with a single or a repeated point still
  // gets a span of zero length.
  for (QPoint p : {QPoint(0, 5), QPoint(0, 9), QPoint(0, 1), QPoint(0, 6), QPoint(1, 3),
                   QPoint(2, 4), QPoint(2, 4)}) {
    walk.Add(p);
  }
  EXPECT_EQ(
      walk.Finish(),
      (std::vector<QLine>{{0, 1, 0, 9}, {0, 6, 1, 3}, {1, 3, 1, 3}, {1, 3, 2, 4}, {2, 4, 2, 4}}));
}

TEST(ReportPlot, EmptyCurveDrawsNothing) {
  const RenderedPlot plot = RenderReportPlot(ReportCurve{}, {20, 10}, PlotStyle{});
  // With no samples there is no width to share out, so the scale is 0 instead of a division by
  // zero; the bitmap keeps its full size.
  EXPECT_DOUBLE_EQ(plot.xs, 0.0);
  ASSERT_EQ(plot.bitmap.size(), QSize(20, 10));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(plot.bitmap.pixel(x, y), kWhite);
  }
}

TEST(ReportPlot, PresentKeepsTheBorderAndTheCursorSpansTheInside) {
  const ReportCurve curve = Curve({0, 10, 0, 10, 0});
  const QImage bitmap = RenderReportPlot(curve, {50, 30}, PlotStyle{}).bitmap;
  QImage screen(50, 30, QImage::Format_RGB32);
  screen.fill(QColor(0, 128, 0));  // the frame's border
  QPainter painter(&screen);
  PresentPlot(painter, bitmap);
  DrawCursorLine(painter, 25, 30);
  // Painting has to end before the pixels of the image are read.
  painter.end();
  const QRgb border = qRgb(0, 128, 0);
  for (int x = 0; x < 50; ++x) {
    EXPECT_EQ(screen.pixel(x, 0), border);
    EXPECT_EQ(screen.pixel(x, 29), border);
  }
  for (int y = 0; y < 30; ++y) {
    EXPECT_EQ(screen.pixel(0, y), border);
    EXPECT_EQ(screen.pixel(49, y), border);
  }
  EXPECT_EQ(screen.pixel(1, 1), bitmap.pixel(1, 1));
  // The bitmap is not shifted by the border: a pixel keeps its coordinates, and the outermost ones
  // are simply not copied.
  EXPECT_EQ(screen.pixel(48, 28), bitmap.pixel(48, 28));
  for (int y = 1; y < 29; ++y) EXPECT_EQ(screen.pixel(25, y), kBlack) << y;
  EXPECT_EQ(screen.pixel(25, 29), border);
  EXPECT_EQ(screen.pixel(24, 15), bitmap.pixel(24, 15));
}

TEST(ReportPlot, TmMarksDrawALineAndTheirTemperature) {
  ReportCurve curve = Curve(std::vector<std::int32_t>(100, 0), std::vector<float>(100, 250.0f));
  // Only sample 50 differs from 250, so a label taken from a neighbour would read otherwise.
  curve.temperature[50] = 312.4f;
  const std::vector<TmMark> marks{{100, 40}};  // 2 px a sample: sample 50
  PlotStyle style;
  style.marks = &marks;
  const QImage image = RenderReportPlot(curve, {200, 120}, style).bitmap;
  // These heights avoid the label, whose blue text lies over the line from y = 33 on.
  for (int y : {1, 20, 80, 118}) EXPECT_EQ(image.pixel(100, y), kBlack) << y;
  EXPECT_EQ(image.pixel(100, 0), kWhite);
  // The label "312.4" in blue, its top-left at (x − 15, y − 7).
  int blue = 0;
  QRect label;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (image.pixel(x, y) != kBlue) continue;
      ++blue;
      // The union starts from an empty rectangle and grows to the bounds of the blue pixels. No
      // temperature curve is drawn here, so they belong to the label alone.
      label |= QRect(x, y, 1, 1);
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_GE(label.left(), 85);
  EXPECT_GE(label.top(), 33);
  EXPECT_LT(label.bottom(), 33 + 30);

  // A click draws the same into the bitmap as a mark rendered from the list.
  style.marks = nullptr;
  QImage clicked = RenderReportPlot(curve, {200, 120}, style).bitmap;
  QPainter painter(&clicked);
  // 2.0 is the scale the render derived itself, 200 px / 100 samples; another value would look up
  // another sample.
  DrawTmMark(painter, curve, 2.0, 120, marks[0]);
  painter.end();
  EXPECT_EQ(clicked, image);
}

}  // namespace
