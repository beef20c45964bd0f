/*
 * Renders a curve or a signal into a stored bitmap and paints that bitmap, with an optional cursor
 * line on top. Both constructors go through SetUp, and rendering happens in Rebuild alone, so a
 * changed style or curve stays unseen until Redraw or a resize. Mouse moves touch just the cursor
 * position and repaint the stored bitmap.
 */
#include "ReportPlotFrame.h"

#include <QMouseEvent>
#include <QPainter>

#include "DialogUnits.h"

ReportPlotFrame::ReportPlotFrame(const ReportCurve& curve, QSize sizeDlu, QWidget* parent)
    : QFrame(parent), m_curve(&curve) {
  SetUp(sizeDlu);
}

ReportPlotFrame::ReportPlotFrame(const std::vector<float>& signal, QSize sizeDlu, QWidget* parent)
    : QFrame(parent), m_signal(&signal) {
  SetUp(sizeDlu);
}

void ReportPlotFrame::SetUp(QSize sizeDlu) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFixedSize(DluSize(sizeDlu.width(), sizeDlu.height()));
  // Without tracking, Qt sends move events only while a button is held, and the cursor line would
  // not follow a hovering mouse.
  setMouseTracking(true);
  // Comes after setFixedSize because the bitmap is rendered at size().
  Rebuild();
}

void ReportPlotFrame::Rebuild() {
  m_plot = m_curve ? RenderReportPlot(*m_curve, size(), m_style)
                   : RenderSignalPlot(*m_signal, size(), m_style);
}

bool ReportPlotFrame::HasCurve() const {
  return m_curve ? !m_curve->Empty() : !m_signal->empty();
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
  if (m_cursorLine && HasCurve() && InsidePlot(at, size())) cursor = at.x();
  if (cursor != m_cursorX) {
    m_cursorX = cursor;
    update();
  }
}

void ReportPlotFrame::leaveEvent(QEvent* event) {
  QFrame::leaveEvent(event);
  // A quick exit may bring no move event outside the plot, so the line is also cleared here.
  if (m_cursorX) {
    m_cursorX.reset();
    update();
  }
}

void ReportPlotFrame::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && HasCurve() && InsidePlot(at, size())) emit Clicked(at);
}
