#pragma once
// The live chart of the live page: the detector signal (or a concentration
// derived from it) against time on the left axis, the bed temperature on a
// fixed right axis (-200 to 1200 ℃). It scrolls and zooms by whole grid
// steps, shows a read-out under a cursor line, and marks a time range with
// two clicks while the document is in a selection mode.
//
// The whole chart is drawn into a back buffer (DrawChart); paint events copy
// it to the screen and paint the cursor line, read-out and zoom box over it.
// The main tick grows the chart by the newest segment only (AppendLast).
//
// Main thread only. The view reads and writes its document, which the
// application owns and which outlives the view. Scroll bars are children.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "ChartAxes.h"
#include "ChartScale.h"
#include "ChartZoom.h"
#include "CurvePainter.h"

class CKIVDoc;
class QScrollBar;

class CKIVView : public QWidget, public ChartAxes {
  Q_OBJECT
 public:
  explicit CKIVView(CKIVDoc& doc, QWidget* parent = nullptr);
  CKIVDoc& Document() const { return m_doc; }

  // Scroll extents from the scales and the window size, each bar kept at its
  // relative place (the signal bar centred on a zero request), then DrawChart.
  virtual void LayoutChart();
  // The whole chart into the back buffer and onto the screen; marks the
  // document's chart as ready for appending.
  virtual void DrawChart();
  virtual void ZoomOut(ZoomAxis axis);
  virtual void ZoomIn(ZoomAxis axis);
  // Clears both markers and the document's range, then DrawChart.
  virtual void ClearSelection();
  // The main tick's append: draws only the segments between the last two
  // samples into the back buffer and shows them. Work does not grow with the
  // length of the series.
  void AppendLast();

  // ChartAxes: the value dialog's view of the scales. Nonsense values (zero,
  // negative, not finite) are ignored, so they can never break the layout.
  float SignalStep() const override { return m_scales.signalStep; }
  void SetSignalStep(float mv) override;
  float TimeStep() const override { return m_scales.timeStep; }
  void SetTimeStep(float seconds) override;
  float SignalRange() const override { return m_scales.signalRange; }
  void SetSignalRange(float mv) override;
  float TimeRange() const override { return m_scales.timeRange; }
  void SetTimeRange(float seconds) override;
  void Relayout() override { LayoutChart(); }

  // A left click on an axis region asks for the value dialog: called once
  // per region hit, in the order 2 (signal step), 3 (time step), 4 (signal
  // range), 5 (time range). The dialog edits this view through ChartAxes.
  std::function<void(int mode)> onAxisDialog;
  // A completed cut while the quantification fit waits for a peak area
  // (m_cutToFit = 1): receives the area / 1000 (SelectionArea.h).
  std::function<void(int area)> onCutToFit;
  // A right click ended the selection modes while the fit was still waiting:
  // m_cutToFit is cleared and the fit hears that no area will come.
  std::function<void()> onCutToFitCancelled;

  // State for the main frame and tests.
  const ChartScales& Scales() const { return m_scales; }
  ChartGeometry Geometry() const;
  QScrollBar* SignalScrollBar() const { return m_signalBar; }
  QScrollBar* TimeScrollBar() const { return m_timeBar; }
  const QImage& BackBuffer() const { return m_buffer; }
  int CursorX() const { return m_cursorX; }  // 0 = no cursor line
  bool ShowsReadout() const { return m_showReadout; }
  // Sample indices of the two markers, when set.
  std::optional<std::int64_t> SelectionStart() const { return m_selectionStart; }
  std::optional<std::int64_t> SelectionEnd() const { return m_selectionEnd; }
  // The drawing area: the view without its scroll bars.
  int DrawWidth() const;
  int DrawHeight() const;
  // The caption of the signal axis, by the document's unit.
  virtual QString SignalAxisCaption() const;

 protected:
  // What the opened-file chart does differently.

  virtual float ConcentrationScale() const { return 1.0f; }
  virtual float MolarMass() const;
  virtual bool ShowsDuration() const { return true; }
  virtual bool HonoursZeroRequest() const { return true; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool InSelectionMode() const;
  bool BothMarkersSet() const { return m_selectionStart && m_selectionEnd; }
  void PlaceScrollBars();
  bool EnsureBuffer();
  void DrawGrid(QPainter& p, const ChartGeometry& g) const;
  void DrawCurves(QPainter& p, const ChartGeometry& g);
  void DrawAxes(QPainter& p, const ChartGeometry& g) const;
  void DrawSignalLabels(QPainter& p, const ChartGeometry& g) const;
  void DrawTimeLabels(QPainter& p, const ChartGeometry& g) const;
  void DrawTemperatureLabels(QPainter& p, const ChartGeometry& g) const;
  void DrawMarkers(QPainter& p, const ChartGeometry& g) const;
  void DrawReadout(QPainter& p, const ChartGeometry& g) const;
  void OnLeftPress(QPoint pos);
  void OnRightPress();
  void SelectAt(int x);
  void ZoomToBox(QPoint press);
  void UpdateCursorShape();
  void ScrollSignalBy(int steps);

  CKIVDoc& m_doc;
  ChartScales m_scales;
  QScrollBar* m_signalBar;  // control 2000, right edge
  QScrollBar* m_timeBar;    // control 2001, bottom edge
  ScrollExtent m_signalExtent;
  ScrollExtent m_timeExtent;
  bool m_laidOut = false;

  QImage m_buffer;  // the last full drawing plus appended segments
  CurvePainter m_curvePainter;

  std::optional<std::int64_t> m_selectionStart;
  std::optional<std::int64_t> m_selectionEnd;
  int m_cursorX = 0;
  bool m_showReadout = false;

  // Zoom box: press point while the left button is held outside the modes.
  bool m_zoomPressed = false;
  bool m_zoomDrawn = false;
  QPoint m_zoomPress;
  QPoint m_zoomCorner;

  int m_wheelRemainder = 0;  // eighths of a degree not yet scrolled
};
