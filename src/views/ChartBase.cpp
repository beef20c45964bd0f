/*
 * Keeps the drawn chart in an image and copies that to the screen, so moving the cursor line or
 * zoom box needs no new drawing. Changes of scale or size go through LayoutChart, which works out
 * both scroll extents, carries the positions over and ends in DrawChart; a moved scroll bar leads
 * to DrawChart directly. Code that sets both bars blocks their signals, so that one drawing
 * follows at the end. The derived chart's Modes steer the mouse: in a selection mode left clicks
 * place markers, otherwise they start a zoom box, and in both cases a click on an axis region asks
 * for a dialog.
 */
#include "ChartBase.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ChartLabels.h"

namespace {

constexpr int kArrowScrollStep = 2;  // positions per arrow button
constexpr int kTickLength = 5;       // px
constexpr int kLabelHeight = 16;     // px
constexpr int kLabelGap = 2;         // px between a tick and its label
constexpr int kXLabelWidth = 100;    // px, centred on its tick
constexpr int kZoomBoxMinDrag = 5;   // px the pointer must move to zoom
constexpr int kWheelNotch = 120;     // eighths of a degree
constexpr int kFontPixels = 12;
constexpr int kTextBoxLeft = 130;  // px left of the plot's right edge
constexpr int kTextBoxRight = 30;
constexpr int kTextBoxTop = 20;
constexpr int kTextBoxHeight = 20;

const QColor kGridColour(210, 210, 210);
const QColor kMarkerColour(0, 128, 0);
const QColor kCursorColour(80, 80, 80);

// The range must come before the value, because setValue clamps to the range in force and would
// cut off a position that only the new range allows.
void ApplyExtent(QScrollBar* bar, const ScrollExtent& extent, int position) {
  bar->setRange(0, extent.Span());
  bar->setPageStep(extent.page);
  bar->setValue(position);
}

}  // namespace

// Corner points are inclusive, so a box is 101 by 21 pixels; row 0 covers y = 20 to 40 and row 1
// covers 40 to 60, sharing the line at 40.
QRect ChartTextBox(const PlotFrame& f, int row) {
  return QRect(QPoint(f.PlotRight() - kTextBoxLeft, kTextBoxTop + row * kTextBoxHeight),
               QPoint(f.PlotRight() - kTextBoxRight, kTextBoxTop + (row + 1) * kTextBoxHeight));
}

QRect PlotInterior(const PlotFrame& f) {
  return QRect(QPoint(f.PlotLeft() + 1, f.PlotTop() + 1),
               QPoint(f.PlotRight() - 1, f.PlotBottom() - 1));
}

ChartBase::ChartBase(XAxisModel& xAxis, QWidget* parent)
    : QWidget(parent),
      m_xAxis(xAxis),
      m_signalBar(new QScrollBar(Qt::Vertical, this)),
      m_xBar(new QScrollBar(Qt::Horizontal, this)) {
  setMinimumSize(200, 150);
  // Without tracking, Qt reports moves only while a button is held, and the cursor line could not
  // follow a free pointer.
  setMouseTracking(true);
  // Qt no longer erases the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont labels = font();
  labels.setPixelSize(kFontPixels);
  setFont(labels);
  m_signalBar->setObjectName(QStringLiteral("signalScrollBar"));  // control 2000
  m_xBar->setObjectName(QStringLiteral("timeScrollBar"));         // control 2001
  for (QScrollBar* bar : {m_signalBar, m_xBar}) {
    bar->setSingleStep(kArrowScrollStep);
    bar->setRange(0, 0);
    connect(bar, &QScrollBar::valueChanged, this, [this] { DrawChart(); });
  }
  // Empty extents stand until the first LayoutChart; m_laidOut keeps that call from rescaling
  // positions against them.
  m_signalExtent = ExtentOf(0);
  m_xExtent = ExtentOf(0);
  PlaceScrollBars();
}

int ChartBase::DrawWidth() const {
  return std::max(0, width() - kScrollBarThickness);
}

int ChartBase::DrawHeight() const {
  return std::max(0, height() - kScrollBarThickness);
}

PlotFrame ChartBase::Frame() const {
  return PlotFrame(m_signal, m_xAxis.Mapping(), DrawWidth(), DrawHeight(), m_signalBar->value(),
                   SignalMiddle(), m_xBar->value());
}

void ChartBase::SetSignalScaleStep(float mv) {
  // The finite test is needed for NaN, which would pass the comparison with zero. The setters
  // change the scale alone: scroll extents and buffer keep the old one until LayoutChart runs.
  if (!std::isfinite(mv) || mv <= 0.0f) return;
  m_signal.step = std::clamp(mv, kMinSignalStep, kMaxSignalStep);
}

void ChartBase::SetSignalScaleRange(float mv) {
  if (!std::isfinite(mv) || mv <= 0.0f) return;
  m_signal.range = mv;
}

void ChartBase::PlaceScrollBars() {
  m_signalBar->setGeometry(DrawWidth(), 0, kScrollBarThickness, DrawHeight());
  m_xBar->setGeometry(0, DrawHeight(), DrawWidth(), kScrollBarThickness);
}

// The first layout puts the zero line in the middle and the horizontal bar at 0; later ones keep
// each bar's relative place. The old extents are needed for that, so they are replaced only after
// the new positions are known.
void ChartBase::LayoutChart() {
  PlaceScrollBars();
  const ScrollExtent signal = ExtentOf(VerticalSteps(m_signal, DrawHeight()));
  const ScrollExtent x = ExtentOf(HorizontalSteps(m_xAxis.Scale(), DrawWidth()));
  const int signalMiddle = signal.steps / 2;
  int signalPosition = signalMiddle;
  int xPosition = 0;
  if (m_laidOut) {
    // A centred zero line stays centred; rescaling an odd extent by half
    // would round it one grid step off the middle.
    const bool centred = m_signalBar->value() == m_signalExtent.steps / 2;
    signalPosition =
        centred ? signalMiddle
                : RescaledPosition(m_signalBar->value(), m_signalExtent, signal, signalMiddle);
    xPosition = RescaledPosition(m_xBar->value(), m_xExtent, x, 0);
  }
  // Asked after the rescaling, so that a request overrides the position carried over.
  if (TakeZeroRequest()) signalPosition = signalMiddle;
  {
    // Both setRange and setValue can emit valueChanged, and each signal would draw the chart while
    // m_signalExtent and m_xExtent still describe the old layout.
    const QSignalBlocker blockSignal(m_signalBar);
    const QSignalBlocker blockX(m_xBar);
    ApplyExtent(m_signalBar, signal, signalPosition);
    ApplyExtent(m_xBar, x, xPosition);
  }
  // Must be stored before DrawChart, since Frame takes the middle position from m_signalExtent.
  m_signalExtent = signal;
  m_xExtent = x;
  m_laidOut = true;
  DrawChart();
}

// The image is sized in device pixels: 800 by 600 at a ratio of 1.5 gives 1200 by 900, while
// painters go on using 800 by 600. A new image has undefined content, so the caller must paint all
// of it. An empty area leaves a null image, which paintEvent skips.
bool ChartBase::EnsureBuffer() {
  const qreal ratio = devicePixelRatioF();
  const QSize size = QSize(DrawWidth(), DrawHeight()) * ratio;
  if (size.isEmpty()) {
    m_buffer = QImage();
    return false;
  }
  if (m_buffer.size() != size) {
    m_buffer = QImage(size, QImage::Format_RGB32);
    m_buffer.setDevicePixelRatio(ratio);
  }
  return true;
}

void ChartBase::DrawChart() {
  if (!EnsureBuffer()) return;
  {
    QPainter p(&m_buffer);
    PaintChart(p, Frame());
  }
  OnChartDrawn();
  UpdateCursorShape();
  update();
}

void ChartBase::DrawChartOn(QPaintDevice& device) {
  QPainter p(&device);
  PaintChart(p, Frame());
}

// The white fill comes first and also when there is no room for a plot, so no old pixels remain.
// Clipping holds for the curves alone, as the labels lie outside the plot, and markers come last
// to stay visible over the curves.
void ChartBase::PaintChart(QPainter& p, const PlotFrame& f) {
  p.setFont(font());
  p.fillRect(QRect(0, 0, f.Width(), f.Height()), Qt::white);
  if (!f.HasPlot()) return;
  DrawGrid(p, f);
  p.setClipRect(PlotInterior(f));
  DrawCurves(p, f);
  p.setClipping(false);
  DrawAxes(p, f);
  DrawSignalLabels(p, f);
  DrawXLabels(p, f);
  DrawRightAxis(p, f);
  DrawMarkers(p, f);
}

void ChartBase::DrawGrid(QPainter& p, const PlotFrame& f) const {
  p.setPen(QPen(kGridColour, 1, Qt::DotLine));
  const int grid = f.SignalGrid();
  // Signal grid lines every grid step from the zero line, vertical grid
  // lines every grid step from the horizontal axis's origin.
  const int zero = f.ZeroLine();
  // Starts on the grid line nearest the plot's top: zero = 300, top = 40 and grid = 50 give 300 -
  // 250 = 50. With zero above the plot, say at -20, the start is 30, which the test against the
  // top skips.
  for (int y = zero - (zero - f.PlotTop()) / grid * grid; y < f.PlotBottom(); y += grid) {
    if (y > f.PlotTop()) p.drawLine(f.PlotLeft(), y, f.PlotRight(), y);
  }
  // The origin may lie left of the plot, so lines up to its left edge are passed over.
  for (int x = f.XOrigin(); x < f.PlotRight(); x += f.XGrid()) {
    if (x > f.PlotLeft()) p.drawLine(x, f.PlotTop(), x, f.PlotBottom());
  }
}

void ChartBase::DrawAxes(QPainter& p, const PlotFrame& f) const {
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(f.PlotLeft(), f.PlotTop(), f.PlotLeft(), f.PlotBottom());
  p.drawLine(f.PlotLeft(), f.PlotBottom(), f.PlotRight(), f.PlotBottom());
  p.drawLine(f.PlotRight(), f.PlotTop(), f.PlotRight(), f.PlotBottom());
}

void ChartBase::DrawSignalLabels(QPainter& p, const PlotFrame& f) const {
  p.setPen(Qt::black);
  const int grid = f.SignalGrid();
  const std::int64_t zero = f.ZeroLine();
  // Grid step k lies at y = zero - k × grid; keep those inside the plot.
  const auto kLow = static_cast<std::int64_t>(std::ceil(double(zero - f.PlotBottom()) / grid));
  // With zero = 300, bottom = 420, top = 40 and grid = 50, k runs from -2 (y = 400) to 5 (y = 50).
  // The division is done in double because integer division rounds towards zero, which is wrong
  // for a floor below zero.
  const auto kHigh = static_cast<std::int64_t>(std::floor(double(zero - f.PlotTop()) / grid));
  for (std::int64_t k = kLow; k <= kHigh; ++k) {
    const int y = static_cast<int>(zero - k * grid);
    p.drawLine(f.PlotLeft() - kTickLength, y, f.PlotLeft(), y);
    const QRect box(0, y - kLabelHeight / 2, f.PlotLeft() - kTickLength - kLabelGap, kLabelHeight);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
               SignalLabel(static_cast<int>(k), m_signal.step));
  }
  const QRect caption(QPoint(kChartMargin / 2, kCaptionTop),
                      QPoint(4 * kChartMargin, kChartMargin));
  p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, SignalAxisCaption());
}

void ChartBase::DrawXLabels(QPainter& p, const PlotFrame& f) const {
  p.setPen(Qt::black);
  const int grid = f.XGrid();
  const std::int64_t origin = f.XOrigin();
  // Rounds up to the first tick at or right of the plot's left edge: left = 50, origin = -130 and
  // grid = 40 give 219 / 40 = 5, so x = 70. The lower bound of 0 keeps labels from starting before
  // the origin.
  const std::int64_t first = std::max<std::int64_t>(0, (f.PlotLeft() - origin + grid - 1) / grid);
  for (std::int64_t i = first; origin + i * grid <= f.PlotRight(); ++i) {
    const int x = static_cast<int>(origin + i * grid);
    p.drawLine(x, f.PlotBottom(), x, f.PlotBottom() + kTickLength);
    const QRect box(x - kXLabelWidth / 2, f.PlotBottom() + kTickLength + kLabelGap, kXLabelWidth,
                    kLabelHeight);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, m_xAxis.Label(i));
  }
  const QRect caption(
      QPoint(f.Width() - kChartMargin - kScrollBarThickness, f.Height() - kChartMargin / 2),
      QPoint(f.Width() - 4, f.Height()));
  p.drawText(caption, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, m_xAxis.Caption());
}

void ChartBase::DrawMarkers(QPainter& p, const PlotFrame& f) const {
  p.setPen(QPen(kMarkerColour, 1));
  for (const auto& marker : {m_markerStart, m_markerEnd}) {
    if (!marker) continue;
    const int x = f.XOf(*marker);
    // A marker scrolled out of view is not drawn but stays set.
    if (x >= f.PlotLeft() && x <= f.PlotRight()) p.drawLine(x, f.PlotTop(), x, f.PlotBottom());
  }
  // Deletion and smoothing show just the marker lines; the baseline and the extras belong to the
  // peak cut.
  if (!Modes().peak) return;
  const int zero = f.ZeroLine();
  if (zero >= f.PlotTop() && zero <= f.PlotBottom()) {
    p.setPen(QPen(kMarkerColour, 1, Qt::DashLine));
    p.drawLine(f.PlotLeft(), zero, f.PlotRight(), zero);
  }
  DrawSelectionExtras(p, f);
}

// Steps change first and the layout follows, because scroll extents are counted in grid steps.
// ZoomIn mirrors this.
void ChartBase::ZoomOut(ZoomAxis axis) {
  if (ZoomsSignal(axis)) {
    m_signal.step =
        ZoomsDoubled(axis) ? SignalStepDoubled(m_signal.step) : SignalStepZoomedOut(m_signal.step);
  }
  if (ZoomsX(axis)) m_xAxis.ZoomOut(ZoomsDoubled(axis));
  LayoutChart();
}

void ChartBase::ZoomIn(ZoomAxis axis) {
  if (ZoomsSignal(axis)) {
    m_signal.step =
        ZoomsDoubled(axis) ? SignalStepHalved(m_signal.step) : SignalStepZoomedIn(m_signal.step);
  }
  if (ZoomsX(axis)) m_xAxis.ZoomIn(ZoomsDoubled(axis));
  LayoutChart();
}

// The modes stay on, unlike after a right click, so the next click in a selection mode starts a
// new range.
void ChartBase::ClearSelection() {
  m_markerStart.reset();
  m_markerEnd.reset();
  OnSelectionCleared();
  DrawChart();
}

double ChartBase::MarkerPointAt(const PlotFrame& f, int x) const {
  return f.PointAtOffset(std::int64_t{x} - f.XOrigin());
}

void ChartBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Covers the strips that the buffer does not reach, such as the corner between the scroll bars.
  p.fillRect(rect(), palette().window());
  if (m_buffer.isNull()) return;
  p.drawImage(0, 0, m_buffer);
  const PlotFrame f = Frame();
  if (!f.HasPlot()) return;
  p.setFont(font());
  if (m_cursorX != 0) {
    p.setPen(QPen(kCursorColour, 1));
    p.drawLine(m_cursorX, f.PlotTop(), m_cursorX, f.PlotBottom());
  }
  if (m_showReadout) DrawReadout(p, f);
  if (m_zoomDrawn) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(QRect(m_zoomPress, m_zoomCorner).normalized());
  }
}

void ChartBase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChart();
}

void ChartBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    OnRightPress();
  } else if (event->button() == Qt::LeftButton) {
    OnLeftPress(event->position().toPoint());
  }
}

void ChartBase::OnLeftPress(QPoint pos) {
  // Read once, before SelectAt: placing a marker can run a callback that changes the modes, and
  // the same click must not then start a zoom box.
  const bool selecting = Modes().Selecting();
  if (selecting) SelectAt(pos.x());
  const std::vector<ValueMode> modes =
      AxisDialogModesAt(pos.x(), pos.y(), DrawWidth(), DrawHeight());
  if (!modes.empty()) {
    // The dialogs are modal: this press has no drag to follow.
    m_zoomPressed = false;
    for (ValueMode mode : modes) {
      if (onAxisDialog) onAxisDialog(mode);
    }
    return;
  }
  if (!selecting) {
    m_zoomPressed = true;
    m_zoomDrawn = false;
    m_zoomPress = m_zoomCorner = pos;
  }
}

// Clicks at points 100, 300 and 500 give start 100, then end 300, then start 500 without an end.
// The end may be smaller than the start, so users of the range must allow for both orders.
void ChartBase::SelectAt(int x) {
  const PlotFrame f = Frame();
  if (!f.InsidePlotHorizontally(x)) return;
  const double point = MarkerPointAt(f, x);
  if (!m_markerStart || m_markerEnd) {
    // First marker, or a new range after a complete one: the old range is
    // gone, so nothing acts on half of the new one.
    m_markerStart = point;
    m_markerEnd.reset();
  } else {
    m_markerEnd = point;
  }
  DrawChart();
  OnMarkerPlaced();
}

void ChartBase::OnRightPress() {
  const ChartModes modes = Modes();
  // Selection is left before read-out: with both modes on, the first right click ends the
  // selection and a second one the read-out.
  if (modes.Selecting()) {
    LeaveSelectionModes();
    m_markerStart.reset();
    m_markerEnd.reset();
    m_cursorX = 0;
    m_showReadout = false;
    DrawChart();
  } else if (modes.readout) {
    LeaveReadoutMode();
    m_cursorX = 0;
    m_showReadout = false;
    DrawChart();
  } else {
    ZoomOut(ZoomAxis::BothDoubled);
  }
}

void ChartBase::mouseMoveEvent(QMouseEvent* event) {
  UpdateCursorShape();
  const QPoint pos = event->position().toPoint();
  const ChartModes modes = Modes();
  const bool inside = Frame().InsidePlotHorizontally(pos.x());
  // During a selection the read-out waits for both markers; until then the next branch moves the
  // line without texts. Outside the plot the line stays where it was last.
  if (modes.readout && (!modes.Selecting() || BothMarkersSet())) {
    if (!inside) return;
    m_cursorX = pos.x();
    m_showReadout = true;
    update();
  } else if (modes.Selecting()) {
    if (!inside) return;
    m_cursorX = pos.x();
    m_showReadout = false;
    update();
  } else {
    // Removes a line left over from a mode that has since ended; the test saves a repaint on each
    // ordinary move.
    if (m_cursorX != 0 || m_showReadout) {
      m_cursorX = 0;
      m_showReadout = false;
      update();
    }
    if (m_zoomPressed && (event->buttons() & Qt::LeftButton)) {
      m_zoomCorner = pos;
      m_zoomDrawn = true;
      update();
    }
  }
}

void ChartBase::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_zoomPressed) return;
  m_zoomPressed = false;
  const bool drawn = m_zoomDrawn;
  m_zoomDrawn = false;
  const QPoint moved = event->position().toPoint() - m_zoomPress;
  // A drag counts from 6 pixels in either direction; a shorter one just has its box wiped. The
  // modes are asked again because one may have been switched on during the drag.
  const bool farEnough =
      std::abs(moved.x()) > kZoomBoxMinDrag || std::abs(moved.y()) > kZoomBoxMinDrag;
  if (drawn && farEnough && !Modes().Selecting()) {
    ZoomToBox(m_zoomPress);
  } else if (drawn) {
    update();
  }
}

// Only the press point matters, not the size of the box. With a height of 500 the reference line
// is y = 200, so a press at y = 320 with a grid of 40 scrolls by 3 steps. Horizontally the
// reference is the middle, but a bar at 0 goes to 1 wherever the press was. ZoomIn then lays out
// and draws.
void ChartBase::ZoomToBox(QPoint press) {
  {
    const QSignalBlocker blockSignal(m_signalBar);
    const QSignalBlocker blockX(m_xBar);
    m_signalBar->setValue(m_signalBar->value() +
                          (press.y() - (DrawHeight() / 5) * 2) / m_signal.grid);
    const int x = m_xBar->value();
    m_xBar->setValue(x == 0 ? 1 : x + (press.x() - DrawWidth() / 2) / m_xAxis.Scale().grid);
  }
  ZoomIn(ZoomAxis::BothDoubled);
}

void ChartBase::wheelEvent(QWheelEvent* event) {
  // One page per notch; touchpads send parts of a notch, which add up.
  m_wheelRemainder += event->angleDelta().y();
  // Three deltas of 50 add up to 150: one notch is scrolled and 30 is kept. Negative sums work
  // alike, as the division rounds towards zero.
  const int notches = m_wheelRemainder / kWheelNotch;
  m_wheelRemainder -= notches * kWheelNotch;
  // The sign is turned because a positive delta must lower the bar's value; setValue stops at the
  // ends of the range.
  if (notches != 0) ScrollSignalBy(-notches * m_signalBar->pageStep());
  event->accept();
}

void ChartBase::ScrollSignalBy(int steps) {
  m_signalBar->setValue(m_signalBar->value() + steps);
}

void ChartBase::UpdateCursorShape() {
  Qt::CursorShape shape = Qt::ArrowCursor;
  // A complete range brings the arrow back, and smoothing has no shape of its own. As mouse moves
  // come through here too, a mode changed elsewhere shows at the next move.
  if (!m_markerEnd) {
    const ChartModes modes = Modes();
    if (modes.peak) {
      shape = Qt::CrossCursor;
    } else if (modes.remove) {
      shape = Qt::PointingHandCursor;
    }
  }
  if (cursor().shape() != shape) setCursor(shape);
}
