#pragma once
// The chart base: a signal axis on the left against a horizontal axis that a
// derived chart supplies (XAxisModel). It keeps the back buffer, the two
// scroll bars and their layout, zooming, the grid with both axes' labels,
// two range markers, the cursor line with its read-out, the zoom box, and the
// axis regions that ask for the value dialog. What is drawn on the plot, the
// document's modes and what a marker means are the derived chart's.
//
// The whole chart is drawn into the back buffer (DrawChart); paint events copy
// it to the screen and paint the cursor line, read-out and zoom box over it.
//
// Main thread only. Scroll bars are children; the axis model belongs to the
// derived chart and outlives every call into it.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "ChartScale.h"
#include "ChartZoom.h"
#include "ValueMode.h"
#include "XAxisModel.h"

class QScrollBar;

// The modes of the chart's document that the mouse handling follows.
struct ChartModes {
  bool peak = false;    // peak cut: markers and a baseline at zero
  bool remove = false;  // range deletion
  bool smooth = false;  // straightening
  bool readout = false;
  bool Selecting() const { return peak || remove || smooth; }
};

class ChartBase : public QWidget {
  Q_OBJECT
 public:
  // Scroll extents from the scales and the window size, each bar kept at its
  // relative place (the signal bar centred on a zero request), then DrawChart.
  virtual void LayoutChart();
  // The whole chart into the back buffer and onto the screen.
  virtual void DrawChart();
  // What DrawChart puts into the back buffer, drawn onto another device
  // instead (the buffer stays as it is): its texts can be read this way.
  void DrawChartOn(QPaintDevice& device);
  virtual void ZoomOut(ZoomAxis axis);
  virtual void ZoomIn(ZoomAxis axis);
  // Clears both markers and what the document keeps of them, then DrawChart.
  virtual void ClearSelection();

  // A left click on an axis region asks for the value dialog: called once
  // per region hit, in the order signal step, time step, signal range, time
  // range. The dialog edits the chart and lays it out again.
  std::function<void(ValueMode mode)> onAxisDialog;

  const AxisScale& SignalScale() const { return m_signal; }
  // Nonsense values (zero, negative, not finite) are ignored, so they can
  // never break the layout; the step is held within the chart's limits.
  void SetSignalScaleStep(float mv);
  void SetSignalScaleRange(float mv);

  // State for the main frame and tests.
  PlotFrame Frame() const;
  QScrollBar* SignalScrollBar() const { return m_signalBar; }
  QScrollBar* XScrollBar() const { return m_xBar; }
  const QImage& BackBuffer() const { return m_buffer; }
  int CursorX() const { return m_cursorX; }  // 0 = no cursor line
  bool ShowsReadout() const { return m_showReadout; }
  // The drawing area: the view without its scroll bars.
  int DrawWidth() const;
  int DrawHeight() const;
  // The caption of the signal axis.
  virtual QString SignalAxisCaption() const = 0;

 protected:
  ChartBase(XAxisModel& xAxis, QWidget* parent);

  bool LaidOut() const { return m_laidOut; }
  // The signal scroll position that puts the zero line in the middle.
  int SignalMiddle() const { return m_signalExtent.steps / 2; }
  QImage& Buffer() { return m_buffer; }
  // The markers, as points of the horizontal axis.
  const std::optional<double>& MarkerStart() const { return m_markerStart; }
  const std::optional<double>& MarkerEnd() const { return m_markerEnd; }
  bool BothMarkersSet() const { return m_markerStart && m_markerEnd; }

  // What a derived chart draws and how it reads its document.
  virtual ChartModes Modes() const = 0;
  // The picture of the back buffer: grid, curves, axes, labels and markers.
  virtual void PaintChart(QPainter& p, const PlotFrame& f);
  // The curves, with the clip set to the plot without its axis lines.
  virtual void DrawCurves(QPainter& p, const PlotFrame& f) = 0;
  // An axis on the right of the plot, if any.
  virtual void DrawRightAxis(QPainter& /*p*/, const PlotFrame& /*f*/) const {}
  // What the selection shows besides the marker lines and the baseline.
  virtual void DrawSelectionExtras(QPainter& /*p*/, const PlotFrame& /*f*/) const {}
  // The read-out texts for the cursor line at CursorX().
  virtual void DrawReadout(QPainter& p, const PlotFrame& f) const = 0;
  // The point a marker placed at pixel x stands for.
  virtual double MarkerPointAt(const PlotFrame& f, int x) const;
  // A marker was placed (the second one when BothMarkersSet()), after the
  // chart was drawn with it.
  virtual void OnMarkerPlaced() {}
  // The markers were cleared.
  virtual void OnSelectionCleared() {}
  // A right click leaves the selection modes or the read-out mode.
  virtual void LeaveSelectionModes() = 0;
  virtual void LeaveReadoutMode() = 0;
  // Whether the document asks for the zero line in the middle (the request
  // is taken, so it acts once).
  virtual bool TakeZeroRequest() { return false; }
  // After every full drawing.
  virtual void OnChartDrawn() {}

  // Places a marker at pixel x when it lies inside the plot horizontally
  // (after a complete range, the first of a new one), draws the chart and
  // calls OnMarkerPlaced.
  void SelectAt(int x);
  // The pointer shape of the document's modes.
  void UpdateCursorShape();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PlaceScrollBars();
  bool EnsureBuffer();
  void DrawGrid(QPainter& p, const PlotFrame& f) const;
  void DrawAxes(QPainter& p, const PlotFrame& f) const;
  void DrawSignalLabels(QPainter& p, const PlotFrame& f) const;
  void DrawXLabels(QPainter& p, const PlotFrame& f) const;
  void DrawMarkers(QPainter& p, const PlotFrame& f) const;
  void OnLeftPress(QPoint pos);
  void OnRightPress();
  void ZoomToBox(QPoint press);
  void ScrollSignalBy(int steps);

  XAxisModel& m_xAxis;
  AxisScale m_signal = kDefaultSignalScale;
  QScrollBar* m_signalBar;  // control 2000, right edge
  QScrollBar* m_xBar;       // control 2001, bottom edge
  ScrollExtent m_signalExtent;
  ScrollExtent m_xExtent;
  bool m_laidOut = false;

  QImage m_buffer;  // the last full drawing plus what was drawn into it since

  std::optional<double> m_markerStart;
  std::optional<double> m_markerEnd;
  int m_cursorX = 0;
  bool m_showReadout = false;

  // Zoom box: press point while the left button is held outside the modes.
  bool m_zoomPressed = false;
  bool m_zoomDrawn = false;
  QPoint m_zoomPress;
  QPoint m_zoomCorner;

  int m_wheelRemainder = 0;  // eighths of a degree not yet scrolled
};

// Text boxes at the top right of the plot (row 0, 1): the read-out in two
// rows, a chart's own box left of them.
QRect ChartTextBox(const PlotFrame& f, int row);
// The plot without its axis lines: curves never paint over the axes.
QRect PlotInterior(const PlotFrame& f);
