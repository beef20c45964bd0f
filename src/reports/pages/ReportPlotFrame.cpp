#include "ReportPlotFrame.h"

#include <QMouseEvent>
#include <QPainter>

#include "DialogUnits.h"

ReportPlotFrame::ReportPlotFrame(const ReportCurve& curve, QSize sizeDlu, QWidget* parent)
    : QFrame(parent), m_curve(curve) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFixedSize(DluSize(sizeDlu.width(), sizeDlu.height()));
  setMouseTracking(true);
  Rebuild();
}

void ReportPlotFrame::Rebuild() {
  m_plot = RenderReportPlot(m_curve, size(), m_style);
}

void ReportPlotFrame::Redraw() {
  Rebuild();
  update();
}

void ReportPlotFrame::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  PresentPlot(painter, m_plot.bitmap);
  if (m_cursorX) DrawCursorLine(painter, *m_cursorX, height());
}

void ReportPlotFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Rebuild();
}

void ReportPlotFrame::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  std::optional<int> cursor;
  if (m_cursorLine && !m_curve.Empty() && InsidePlot(at, size())) cursor = at.x();
  if (cursor != m_cursorX) {
    m_cursorX = cursor;
    update();
  }
}

void ReportPlotFrame::leaveEvent(QEvent* event) {
  QFrame::leaveEvent(event);
  if (m_cursorX) {
    m_cursorX.reset();
    update();
  }
}

void ReportPlotFrame::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && !m_curve.Empty() && InsidePlot(at, size()))
    emit Clicked(at);
}
