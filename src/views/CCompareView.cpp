#include "CCompareView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "CCompareDoc.h"
#include "SignalUnits.h"

namespace {

constexpr int kLegendLeft = 230;  // px from the right edge: the colour line
constexpr int kLegendText = 200;  // px from the right edge: the name, and the click column
constexpr int kLegendTop = 15;
constexpr int kLegendRow = 16;
constexpr int kLegendLineDrop = 8;  // px from a row's top to its colour line
constexpr int kReadoutLeft = 380;   // px from the right edge
constexpr int kReadoutRight = 280;
constexpr int kTmTextLeft = 15;  // px left of the mark line
constexpr int kTmTextRise = 7;   // px above the marked point
constexpr int kTextHeight = 16;
constexpr int kTmTextWidth = 80;

const QColor kRubberColour(80, 80, 80);

bool Finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Narrows t0..t1 by one edge of the clip (Liang-Barsky): p is the motion
// towards the outside of the edge, q the distance of the start inside it.
bool ClipEdge(double p, double q, double& t0, double& t1) {
  if (p == 0.0) return q >= 0.0;  // parallel to the edge: inside or not at all
  const double t = q / p;
  if (p < 0.0) {
    if (t > t1) return false;
    t0 = std::max(t0, t);
  } else {
    if (t < t0) return false;
    t1 = std::min(t1, t);
  }
  return true;
}

std::int32_t ToInt32(double v) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (!(v > -kMax)) return -std::numeric_limits<std::int32_t>::max();
  if (v > kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

std::optional<QLineF> ClipToPlot(QPointF a, QPointF b, const QRectF& plot) {
  if (!Finite(a) || !Finite(b)) return std::nullopt;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0.0;
  double t1 = 1.0;
  if (!ClipEdge(-dx, a.x() - plot.left(), t0, t1) || !ClipEdge(dx, plot.right() - a.x(), t0, t1) ||
      !ClipEdge(-dy, a.y() - plot.top(), t0, t1) || !ClipEdge(dy, plot.bottom() - a.y(), t0, t1)) {
    return std::nullopt;
  }
  return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

QRectF CurveClipRect(const PlotFrame& f) {
  return QRectF(QPointF(f.PlotLeft(), f.PlotTop()), QPointF(f.PlotRight(), f.PlotBottom()));
}

QLine LegendSwatch(int drawWidth, int row) {
  const int y = kLegendTop + kLegendRow * row + kLegendLineDrop;
  return QLine(drawWidth - kLegendLeft, y, drawWidth - kLegendText, y);
}

QRect LegendNameBox(int drawWidth, int row) {
  const int top = kLegendTop + kLegendRow * row;
  return QRect(drawWidth - kLegendText, top, kLegendText, kLegendRow);
}

int LegendRowAt(QPoint pos, int drawWidth, int curveCount) {
  if (pos.x() < drawWidth - kLegendText || pos.x() > drawWidth || pos.y() < kLegendTop) return -1;
  const int row = (pos.y() - kLegendTop) / kLegendRow;
  return row < curveCount ? row : -1;
}

CompareReadout CompareReadoutAt(const PlotFrame& f, QPoint pos) {
  const double mv = (f.ZeroLine() - pos.y()) / f.PixelsPerMv();
  const double celsius =
      TemperatureAxis::CelsiusOf(f.PointAtOffset(std::int64_t{pos.x()} - f.XOrigin()));
  return {QString::asprintf("%.3f", mv), QString::asprintf("%.1f", celsius)};
}

QRect CompareReadoutBox(int drawWidth, int row) {
  const int top = kLegendTop + kLegendRow * row;
  return QRect(drawWidth - kReadoutLeft, top, kReadoutLeft - kReadoutRight, kLegendRow);
}

CCompareView::CCompareView(CCompareDoc& doc, QWidget* parent)
    : ChartBase(m_axis, parent), m_doc(doc) {
  XScrollBar()->setObjectName(QStringLiteral("temperatureScrollBar"));
}

ChartModes CCompareView::Modes() const {
  return {.peak = m_doc.m_peakMode != 0,
          .remove = m_doc.m_deleteMode != 0,
          .smooth = false,
          .readout = m_doc.m_readoutMode != 0};
}

QString CCompareView::SignalAxisCaption() const {
  return tr("电压(mv)");
}

bool CCompareView::HasChosenCurve() const {
  return m_doc.m_selCurve >= 0 && m_doc.m_selCurve < m_doc.CurveCount();
}

bool CCompareView::InsidePlot(QPoint pos) const {
  const PlotFrame f = Frame();
  return f.HasPlot() && f.InsidePlotHorizontally(pos.x()) && pos.y() > f.PlotTop() &&
         pos.y() < f.PlotBottom();
}

void CCompareView::PaintChart(QPainter& p, const PlotFrame& f) {
  ChartBase::PaintChart(p, f);
  if (!f.HasPlot()) return;
  // Over everything the base drew: the marks and the legend must stay
  // readable where curves run under them.
  DrawTmMarks(p, f);
  DrawLegend(p, f);
}

void CCompareView::DrawCurves(QPainter& p, const PlotFrame& f) {
  const QRectF clip = CurveClipRect(f);
  const double x0 = f.XOrigin();
  const double y0 = f.ZeroLine();
  const double perPoint = f.PixelsPerPoint();
  const double perMv = f.PixelsPerMv();
  for (int c = 0; c < m_doc.CurveCount(); ++c) {
    const std::vector<std::int32_t>& v = m_doc.m_curveVolt[static_cast<std::size_t>(c)];
    const std::vector<float>& t = m_doc.m_curveTemp[static_cast<std::size_t>(c)];
    const std::size_t n = std::min(v.size(), t.size());
    const auto pointOf = [&](std::size_t j) {
      return QPointF(x0 + TemperatureAxis::PointOf(t[j]) * perPoint,
                     y0 - v[j] / kMicrovoltsPerMv * perMv);
    };
    m_lines.clear();
    for (std::size_t j = 1; j < n; ++j) {
      const std::optional<QLineF> segment = ClipToPlot(pointOf(j - 1), pointOf(j), clip);
      if (!segment) continue;
      const QLine line = segment->toLine();
      if (line.p1() != line.p2()) m_lines.push_back(line);
    }
    if (m_lines.empty()) continue;
    p.setPen(QPen(m_doc.CurveColour(c), 1, Qt::SolidLine));
    p.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
  }
}

void CCompareView::DrawLegend(QPainter& p, const PlotFrame& f) const {
  for (int c = 0; c < m_doc.CurveCount(); ++c) {
    p.setPen(QPen(m_doc.CurveColour(c), 1));
    p.drawLine(LegendSwatch(f.Width(), c));
    p.drawText(LegendNameBox(f.Width(), c), Qt::AlignLeft | Qt::AlignVCenter, m_doc.CurveName(c));
  }
}

void CCompareView::DrawTmMarks(QPainter& p, const PlotFrame& f) const {
  // The line stands at the marked temperature, so that it stays on the peak
  // when the chart is scrolled or zoomed; the value is written at the height
  // where the mark was placed.
  p.save();
  p.setClipRect(PlotInterior(f));
  for (std::size_t k = 0; k < m_doc.m_tmLists.size(); ++k) {
    const std::vector<float>& list = m_doc.m_tmLists[k];
    if (list.empty() || !std::isfinite(list[0])) continue;
    const int curve = static_cast<int>(std::lround(list[0]));
    if (curve < 0 || curve >= m_doc.CurveCount()) continue;
    p.setPen(QPen(m_doc.CurveColour(curve), 1));
    for (std::size_t j = 1; j < list.size(); ++j) {
      if (!std::isfinite(list[j])) continue;
      const int x = f.XOf(TemperatureAxis::PointOf(list[j]));
      if (!f.InsidePlotHorizontally(x)) continue;
      p.drawLine(x, f.PlotTop(), x, f.PlotBottom());
      const bool placed = k < m_doc.m_tmPos.size() && j - 1 < m_doc.m_tmPos[k].size();
      const int dy = placed ? m_doc.m_tmPos[k][j - 1].y() : 0;
      const QRect box(x - kTmTextLeft, f.ZeroLine() + dy - kTmTextRise, kTmTextWidth, kTextHeight);
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                 QString::asprintf("%.1f", static_cast<double>(list[j])));
    }
  }
  p.restore();
}

void CCompareView::DrawReadout(QPainter& p, const PlotFrame& f) const {
  if (!m_pointer) return;
  const CompareReadout r = CompareReadoutAt(f, *m_pointer);
  const QRect voltageBox = CompareReadoutBox(f.Width(), 0);
  const QRect temperatureBox = CompareReadoutBox(f.Width(), 1);
  p.fillRect(voltageBox | temperatureBox, Qt::white);
  p.setPen(Qt::black);
  p.drawText(voltageBox, Qt::AlignCenter, r.voltage);
  p.drawText(temperatureBox, Qt::AlignCenter, r.temperature);
}

std::optional<int> CCompareView::RubberLineX() const {
  if (!m_pointer) return std::nullopt;
  const ChartModes modes = Modes();
  const bool placing = (modes.peak || modes.remove) && !BothMarkersSet();
  const bool marking = m_doc.m_tmMode != 0 && HasChosenCurve();
  if (!placing && !marking) return std::nullopt;
  return m_pointer->x();
}

QColor CCompareView::RubberLineColour() const {
  if (m_doc.m_tmMode != 0 && HasChosenCurve()) return m_doc.CurveColour(m_doc.m_selCurve);
  return kRubberColour;
}

bool CCompareView::ShowsPointerReadout() const {
  return m_pointer && m_doc.m_readoutMode != 0;
}

void CCompareView::paintEvent(QPaintEvent* event) {
  ChartBase::paintEvent(event);
  if (BackBuffer().isNull()) return;
  const PlotFrame f = Frame();
  if (!f.HasPlot()) return;
  QPainter p(this);
  p.setFont(font());
  if (const std::optional<int> x = RubberLineX()) {
    p.setPen(QPen(RubberLineColour(), 1));
    p.drawLine(*x, f.PlotTop(), *x, f.PlotBottom());
  }
  if (ShowsPointerReadout()) DrawReadout(p, f);
}

void CCompareView::mouseMoveEvent(QMouseEvent* event) {
  UpdateCursorShape();
  const QPoint pos = event->position().toPoint();
  const bool shown = RubberLineX() || ShowsPointerReadout();
  if (InsidePlot(pos)) {
    m_pointer = pos;
  } else {
    m_pointer.reset();
  }
  if (shown || RubberLineX() || ShowsPointerReadout()) update();
}

void CCompareView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    OnRightClick(pos);
  } else if (event->button() == Qt::LeftButton) {
    OnLeftClick(pos);
  }
}

void CCompareView::OnLeftClick(QPoint pos) {
  if (!InsidePlot(pos)) return;
  const ChartModes modes = Modes();
  if (modes.peak || modes.remove) SelectAt(pos.x());
  if (m_doc.m_tmMode != 0) MarkTm(pos);
}

void CCompareView::MarkTm(QPoint pos) {
  if (!HasChosenCurve()) return;
  const PlotFrame f = Frame();
  const std::int64_t dx = std::int64_t{pos.x()} - f.XOrigin();
  const std::int64_t dy = std::int64_t{pos.y()} - f.ZeroLine();
  const double celsius = TemperatureAxis::CelsiusOf(f.PointAtOffset(dx));
  m_doc.AddTm(static_cast<float>(celsius), ToInt32(static_cast<double>(dx)),
              ToInt32(static_cast<double>(dy)));
  DrawChart();
}

void CCompareView::OnMarkerPlaced() {
  const PlotFrame f = Frame();
  const auto offset = [&](double point) { return ToInt32(point * f.PixelsPerPoint()); };
  if (!BothMarkersSet()) {
    m_doc.m_selLow = static_cast<float>(TemperatureAxis::CelsiusOf(*MarkerStart()));
    m_doc.m_cutStart = offset(*MarkerStart());
    m_doc.m_cutEnd = 0;
    return;
  }
  m_doc.m_selHigh = static_cast<float>(TemperatureAxis::CelsiusOf(*MarkerEnd()));
  // Not 0 whatever the offset: it tells the deletion timer that the range
  // is complete.
  m_doc.m_cutEnd = std::max(1, offset(*MarkerEnd()));
}

void CCompareView::OnSelectionCleared() {
  m_doc.m_cutStart = 0;
  m_doc.m_cutEnd = 0;
  m_doc.m_selLow = 0.0f;
  m_doc.m_selHigh = 0.0f;
}

void CCompareView::LeaveSelectionModes() {
  m_doc.m_peakMode = 0;
  m_doc.m_deleteMode = 0;
  m_doc.m_tmMode = 0;
  OnSelectionCleared();
}

void CCompareView::LeaveReadoutMode() {
  m_doc.m_readoutMode = 0;
}

void CCompareView::OnRightClick(QPoint pos) {
  // Every mode ends first, so that a mode the menu then chooses stays on.
  LeaveSelectionModes();
  LeaveReadoutMode();
  m_pointer.reset();
  ClearSelection();
  const int row = LegendRowAt(pos, DrawWidth(), m_doc.CurveCount());
  if (row < 0) return;
  m_doc.m_selCurve = row;
  ShowLegendMenu(pos);
}

void CCompareView::ShowLegendMenu(QPoint pos) {
  // Without a parent: the view may go while the menu is open, and the menu
  // must then not be deleted twice.
  QMenu menu;
  menu.setObjectName(QStringLiteral("legendMenu"));  // menu 250
  QAction* remove = menu.addAction(tr("删除"));
  QAction* mark = menu.addAction(tr("标记Tm值"));
  QAction* clear = menu.addAction(tr("清除Tm值"));
  QAction* kissinger = onKissinger ? menu.addAction(tr("Kissinger 分析")) : nullptr;
  const QPointer<CCompareView> alive(this);
  const QPoint global = mapToGlobal(pos);
  QAction* chosen = runMenu ? runMenu(menu, global) : menu.exec(global);
  if (!alive || !chosen) return;
  if (chosen == remove) {
    m_doc.DeleteCurve(m_doc.m_selCurve);
    DrawChart();
  } else if (chosen == mark) {
    if (HasChosenCurve()) m_doc.m_tmMode = 1;
  } else if (chosen == clear) {
    m_doc.ClearTm();
    DrawChart();
  } else if (chosen == kissinger && onKissinger) {
    onKissinger();
  }
}
