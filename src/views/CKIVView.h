#pragma once
// The live chart of the live page: the detector signal (or a concentration
// derived from it) against time on the left axis, the bed temperature on a
// fixed right axis (-200 to 1200 ℃). It scrolls and zooms by whole grid
// steps, shows a read-out under a cursor line, and marks a time range with
// two clicks while the document is in a selection mode (ChartBase); its
// horizontal axis is time (TimeAxis), its markers are sample indices.
//
// The main tick grows the chart by the newest segment only (AppendLast).
//
// Main thread only. The view reads and writes its document, which the
// application owns and which outlives the view.

#include <cstdint>
#include <functional>
#include <optional>

#include "ChartAxes.h"
#include "ChartBase.h"
#include "CurvePainter.h"
#include "TimeAxis.h"

class CKIVDoc;

class CKIVView : public ChartBase, public ChartAxes {
  Q_OBJECT
 public:
  explicit CKIVView(CKIVDoc& doc, QWidget* parent = nullptr);
  CKIVDoc& Document() const { return m_doc; }

  // The main tick's append (once a full drawing has marked the document's
  // chart as ready): draws only the segments between the last two
  // samples into the back buffer and shows them. Work does not grow with the
  // length of the series.
  void AppendLast();

  // ChartAxes: the value dialog's view of the scales. Nonsense values (zero,
  // negative, not finite) are ignored, so they can never break the layout.
  float SignalStep() const override { return SignalScale().step; }
  void SetSignalStep(float mv) override { SetSignalScaleStep(mv); }
  float TimeStep() const override { return m_time.Scale().step; }
  void SetTimeStep(float seconds) override { m_time.SetStep(seconds); }
  float SignalRange() const override { return SignalScale().range; }
  void SetSignalRange(float mv) override { SetSignalScaleRange(mv); }
  float TimeRange() const override { return m_time.Scale().range; }
  void SetTimeRange(float seconds) override { m_time.SetRange(seconds); }
  void Relayout() override { LayoutChart(); }

  // A completed cut while the quantification fit waits for a peak area
  // (m_cutToFit = 1): receives the area / 1000 (PeakArea.h).
  std::function<void(int area)> onCutToFit;
  // A right click ended the selection modes while the fit was still waiting:
  // m_cutToFit is cleared and the fit hears that no area will come.
  std::function<void()> onCutToFitCancelled;

  // State for the main frame and tests.
  ChartScales Scales() const;
  ChartGeometry Geometry() const;
  QScrollBar* TimeScrollBar() const { return XScrollBar(); }
  // Sample indices of the two markers, when set.
  std::optional<std::int64_t> SelectionStart() const;
  std::optional<std::int64_t> SelectionEnd() const;
  // The caption of the signal axis, by the document's unit.
  QString SignalAxisCaption() const override;

 protected:
  // What the opened-file chart does differently.

  virtual float ConcentrationScale() const { return 1.0f; }
  virtual float MolarMass() const;
  virtual bool ShowsDuration() const { return true; }
  virtual bool HonoursZeroRequest() const { return true; }

  ChartModes Modes() const override;
  void DrawCurves(QPainter& p, const PlotFrame& f) override;
  void DrawRightAxis(QPainter& p, const PlotFrame& f) const override;
  void DrawSelectionExtras(QPainter& p, const PlotFrame& f) const override;
  void DrawReadout(QPainter& p, const PlotFrame& f) const override;
  double MarkerPointAt(const PlotFrame& f, int x) const override;
  void OnMarkerPlaced() override;
  void OnSelectionCleared() override;
  void LeaveSelectionModes() override;
  void LeaveReadoutMode() override;
  bool TakeZeroRequest() override;
  void OnChartDrawn() override;

 private:
  CKIVDoc& m_doc;
  TimeAxis m_time;
  CurvePainter m_curvePainter;
};
