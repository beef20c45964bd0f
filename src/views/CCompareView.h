#pragma once
// The chart of the comparison page: the compare document's curves, voltage
// against temperature, each in its own colour, with a legend at the top
// right and the Tm marks of the curves. The chart base supplies the grid,
// scrolling, zooming and the two range markers; the horizontal axis is
// temperature (TemperatureAxis) from -200 ℃ at the chart origin.
//
// The mouse: in peak-cut or delete mode two clicks place the range markers
// (temperatures into m_selLow, m_selHigh); in Tm mode a click marks a Tm of
// the curve chosen in the legend; in read-out mode the voltage and
// temperature under the pointer are shown. A right click ends every mode
// and, on a legend row, opens the curve's menu. There is no zoom box and no
// axis dialog on this chart.
//
// Main thread only. The view reads and writes its document, which the
// application owns and which outlives the view.

#include <QColor>
#include <QLine>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

#include "ChartBase.h"
#include "CurvePainter.h"
#include "TemperatureAxis.h"

class CCompareDoc;
struct CurveStrokes;
class QAction;
class QMenu;

// A segment between two curve points, clipped to the plot rectangle (its
// edges belong to it); none when no part of it lies inside or an end is
// not a number.
std::optional<QLineF> ClipToPlot(QPointF a, QPointF b, const QRectF& plot);
// The plot rectangle that curves are clipped to: from the left margin to
// the right margin, from the top margin to the bottom margin.
QRectF CurveClipRect(const PlotFrame& f);

// The legend: row i of a drawing area `drawWidth` wide holds a 30 px line in
// the curve's colour and the curve's name beside it.
QLine LegendSwatch(int drawWidth, int row);
QRect LegendNameBox(int drawWidth, int row);
// The curve whose legend row holds pos (the column from drawWidth - 200 to
// the right edge, rows of 16 px from y 15), or -1.
int LegendRowAt(QPoint pos, int drawWidth, int curveCount);

// The read-out at a pointer position: voltage "%.3f" mV and temperature
// "%.1f" ℃, in two boxes at the top right.
struct CompareReadout {
  QString voltage;
  QString temperature;
};
CompareReadout CompareReadoutAt(const PlotFrame& f, QPoint pos);
QRect CompareReadoutBox(int drawWidth, int row);

class CCompareView : public ChartBase {
  Q_OBJECT
 public:
  explicit CCompareView(CCompareDoc& doc, QWidget* parent = nullptr);
  ~CCompareView() override;
  CCompareDoc& Document() const { return m_doc; }

  // The legend menu's "Kissinger 分析", offered only while this is set.
  std::function<void()> onKissinger;
  // Shows the legend menu at a global position and returns the action
  // chosen (nullptr: none). Unset, the menu runs modally.
  std::function<QAction*(QMenu& menu, QPoint globalPos)> runMenu;

  // State for the main frame and tests.
  float TemperatureStep() const { return m_axis.Scale().step; }
  // The rubber line that follows the pointer, and its colour.
  std::optional<int> RubberLineX() const;
  QColor RubberLineColour() const;
  bool ShowsPointerReadout() const;
  QString SignalAxisCaption() const override;
  // The markers go; the curves, unless their samples changed, are kept as
  // they were drawn.
  void ClearSelection() override;

 protected:
  void PaintChart(QPainter& p, const PlotFrame& f) override;
  ChartModes Modes() const override;
  void DrawCurves(QPainter& p, const PlotFrame& f) override;
  void DrawReadout(QPainter& p, const PlotFrame& f) const override;
  void OnMarkerPlaced() override;
  void OnSelectionCleared() override;
  void LeaveSelectionModes() override;
  void LeaveReadoutMode() override;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool InsidePlot(QPoint pos) const;
  bool HasChosenCurve() const;
  void OnLeftClick(QPoint pos);
  void OnRightClick(QPoint pos);
  void ShowLegendMenu(QPoint pos);
  void MarkTm(QPoint pos);
  void DrawLegend(QPainter& p, const PlotFrame& f) const;
  void DrawTmMarks(QPainter& p, const PlotFrame& f) const;
  // The curves onto any painter; for the back buffer, walked into strokes
  // (WalkCurves) that are written into its pixels (DrawStrokes).
  void PaintCurves(QPainter& p, const PlotFrame& f);
  void WalkCurves(const PlotFrame& f);
  void DrawStrokes(QPainter& p);
  std::size_t SamplesOf(int curve) const;

  // What the kept strokes were walked from: the frame, and each curve's
  // samples (where they lie and how many). The document changes samples only
  // by adding, cutting and removing curves, which this sees.
  struct KeptPlotKey {
    struct Curve {
      const void* volt;
      std::size_t voltCount;
      const void* temp;
      std::size_t tempCount;
      bool operator==(const Curve&) const = default;
    };
    int width = 0;
    int height = 0;
    int zeroLine = 0;
    int xOrigin = 0;
    double pixelsPerMv = 0.0;
    double pixelsPerPoint = 0.0;
    std::vector<Curve> curves;
    bool operator==(const KeptPlotKey&) const = default;
  };
  KeptPlotKey KeptPlotKeyOf(const PlotFrame& f) const;
  // Runs a redraw that moves only markers, marks or the read-out: the kept
  // strokes are drawn again when nothing they were walked from has changed.
  template <class Redraw>
  void KeepingCurves(Redraw redraw) {
    m_keepCurves = true;
    redraw();
    m_keepCurves = false;
  }

  CCompareDoc& m_doc;
  TemperatureAxis m_axis;
  std::optional<QPoint> m_pointer;  // the pointer, while inside the plot
  CurvePainter m_painter;           // its buffers are kept between drawings
  // What each curve's walk left to be drawn, as last walked; its memory is
  // kept between drawings.
  std::vector<CurveStrokes> m_strokes;
  KeptPlotKey m_keptKey;
  bool m_keepCurves = false;
};
