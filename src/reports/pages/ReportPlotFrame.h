#pragma once
// The plot frame of a report page: a static frame with a one-pixel border
// that shows the page's report curve through RenderReportPlot. The bitmap is
// rebuilt by Redraw() (and when the size changes); the cursor line, where the
// page has one, is drawn over it while the mouse is strictly inside. Left
// clicks strictly inside a non-empty plot are reported to the page.
//
// Main thread only. The curve and marks belong to the page and outlive it.

#include <QFrame>
#include <QImage>
#include <optional>
#include <vector>

#include "ReportPlot.h"

class ReportPlotFrame : public QFrame {
  Q_OBJECT
 public:
  // sizeDlu: the frame's size in dialog units.
  ReportPlotFrame(const ReportCurve& curve, QSize sizeDlu, QWidget* parent);
  // A frame that shows a curve in display units instead (RenderSignalPlot).
  ReportPlotFrame(const std::vector<float>& signal, QSize sizeDlu, QWidget* parent);

  void SetStyle(const PlotStyle& style) { m_style = style; }
  void SetCursorLine(bool on) { m_cursorLine = on; }
  // Rebuilds the bitmap from the curve and shows it.
  void Redraw();
  // Pixels per sample of the last rebuild.
  double XScale() const { return m_plot.xs; }
  const QImage& Bitmap() const { return m_plot.bitmap; }
  std::optional<int> CursorX() const { return m_cursorX; }

 signals:
  void Clicked(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetUp(QSize sizeDlu);
  void Rebuild();
  bool HasCurve() const;

  const ReportCurve* m_curve = nullptr;  // one of these two is set
  const std::vector<float>* m_signal = nullptr;
  PlotStyle m_style;
  RenderedPlot m_plot;
  bool m_cursorLine = false;
  std::optional<int> m_cursorX;
};
