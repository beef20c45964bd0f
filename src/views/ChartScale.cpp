#include "ChartScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncates an extent computed in float (the scales are float fields) and
// keeps it within the bar's usable range; nonsense scales give no extent.
int TruncatedSteps(float steps) {
  if (!std::isfinite(steps) || steps <= 0.0f) return 0;
  if (steps >= static_cast<float>(kMaxScrollSteps)) return kMaxScrollSteps;
  return static_cast<int>(steps);
}

}  // namespace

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

int VerticalSteps(const ChartScales& scales, int drawHeight) {
  if (scales.signalStep <= 0.0f || scales.signalGrid <= 0) return 0;
  const int visible = (drawHeight - 2 * kChartMargin) / scales.signalGrid;
  return TruncatedSteps(scales.signalRange / scales.signalStep * 2.0f -
                        static_cast<float>(visible));
}

int HorizontalSteps(const ChartScales& scales, int drawWidth) {
  if (scales.timeStep <= 0.0f || scales.timeGrid <= 0) return 0;
  const int visible = (drawWidth - kChartLeftMargin - kChartMargin) / scales.timeGrid;
  return TruncatedSteps(scales.timeRange / scales.timeStep - static_cast<float>(visible));
}

int RescaledPosition(int oldPosition, const ScrollExtent& oldExtent, const ScrollExtent& newExtent,
                     int fallback) {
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

ChartGeometry::ChartGeometry(const ChartScales& scales, int drawWidth, int drawHeight,
                             int signalPosition, int signalMiddle, int timePosition)
    : m_width(drawWidth),
      m_height(drawHeight),
      m_zeroLine(drawHeight / 2 - scales.signalGrid * (signalPosition - signalMiddle)),
      m_timeOrigin(kChartLeftMargin - timePosition * scales.timeGrid),
      m_pixelsPerSample(static_cast<double>(scales.timeGrid) / scales.timeStep / kSamplesPerSecond),
      m_samplesPerPixel(static_cast<double>(scales.timeStep) * kSamplesPerSecond / scales.timeGrid),
      m_pixelsPerMv(static_cast<double>(scales.signalGrid) / scales.signalStep),
      m_pixelsPerDegree((drawHeight - 2 * kChartMargin) / double{kTemperatureIntervals} /
                        kTemperatureAxisStep) {}

int ChartGeometry::XOfSample(std::int64_t i) const {
  return ClampToPixel(m_timeOrigin + static_cast<double>(i) * m_pixelsPerSample);
}

std::int64_t ChartGeometry::SampleAtOffset(std::int64_t offset) const {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(offset) * m_samplesPerPixel));
}

int ChartGeometry::SignalY(double value) const {
  return ClampToPixel(m_zeroLine - value * m_pixelsPerMv);
}

int ChartGeometry::TemperatureY(double celsius) const {
  return ClampToPixel(PlotBottom() - (celsius - kTemperatureAxisMin) * m_pixelsPerDegree);
}

int ChartGeometry::TemperatureLabelY(int k) const {
  const double interval = (m_height - 2 * kChartMargin) / double{kTemperatureIntervals};
  return ClampToPixel(PlotBottom() - k * interval);
}

std::int64_t ChartGeometry::FirstVisibleSample() const {
  const double offset = static_cast<double>(PlotLeft() - m_timeOrigin) * m_samplesPerPixel;
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(offset)));
}

ChartGeometry::SampleRange ChartGeometry::VisibleSamples(std::int64_t count) const {
  SampleRange r;
  r.first = std::max<std::int64_t>(0, FirstVisibleSample() - 1);
  r.last = std::min(count - 1, SampleAtX(PlotRight()) + 1);
  return r;
}

std::vector<int> AxisDialogModesAt(int x, int y, int drawWidth, int drawHeight) {
  const int right = drawWidth - kChartMargin - kScrollBarThickness;
  std::vector<int> modes;
  if (x < kChartLeftMargin && y > kChartMargin && y < drawHeight - kChartMargin) {
    modes.push_back(kSignalStepDialog);
  }
  if (x > kChartLeftMargin && x < right && y > drawHeight - kChartMargin) {
    modes.push_back(kTimeStepDialog);
  }
  if (x > kChartMargin / 2 && x < 4 * kChartMargin && y > kCaptionTop && y < kChartMargin) {
    modes.push_back(kSignalRangeDialog);
  }
  if (x > right && x < drawWidth && y > drawHeight - kChartMargin / 2 && y < drawHeight) {
    modes.push_back(kTimeRangeDialog);
  }
  return modes;
}
