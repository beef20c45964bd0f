#pragma once
// The arithmetic of the charts, apart from any widget: the grid scales, the
// scroll extents, and the mapping between points, values and pixels. Pixels
// are those of the drawing area (the view without its scroll bars), origin at
// the top left, y downwards. Along the horizontal axis a chart places points:
// samples on the time axis of the live and opened-file charts.

#include <cstdint>
#include <vector>

#include "InstrumentFigures.h"
#include "ValueMode.h"

inline constexpr int kChartMargin = 50;      // px, top, right and bottom of the plot
inline constexpr int kChartLeftMargin = 70;  // px, room for the signal axis labels
inline constexpr int kScrollBarThickness = 15;
inline constexpr int kMinScrollPage = 5;
inline constexpr int kScrollPageDivisor = 100;  // page = extent / 100
// Scroll extents are held below this so that positions times grid sizes stay
// well inside int; no usable range comes near it.
inline constexpr int kMaxScrollSteps = 10'000'000;

// The fixed temperature axis: from the charts' lowest temperature (-200 ℃) to
// the furnace's top (1200 ℃) in 14 intervals of 100 ℃.
inline constexpr int kTemperatureAxisMin = kChartLowestTemperature;
inline constexpr int kTemperatureAxisStep = 100;
inline constexpr int kTemperatureIntervals = 14;
static_assert(kTemperatureAxisMin + kTemperatureIntervals * kTemperatureAxisStep ==
              kFurnaceMaxTemperature);

// One axis's scale, which zooming and the value dialog change.
struct AxisScale {
  float step;         // axis units (mV, s) per grid step
  std::int32_t grid;  // px per grid step
  float range;        // axis units over which the scroll bar moves; half-range on the signal axis
};
inline constexpr AxisScale kDefaultSignalScale{10.0f, 50, 500.0f};
inline constexpr AxisScale kDefaultTimeScale{300.0f, 100, 36000.0f};

// Both scales of a chart of signal against time.
struct ChartScales {
  float signalStep = kDefaultSignalScale.step;         // mV per signal grid step
  float timeStep = kDefaultTimeScale.step;             // s per time grid step
  std::int32_t signalGrid = kDefaultSignalScale.grid;  // px per signal grid step
  std::int32_t timeGrid = kDefaultTimeScale.grid;      // px per time grid step
  float signalRange =
      kDefaultSignalScale.range;              // mV, half-range over which the vertical bar moves
  float timeRange = kDefaultTimeScale.range;  // s over which the horizontal bar moves

  AxisScale Signal() const { return {signalStep, signalGrid, signalRange}; }
  AxisScale Time() const { return {timeStep, timeGrid, timeRange}; }
};

// The time axis places samples: pixels per sample and samples per pixel.
double PixelsPerSampleOf(const AxisScale& time);
double SamplesPerPixelOf(const AxisScale& time);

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
// Grid steps of signal beyond those that fit the drawing height (the signal
// range reaches both ways from zero).
int VerticalSteps(const AxisScale& signal, int drawHeight);
// Grid steps of the horizontal axis beyond those that fit the drawing width.
int HorizontalSteps(const AxisScale& x, int drawWidth);
// Keeps a bar at the same relative place when its extent changes. An old
// extent without room gives `fallback`.
int RescaledPosition(int oldPosition, const ScrollExtent& oldExtent, const ScrollExtent& newExtent,
                     int fallback);

// Where the plot lies and how both axes map, for given scales, drawing size
// and scroll positions. `signalMiddle` is the vertical position that puts
// the signal zero line in the middle of the plot; the horizontal position 0
// puts the first point on the signal axis.
class PlotFrame {
 public:
  struct XMapping {
    std::int32_t grid;  // px per grid step
    double pixelsPerPoint;
    double pointsPerPixel;  // given too, so that a pixel maps back exactly
  };
  PlotFrame(const AxisScale& signal, const XMapping& x, int drawWidth, int drawHeight,
            int signalPosition, int signalMiddle, int xPosition);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int PlotLeft() const { return kChartLeftMargin; }
  int PlotRight() const { return m_width - kChartMargin; }
  int PlotTop() const { return kChartMargin; }
  int PlotBottom() const { return m_height - kChartMargin; }
  bool HasPlot() const { return PlotRight() > PlotLeft() && PlotBottom() > PlotTop(); }
  bool InsidePlotHorizontally(int x) const { return x > PlotLeft() && x < PlotRight(); }

  int SignalGrid() const { return m_signalGrid; }
  int XGrid() const { return m_xGrid; }
  int ZeroLine() const { return m_zeroLine; }  // y of signal zero
  int XOrigin() const { return m_xOrigin; }    // x of point 0
  double PixelsPerMv() const { return m_pixelsPerMv; }
  double PixelsPerPoint() const { return m_pixelsPerPoint; }
  double PointsPerPixel() const { return m_pointsPerPixel; }

  // x of a point, rounded to the nearest pixel.
  int XOf(double point) const;
  // The point a pixel offset from the origin shows (not rounded).
  double PointAtOffset(std::int64_t offset) const {
    return static_cast<double>(offset) * m_pointsPerPixel;
  }
  // y of a signal value in chart units (mV, or a concentration).
  int SignalY(double value) const;

 private:
  int m_width;
  int m_height;
  int m_signalGrid;
  int m_xGrid;
  int m_zeroLine;
  int m_xOrigin;
  double m_pixelsPerMv;
  double m_pixelsPerPoint;
  double m_pointsPerPixel;
};

// The frame of a chart of signal against time, with the temperature axis on
// the right: points are samples, five a second.
class ChartGeometry : public PlotFrame {
 public:
  ChartGeometry(const ChartScales& scales, int drawWidth, int drawHeight, int signalPosition,
                int signalMiddle, int timePosition);

  int TimeOrigin() const { return XOrigin(); }  // x of time zero
  double PixelsPerSample() const { return PixelsPerPoint(); }
  double PixelsPerDegree() const { return m_pixelsPerDegree; }

  // x of sample i, rounded to the nearest pixel.
  int XOfSample(std::int64_t i) const { return XOf(static_cast<double>(i)); }
  // The sample whose time a pixel offset from the time origin shows
  // (truncated), and the number of samples a pixel distance spans.
  std::int64_t SampleAtOffset(std::int64_t offset) const;
  std::int64_t SampleAtX(int x) const { return SampleAtOffset(std::int64_t{x} - TimeOrigin()); }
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
  // The first sample after `from` that lies right of pixel column x, or
  // `limit` when none before it does. Samples lie in order of x, so those
  // from `from` up to the result share column x when `from` lies in it.
  std::int64_t FirstSampleRightOf(int x, std::int64_t from, std::int64_t limit) const;

 private:
  double m_pixelsPerDegree;
};

// The value dialog modes that a left click at (x, y) of a drawing area asks
// for, in the order in which their dialogs open: signal step (left of the
// signal axis), time step (below the time axis), signal range (the signal
// axis caption), time range (the time axis caption, bottom right).
inline constexpr int kCaptionTop = 15;  // px, top of the signal axis caption box
std::vector<ValueMode> AxisDialogModesAt(int x, int y, int drawWidth, int drawHeight);

// Pixels far outside any window; values are clamped to this so that huge
// readings cannot overflow the integer drawing coordinates.
inline constexpr int kFarPixel = 1 << 22;
int ClampToPixel(double v);
