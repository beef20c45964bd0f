/*
 * Works out how far a chart can scroll and where its points, values and temperatures land in
 * pixels. VerticalSteps and HorizontalSteps give the step counts that ExtentOf turns into a bar's
 * page and maximum, and RescaledPosition carries a position from one extent to another. The scroll
 * positions then enter the PlotFrame constructor, which fixes the origins and ratios that the
 * mapping methods read; ChartGeometry adds samples and temperatures. Pixel results go through
 * ClampToPixel, so they are rounded and bounded in one way.
 */
#include "ChartScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncates an extent computed in float (the scales are float fields) and
// keeps it within the bar's usable range; nonsense scales give no extent.
int TruncatedSteps(float steps) {
  // Both tests must precede the cast: converting NaN, infinity or a float too large for int is
  // undefined.
  if (!std::isfinite(steps) || steps <= 0.0f) return 0;
  if (steps >= static_cast<float>(kMaxScrollSteps)) return kMaxScrollSteps;
  return static_cast<int>(steps);
}

}  // namespace

// Span() equals the clamped step count in both branches. 1234 steps give page 12 and maximum 1246;
// 300 steps would give page 3, so the page is raised to 5 and the maximum becomes 305.
ScrollExtent ExtentOf(int steps) {
  steps = std::clamp(steps, 0, kMaxScrollSteps);
  ScrollExtent e;
  e.steps = steps;
  e.page = steps / kScrollPageDivisor;
  if (e.page < kMinScrollPage) {
    e.page = kMinScrollPage;
    e.maximum = steps + kMinScrollPage;
  } else {
    // steps × 1.01, truncated, in integers so that no rounding of 1.01 loses
    // a position.
    e.maximum = steps + steps / kScrollPageDivisor;
  }
  return e;
}

int VerticalSteps(const AxisScale& signal, int drawHeight) {
  if (signal.step <= 0.0f || signal.grid <= 0) return 0;
  // Integer division counts whole grid steps only. With the default scale and a height of 600, 500
  // / 50 = 10 steps fit, and 500 / 10 * 2 - 10 leaves 90 to scroll.
  const int visible = (drawHeight - 2 * kChartMargin) / signal.grid;
  return TruncatedSteps(signal.range / signal.step * 2.0f - static_cast<float>(visible));
}

int HorizontalSteps(const AxisScale& x, int drawWidth) {
  if (x.step <= 0.0f || x.grid <= 0) return 0;
  const int visible = (drawWidth - kChartLeftMargin - kChartMargin) / x.grid;
  return TruncatedSteps(x.range / x.step - static_cast<float>(visible));
}

// Step and grid must be nonzero here and in the inverse below. The default time scale gives 100 /
// 300 / 5, about 0.067 pixels per sample, and 15 samples per pixel the other way.
double PixelsPerSampleOf(const AxisScale& time) {
  return static_cast<double>(time.grid) / time.step / kSamplesPerSecond;
}

double SamplesPerPixelOf(const AxisScale& time) {
  return static_cast<double>(time.step) * kSamplesPerSecond / time.grid;
}

int RescaledPosition(int oldPosition, const ScrollExtent& oldExtent, const ScrollExtent& newExtent,
                     int fallback) {
  // A span of 0 has no relative place to keep. Otherwise position 45 of 90 becomes 100 of 200.
  if (oldExtent.Span() <= 0) return std::clamp(fallback, 0, std::max(0, newExtent.Span()));
  const double relative = static_cast<double>(oldPosition) / oldExtent.Span();
  const auto position = static_cast<int>(std::lround(relative * newExtent.Span()));
  return std::clamp(position, 0, std::max(0, newExtent.Span()));
}

int ClampToPixel(double v) {
  if (!(v > -kFarPixel)) return -kFarPixel;  // also NaN
  if (v > kFarPixel) return kFarPixel;
  return static_cast<int>(std::lround(v));
}

// A higher signal position moves the zero line up: at height 600 and grid 50, two steps above
// signalMiddle put it at 300 - 100 = 200. A horizontal position of 3 with grid 100 puts the origin
// at 70 - 300 = -230, left of the drawing area.
PlotFrame::PlotFrame(const AxisScale& signal, const XMapping& x, int drawWidth, int drawHeight,
                     int signalPosition, int signalMiddle, int xPosition)
    : m_width(drawWidth),
      m_height(drawHeight),
      m_signalGrid(signal.grid),
      m_xGrid(x.grid),
      m_zeroLine(drawHeight / 2 - signal.grid * (signalPosition - signalMiddle)),
      m_xOrigin(kChartLeftMargin - xPosition * x.grid),
      m_pixelsPerMv(static_cast<double>(signal.grid) / signal.step),
      m_pixelsPerPoint(x.pixelsPerPoint),
      m_pointsPerPixel(x.pointsPerPixel) {}

int PlotFrame::XOf(double point) const {
  return ClampToPixel(m_xOrigin + point * m_pixelsPerPoint);
}

int PlotFrame::SignalY(double value) const {
  return ClampToPixel(m_zeroLine - value * m_pixelsPerMv);
}

// The intervals are divided as double, since 500 px / 14 is about 35.7 and whole pixels would let
// the scale drift from the plot's top.
ChartGeometry::ChartGeometry(const ChartScales& scales, int drawWidth, int drawHeight,
                             int signalPosition, int signalMiddle, int timePosition)
    : PlotFrame(
          scales.Signal(),
          {scales.timeGrid, PixelsPerSampleOf(scales.Time()), SamplesPerPixelOf(scales.Time())},
          drawWidth, drawHeight, signalPosition, signalMiddle, timePosition),
      m_pixelsPerDegree((drawHeight - 2 * kChartMargin) / double{kTemperatureIntervals} /
                        kTemperatureAxisStep) {}

// Floor, not a plain cast, keeps points left of the origin negative: -0.5 becomes -1 instead of 0.
std::int64_t ChartGeometry::SampleAtOffset(std::int64_t offset) const {
  return static_cast<std::int64_t>(std::floor(PointAtOffset(offset)));
}

int ChartGeometry::TemperatureY(double celsius) const {
  return ClampToPixel(PlotBottom() - (celsius - kTemperatureAxisMin) * m_pixelsPerDegree);
}

int ChartGeometry::TemperatureLabelY(int k) const {
  const double interval = (Height() - 2 * kChartMargin) / double{kTemperatureIntervals};
  return ClampToPixel(PlotBottom() - k * interval);
}

std::int64_t ChartGeometry::FirstVisibleSample() const {
  const double offset = PointAtOffset(PlotLeft() - TimeOrigin());
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(offset)));
}

// With count 0, last is at most -1 while first is at least 0, so the range is empty.
ChartGeometry::SampleRange ChartGeometry::VisibleSamples(std::int64_t count) const {
  SampleRange r;
  r.first = std::max<std::int64_t>(0, FirstVisibleSample() - 1);
  r.last = std::min(count - 1, SampleAtX(PlotRight()) + 1);
  return r;
}

std::int64_t ChartGeometry::FirstSampleRightOf(int x, std::int64_t from, std::int64_t limit) const {
  // x of sample i rounds TimeOrigin() + i × pixels per sample, so the next
  // column begins about where that reaches x + 0.5; the guess is then moved
  // onto the exact boundary of the rounding that XOfSample does.
  const double guess = std::ceil((x + 0.5 - TimeOrigin()) * PointsPerPixel());
  // Starting at from + 1 keeps the result beyond `from`. At origin 70 and 15 samples per pixel,
  // column 70 gives the guess 8: sample 7 still rounds to 70 and sample 8 to 71, so neither loop
  // moves it.
  std::int64_t i = from + 1;
  // A guess at or past the limit is never cast to an integer.
  if (!(guess < static_cast<double>(limit))) {
    i = limit;
  } else if (guess > static_cast<double>(i)) {
    i = static_cast<std::int64_t>(guess);
  }
  while (i > from + 1 && XOfSample(i - 1) > x) --i;
  while (i < limit && XOfSample(i) <= x) ++i;
  return i;
}

// The areas are tested independently, so a low drawing area can yield two modes: at height 90, a
// click at (100, 45) in a wide area is both time step and signal range. The comparisons are
// strict, so x = 70 belongs to neither step area.
std::vector<ValueMode> AxisDialogModesAt(int x, int y, int drawWidth, int drawHeight) {
  const int right = drawWidth - kChartMargin - kScrollBarThickness;
  std::vector<ValueMode> modes;
  if (x < kChartLeftMargin && y > kChartMargin && y < drawHeight - kChartMargin) {
    modes.push_back(ValueMode::SignalStep);
  }
  if (x > kChartLeftMargin && x < right && y > drawHeight - kChartMargin) {
    modes.push_back(ValueMode::TimeStep);
  }
  if (x > kChartMargin / 2 && x < 4 * kChartMargin && y > kCaptionTop && y < kChartMargin) {
    modes.push_back(ValueMode::SignalRange);
  }
  if (x > right && x < drawWidth && y > drawHeight - kChartMargin / 2 && y < drawHeight) {
    modes.push_back(ValueMode::TimeRange);
  }
  return modes;
}
