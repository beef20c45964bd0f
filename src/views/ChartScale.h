#pragma once
// The arithmetic of the live chart, apart from any widget: the grid scales,
// the scroll extents, and the mapping between samples, values and pixels.
// Pixels are those of the drawing area (the view without its scroll bars),
// origin at the top left, y downwards.

#include <cstdint>
#include <vector>

inline constexpr int kChartMargin = 50;      // px, top, right and bottom of the plot
inline constexpr int kChartLeftMargin = 70;  // px, room for the signal axis labels
inline constexpr int kScrollBarThickness = 15;
inline constexpr int kSamplesPerSecond = 5;  // one sample per 200 ms
inline constexpr int kMinScrollPage = 5;
inline constexpr int kScrollPageDivisor = 100;  // page = extent / 100
// Scroll extents are held below this so that positions times grid sizes stay
// well inside int; no usable range comes near it.
inline constexpr int kMaxScrollSteps = 10'000'000;

// The fixed temperature axis: -200 to 1200 ℃ in 14 intervals of 100 ℃.
inline constexpr int kTemperatureAxisMin = -200;
inline constexpr int kTemperatureAxisStep = 100;
inline constexpr int kTemperatureIntervals = 14;

// The scales that zooming and the value dialog change.
struct ChartScales {
  float signalStep = 10.0f;      // mV per signal grid step
  float timeStep = 300.0f;       // s per time grid step
  std::int32_t signalGrid = 50;  // px per signal grid step
  std::int32_t timeGrid = 100;   // px per time grid step
  float signalRange = 500.0f;    // mV, half-range over which the vertical bar moves
  float timeRange = 36000.0f;    // s over which the horizontal bar moves
};

// A scroll bar's extent: `steps` grid steps beyond those visible. Positions
// run from 0 to Span().
struct ScrollExtent {
  int steps = 0;
  int page = kMinScrollPage;
  int maximum = kMinScrollPage;
  int Span() const { return maximum - page; }
  bool operator==(const ScrollExtent&) const = default;
};

// Page and maximum for an extent of `steps` (negative extents count as 0).
ScrollExtent ExtentOf(int steps);
// Grid steps of signal beyond those that fit the drawing height.
int VerticalSteps(const ChartScales& scales, int drawHeight);
// Grid steps of time beyond those that fit the drawing width.
int HorizontalSteps(const ChartScales& scales, int drawWidth);
// Keeps a bar at the same relative place when its extent changes. An old
// extent without room gives `fallback`.
int RescaledPosition(int oldPosition, const ScrollExtent& oldExtent, const ScrollExtent& newExtent,
                     int fallback);

// Where things are on the chart for given scales, drawing size and scroll
// positions. `signalMiddle` is the vertical position that puts the signal
// zero line in the middle of the plot.
class ChartGeometry {
 public:
  ChartGeometry(const ChartScales& scales, int drawWidth, int drawHeight, int signalPosition,
                int signalMiddle, int timePosition);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int PlotLeft() const { return kChartLeftMargin; }
  int PlotRight() const { return m_width - kChartMargin; }
  int PlotTop() const { return kChartMargin; }
  int PlotBottom() const { return m_height - kChartMargin; }
  bool HasPlot() const { return PlotRight() > PlotLeft() && PlotBottom() > PlotTop(); }
  bool InsidePlotHorizontally(int x) const { return x > PlotLeft() && x < PlotRight(); }

  int ZeroLine() const { return m_zeroLine; }      // y of signal zero
  int TimeOrigin() const { return m_timeOrigin; }  // x of time zero
  double PixelsPerSample() const { return m_pixelsPerSample; }
  double PixelsPerMv() const { return m_pixelsPerMv; }
  double PixelsPerDegree() const { return m_pixelsPerDegree; }

  // x of sample i, rounded to the nearest pixel.
  int XOfSample(std::int64_t i) const;
  // The sample whose time a pixel offset from the time origin shows
  // (truncated), and the number of samples a pixel distance spans.
  std::int64_t SampleAtOffset(std::int64_t offset) const;
  std::int64_t SampleAtX(int x) const { return SampleAtOffset(std::int64_t{x} - m_timeOrigin); }
  // y of a signal value in chart units (mV, or a concentration).
  int SignalY(double value) const;
  // y of a temperature on the right axis.
  int TemperatureY(double celsius) const;
  // y of the k-th temperature label (k = 0 at the bottom, 14 at the top).
  int TemperatureLabelY(int k) const;
  // The first sample at or right of the signal axis.
  std::int64_t FirstVisibleSample() const;
  // The samples of a series of `count` that reach into the plot, widened by
  // one on each side so that curves run to the edges. Empty when first > last.
  struct SampleRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int64_t Count() const { return last >= first ? last - first + 1 : 0; }
  };
  SampleRange VisibleSamples(std::int64_t count) const;

 private:
  int m_width;
  int m_height;
  int m_zeroLine;
  int m_timeOrigin;
  double m_pixelsPerSample;
  double m_samplesPerPixel;
  double m_pixelsPerMv;
  double m_pixelsPerDegree;
};

// The value dialog modes that a left click on an axis region asks for, and
// the regions' bounds.
inline constexpr int kSignalStepDialog = 2;
inline constexpr int kTimeStepDialog = 3;
inline constexpr int kSignalRangeDialog = 4;
inline constexpr int kTimeRangeDialog = 5;
inline constexpr int kCaptionTop = 15;  // px, top of the signal axis caption box
// The dialog modes for a click at (x, y) of a drawing area, in the order in
// which their dialogs open: signal step (left of the signal axis), time step
// (below the time axis), signal range (the signal axis caption), time range
// (the time axis caption, bottom right).
std::vector<int> AxisDialogModesAt(int x, int y, int drawWidth, int drawHeight);

// Pixels far outside any window; values are clamped to this so that huge
// readings cannot overflow the integer drawing coordinates.
inline constexpr int kFarPixel = 1 << 22;
int ClampToPixel(double v);
