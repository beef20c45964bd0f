#include "CKIVView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "CKIVDoc.h"
#include "ChartLabels.h"
#include "SelectionArea.h"
#include "SignalCurve.h"

namespace {

constexpr int kArrowScrollStep = 2;  // positions per arrow button
constexpr int kTickLength = 5;       // px
constexpr int kLabelHeight = 16;     // px
constexpr int kLabelGap = 2;         // px between a tick and its label
constexpr int kZoomBoxMinDrag = 5;   // px the pointer must move to zoom
constexpr int kWheelNotch = 120;     // eighths of a degree
constexpr int kFontPixels = 12;
// Text boxes at the top right of the plot: the read-out in two rows, the
// selected duration left of it so that a read-out never hides it.
constexpr int kTextBoxLeft = 130;  // px left of the plot's right edge
constexpr int kTextBoxRight = 30;
constexpr int kTextBoxTop = 20;
constexpr int kTextBoxHeight = 20;
constexpr int kDurationBoxShift = 110;  // px further left than the read-out

const QColor kSignalColour(255, 0, 0);
const QColor kTemperatureColour(0, 0, 255);
const QColor kGridColour(210, 210, 210);
const QColor kMarkerColour(0, 128, 0);
const QColor kCursorColour(80, 80, 80);

QRect TextBox(const ChartGeometry& g, int row) {
  return QRect(QPoint(g.PlotRight() - kTextBoxLeft, kTextBoxTop + row * kTextBoxHeight),
               QPoint(g.PlotRight() - kTextBoxRight, kTextBoxTop + (row + 1) * kTextBoxHeight));
}

QRect DurationBox(const ChartGeometry& g) {
  return TextBox(g, 0).translated(-kDurationBoxShift, 0);
}

// The plot without its axis lines: curves never paint over the axes, so a
// segment appended later gives the same picture as a full drawing.
QRect PlotInterior(const ChartGeometry& g) {
  return QRect(QPoint(g.PlotLeft() + 1, g.PlotTop() + 1),
               QPoint(g.PlotRight() - 1, g.PlotBottom() - 1));
}

QPen CurvePen(const QColor& colour) {
  QPen pen(colour, 1);
  pen.setCapStyle(Qt::SquareCap);  // both end points drawn, as ColumnSpans assumes
  return pen;
}

std::int32_t ToSampleIndex(std::int64_t sample) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sample, 0, std::numeric_limits<std::int32_t>::max()));
}

void ApplyExtent(QScrollBar* bar, const ScrollExtent& extent, int position) {
  bar->setRange(0, extent.Span());
  bar->setPageStep(extent.page);
  bar->setValue(position);
}

}  // namespace

CKIVView::CKIVView(CKIVDoc& doc, QWidget* parent)
    : QWidget(parent),
      m_doc(doc),
      m_signalBar(new QScrollBar(Qt::Vertical, this)),
      m_timeBar(new QScrollBar(Qt::Horizontal, this)) {
  setMinimumSize(200, 150);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont labels = font();
  labels.setPixelSize(kFontPixels);
  setFont(labels);
  m_signalBar->setObjectName(QStringLiteral("signalScrollBar"));  // control 2000
  m_timeBar->setObjectName(QStringLiteral("timeScrollBar"));      // control 2001
  for (QScrollBar* bar : {m_signalBar, m_timeBar}) {
    bar->setSingleStep(kArrowScrollStep);
    bar->setRange(0, 0);
    connect(bar, &QScrollBar::valueChanged, this, [this] { DrawChart(); });
  }
  m_signalExtent = ExtentOf(0);
  m_timeExtent = ExtentOf(0);
  PlaceScrollBars();
}

int CKIVView::DrawWidth() const {
  return std::max(0, width() - kScrollBarThickness);
}

int CKIVView::DrawHeight() const {
  return std::max(0, height() - kScrollBarThickness);
}

ChartGeometry CKIVView::Geometry() const {
  return ChartGeometry(m_scales, DrawWidth(), DrawHeight(), m_signalBar->value(),
                       m_signalExtent.steps / 2, m_timeBar->value());
}

void CKIVView::SetSignalStep(float mv) {
  if (!std::isfinite(mv) || mv <= 0.0f) return;
  m_scales.signalStep = std::clamp(mv, kMinSignalStep, kMaxSignalStep);
}

void CKIVView::SetTimeStep(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  m_scales.timeStep = std::clamp(seconds, kMinTimeStep, kMaxTimeStep);
}

void CKIVView::SetSignalRange(float mv) {
  if (!std::isfinite(mv) || mv <= 0.0f) return;
  m_scales.signalRange = mv;
}

void CKIVView::SetTimeRange(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  m_scales.timeRange = seconds;
}

void CKIVView::PlaceScrollBars() {
  m_signalBar->setGeometry(DrawWidth(), 0, kScrollBarThickness, DrawHeight());
  m_timeBar->setGeometry(0, DrawHeight(), DrawWidth(), kScrollBarThickness);
}

void CKIVView::LayoutChart() {
  PlaceScrollBars();
  const ScrollExtent signal = ExtentOf(VerticalSteps(m_scales, DrawHeight()));
  const ScrollExtent time = ExtentOf(HorizontalSteps(m_scales, DrawWidth()));
  const int signalMiddle = signal.steps / 2;
  int signalPosition = signalMiddle;
  int timePosition = 0;
  if (m_laidOut) {
    // A centred zero line stays centred; rescaling an odd extent by half
    // would round it one grid step off the middle.
    const bool centred = m_signalBar->value() == m_signalExtent.steps / 2;
    signalPosition =
        centred ? signalMiddle
                : RescaledPosition(m_signalBar->value(), m_signalExtent, signal, signalMiddle);
    timePosition = RescaledPosition(m_timeBar->value(), m_timeExtent, time, 0);
  }
  if (HonoursZeroRequest() && m_doc.m_zeroRequest) {
    signalPosition = signalMiddle;
    m_doc.m_zeroRequest = 0;
  }
  {
    const QSignalBlocker blockSignal(m_signalBar);
    const QSignalBlocker blockTime(m_timeBar);
    ApplyExtent(m_signalBar, signal, signalPosition);
    ApplyExtent(m_timeBar, time, timePosition);
  }
  m_signalExtent = signal;
  m_timeExtent = time;
  m_laidOut = true;
  DrawChart();
}

bool CKIVView::EnsureBuffer() {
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

void CKIVView::DrawChart() {
  if (!EnsureBuffer()) return;
  const ChartGeometry g = Geometry();
  {
    QPainter p(&m_buffer);
    p.setFont(font());
    p.fillRect(QRect(0, 0, g.Width(), g.Height()), Qt::white);
    if (g.HasPlot()) {
      DrawGrid(p, g);
      DrawCurves(p, g);
      DrawAxes(p, g);
      DrawSignalLabels(p, g);
      DrawTimeLabels(p, g);
      DrawTemperatureLabels(p, g);
      DrawMarkers(p, g);
    }
  }
  m_doc.m_chartReady = 1;
  UpdateCursorShape();
  update();
}

void CKIVView::DrawGrid(QPainter& p, const ChartGeometry& g) const {
  p.setPen(QPen(kGridColour, 1, Qt::DotLine));
  const int grid = m_scales.signalGrid;
  // Signal grid lines every grid step from the zero line, time grid lines
  // every grid step from the time origin.
  const int zero = g.ZeroLine();
  for (int y = zero - (zero - g.PlotTop()) / grid * grid; y < g.PlotBottom(); y += grid) {
    if (y > g.PlotTop()) p.drawLine(g.PlotLeft(), y, g.PlotRight(), y);
  }
  for (int x = g.TimeOrigin(); x < g.PlotRight(); x += m_scales.timeGrid) {
    if (x > g.PlotLeft()) p.drawLine(x, g.PlotTop(), x, g.PlotBottom());
  }
}

void CKIVView::DrawCurves(QPainter& p, const ChartGeometry& g) {
  p.setClipRect(PlotInterior(g));
  const int columns = g.PlotRight() - g.PlotLeft();
  if (m_doc.m_concUnit == 0) {
    const std::vector<float>& t = m_doc.m_temperature;
    const auto range = g.VisibleSamples(static_cast<std::int64_t>(t.size()));
    p.setPen(CurvePen(kTemperatureColour));
    m_curvePainter.Draw(p, range.first, range.last, columns, [&](std::int64_t i) {
      return QPoint(g.XOfSample(i), g.TemperatureY(t[static_cast<std::size_t>(i)]));
    });
  }
  const SignalCurve signal(m_doc, MolarMass(), ConcentrationScale());
  const auto range = g.VisibleSamples(signal.Count());
  p.setPen(CurvePen(kSignalColour));
  m_curvePainter.Draw(p, range.first, range.last, columns, [&](std::int64_t i) {
    return QPoint(g.XOfSample(i), g.SignalY(signal.Value(i)));
  });
  p.setClipping(false);
}

void CKIVView::DrawAxes(QPainter& p, const ChartGeometry& g) const {
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(g.PlotLeft(), g.PlotTop(), g.PlotLeft(), g.PlotBottom());
  p.drawLine(g.PlotLeft(), g.PlotBottom(), g.PlotRight(), g.PlotBottom());
  p.drawLine(g.PlotRight(), g.PlotTop(), g.PlotRight(), g.PlotBottom());
}

void CKIVView::DrawSignalLabels(QPainter& p, const ChartGeometry& g) const {
  p.setPen(Qt::black);
  const int grid = m_scales.signalGrid;
  const std::int64_t zero = g.ZeroLine();
  // Grid step k lies at y = zero - k × grid; keep those inside the plot.
  const auto kLow = static_cast<std::int64_t>(std::ceil(double(zero - g.PlotBottom()) / grid));
  const auto kHigh = static_cast<std::int64_t>(std::floor(double(zero - g.PlotTop()) / grid));
  for (std::int64_t k = kLow; k <= kHigh; ++k) {
    const int y = static_cast<int>(zero - k * grid);
    p.drawLine(g.PlotLeft() - kTickLength, y, g.PlotLeft(), y);
    const QRect box(0, y - kLabelHeight / 2, g.PlotLeft() - kTickLength - kLabelGap, kLabelHeight);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
               SignalLabel(static_cast<int>(k), m_scales.signalStep));
  }
  const QRect caption(QPoint(kChartMargin / 2, kCaptionTop),
                      QPoint(4 * kChartMargin, kChartMargin));
  p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, SignalAxisCaption());
}

void CKIVView::DrawTimeLabels(QPainter& p, const ChartGeometry& g) const {
  p.setPen(Qt::black);
  const int grid = m_scales.timeGrid;
  const std::int64_t origin = g.TimeOrigin();
  const std::int64_t first = std::max<std::int64_t>(0, (g.PlotLeft() - origin + grid - 1) / grid);
  for (std::int64_t i = first; origin + i * grid <= g.PlotRight(); ++i) {
    const int x = static_cast<int>(origin + i * grid);
    p.drawLine(x, g.PlotBottom(), x, g.PlotBottom() + kTickLength);
    const auto seconds = static_cast<std::int64_t>(static_cast<double>(i) * m_scales.timeStep);
    const QRect box(x - 50, g.PlotBottom() + kTickLength + kLabelGap, 100, kLabelHeight);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, TimeLabel(seconds));
  }
  const QRect caption(
      QPoint(g.Width() - kChartMargin - kScrollBarThickness, g.Height() - kChartMargin / 2),
      QPoint(g.Width() - 4, g.Height()));
  p.drawText(caption, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
             QStringLiteral("时间(min)"));
}

void CKIVView::DrawTemperatureLabels(QPainter& p, const ChartGeometry& g) const {
  p.setPen(kTemperatureColour);
  for (int k = 0; k <= kTemperatureIntervals; ++k) {
    const int y = g.TemperatureLabelY(k);
    p.drawLine(g.PlotRight(), y, g.PlotRight() + kTickLength, y);
    const QRect box(g.PlotRight() + kTickLength + kLabelGap, y - kLabelHeight / 2,
                    kChartMargin - kTickLength - kLabelGap, kLabelHeight);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               QString::asprintf("%d", kTemperatureAxisMin + k * kTemperatureAxisStep));
  }
  const QRect caption(QPoint(g.PlotRight() - kChartMargin, kCaptionTop),
                      QPoint(g.Width() - 4, kChartMargin - kLabelGap));
  p.drawText(caption, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
             QStringLiteral("温度(℃)"));
}

void CKIVView::DrawMarkers(QPainter& p, const ChartGeometry& g) const {
  p.setPen(QPen(kMarkerColour, 1));
  for (const auto& marker : {m_selectionStart, m_selectionEnd}) {
    if (!marker) continue;
    const int x = g.XOfSample(*marker);
    if (x >= g.PlotLeft() && x <= g.PlotRight()) p.drawLine(x, g.PlotTop(), x, g.PlotBottom());
  }
  if (!m_doc.m_peakMode) return;
  const int zero = g.ZeroLine();
  if (zero >= g.PlotTop() && zero <= g.PlotBottom()) {
    p.setPen(QPen(kMarkerColour, 1, Qt::DashLine));
    p.drawLine(g.PlotLeft(), zero, g.PlotRight(), zero);
  }
  if (ShowsDuration() && BothMarkersSet()) {
    const QRect box = DurationBox(g);
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, DurationText(std::abs(*m_selectionEnd - *m_selectionStart)));
  }
}

void CKIVView::AppendLast() {
  if (!m_laidOut || m_buffer.isNull()) return;
  const ChartGeometry g = Geometry();
  if (!g.HasPlot()) return;
  const std::int64_t first = g.FirstVisibleSample();
  QRect dirty;
  {
    QPainter p(&m_buffer);
    p.setClipRect(PlotInterior(g));
    // The newest segment of a curve, when both its ends lie at or right of
    // the first visible sample; samples beyond the right edge are clipped
    // away (no automatic scrolling).
    const auto lastSegment = [&](std::int64_t count, const QColor& colour, auto pointOf) {
      if (count - first < 2) return;
      const QPoint a = pointOf(count - 2);
      const QPoint b = pointOf(count - 1);
      if (a == b) return;  // as in the full drawing, which skips repeated points
      p.setPen(CurvePen(colour));
      p.drawLine(a, b);
      dirty |= QRect(a, b).normalized();
    };
    if (m_doc.m_concUnit == 0) {
      const std::vector<float>& t = m_doc.m_temperature;
      lastSegment(static_cast<std::int64_t>(t.size()), kTemperatureColour, [&](std::int64_t i) {
        return QPoint(g.XOfSample(i), g.TemperatureY(t[static_cast<std::size_t>(i)]));
      });
    }
    const SignalCurve signal(m_doc, MolarMass(), ConcentrationScale());
    lastSegment(signal.Count(), kSignalColour,
                [&](std::int64_t i) { return QPoint(g.XOfSample(i), g.SignalY(signal.Value(i))); });
  }
  dirty = dirty.adjusted(-1, -1, 1, 1) & PlotInterior(g);
  if (!dirty.isEmpty()) update(dirty);
  // A new sample may have arrived under a standing read-out cursor.
  if (m_showReadout) update(TextBox(g, 0) | TextBox(g, 1));
}

void CKIVView::ZoomOut(ZoomAxis axis) {
  ZoomOutScales(m_scales, axis);
  LayoutChart();
}

void CKIVView::ZoomIn(ZoomAxis axis) {
  ZoomInScales(m_scales, axis);
  LayoutChart();
}

void CKIVView::ClearSelection() {
  m_selectionStart.reset();
  m_selectionEnd.reset();
  m_doc.m_cutStart = 0;
  m_doc.m_cutEnd = 0;
  DrawChart();
}

QString CKIVView::SignalAxisCaption() const {
  return SignalCaption(m_doc.m_concUnit);
}

float CKIVView::MolarMass() const {
  return m_doc.m_molarMass;
}

bool CKIVView::InSelectionMode() const {
  return m_doc.m_peakMode || m_doc.m_deleteMode || m_doc.m_denoiseMode;
}

void CKIVView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (m_buffer.isNull()) return;
  p.drawImage(0, 0, m_buffer);
  const ChartGeometry g = Geometry();
  if (!g.HasPlot()) return;
  p.setFont(font());
  if (m_cursorX != 0) {
    p.setPen(QPen(kCursorColour, 1));
    p.drawLine(m_cursorX, g.PlotTop(), m_cursorX, g.PlotBottom());
  }
  if (m_showReadout) DrawReadout(p, g);
  if (m_zoomDrawn) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(QRect(m_zoomPress, m_zoomCorner).normalized());
  }
}

void CKIVView::DrawReadout(QPainter& p, const ChartGeometry& g) const {
  const Readout r = ReadoutAt(m_doc, g.SampleAtX(m_cursorX));
  const QRect signalBox = TextBox(g, 0);
  const QRect temperatureBox = TextBox(g, 1);
  p.fillRect(signalBox | temperatureBox, Qt::white);
  p.setPen(kSignalColour);
  p.drawText(signalBox, Qt::AlignCenter, r.signal);
  p.setPen(kTemperatureColour);
  p.drawText(temperatureBox, Qt::AlignCenter, r.temperature);
}

void CKIVView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChart();
}

void CKIVView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    OnRightPress();
  } else if (event->button() == Qt::LeftButton) {
    OnLeftPress(event->position().toPoint());
  }
}

void CKIVView::OnLeftPress(QPoint pos) {
  const bool selecting = InSelectionMode();
  if (selecting) SelectAt(pos.x());
  const std::vector<int> modes = AxisDialogModesAt(pos.x(), pos.y(), DrawWidth(), DrawHeight());
  if (!modes.empty()) {
    // The dialogs are modal: this press has no drag to follow.
    m_zoomPressed = false;
    for (int mode : modes) {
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

void CKIVView::SelectAt(int x) {
  const ChartGeometry g = Geometry();
  if (!g.InsidePlotHorizontally(x)) return;
  const std::int64_t sample = g.SampleAtX(x);
  if (!m_selectionStart || m_selectionEnd) {
    // First marker, or a new range after a complete one: the old range is
    // gone, so no range timer acts on half of the new one.
    m_selectionStart = sample;
    m_selectionEnd.reset();
    m_doc.m_cutStart = ToSampleIndex(sample);
    m_doc.m_cutEnd = 0;
    DrawChart();
    return;
  }
  m_selectionEnd = sample;
  m_doc.m_cutEnd = ToSampleIndex(sample);
  DrawChart();
  if (m_doc.m_cutToFit == 1) {
    const int area = CutToFitValue(m_doc);
    m_doc.m_cutToFit = 0;
    if (onCutToFit) onCutToFit(area);
  }
}

void CKIVView::OnRightPress() {
  if (InSelectionMode()) {
    m_doc.m_peakMode = 0;
    m_doc.m_deleteMode = 0;
    m_doc.m_denoiseMode = 0;
    m_selectionStart.reset();
    m_selectionEnd.reset();
    m_doc.m_cutStart = 0;
    m_doc.m_cutEnd = 0;
    m_cursorX = 0;
    m_showReadout = false;
    DrawChart();
    if (m_doc.m_cutToFit == 1) {
      m_doc.m_cutToFit = 0;
      if (onCutToFitCancelled) onCutToFitCancelled();
    }
  } else if (m_doc.m_readoutMode) {
    m_doc.m_readoutMode = 0;
    m_cursorX = 0;
    m_showReadout = false;
    DrawChart();
  } else {
    ZoomOut(ZoomAxis::BothDoubled);
  }
}

void CKIVView::mouseMoveEvent(QMouseEvent* event) {
  UpdateCursorShape();
  const QPoint pos = event->position().toPoint();
  const bool selecting = InSelectionMode();
  const bool inside = Geometry().InsidePlotHorizontally(pos.x());
  if (m_doc.m_readoutMode && (!selecting || BothMarkersSet())) {
    if (!inside) return;
    m_cursorX = pos.x();
    m_showReadout = true;
    update();
  } else if (selecting) {
    if (!inside) return;
    m_cursorX = pos.x();
    m_showReadout = false;
    update();
  } else {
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

void CKIVView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_zoomPressed) return;
  m_zoomPressed = false;
  const bool drawn = m_zoomDrawn;
  m_zoomDrawn = false;
  const QPoint moved = event->position().toPoint() - m_zoomPress;
  const bool farEnough =
      std::abs(moved.x()) > kZoomBoxMinDrag || std::abs(moved.y()) > kZoomBoxMinDrag;
  if (drawn && farEnough && !InSelectionMode()) {
    ZoomToBox(m_zoomPress);
  } else if (drawn) {
    update();
  }
}

void CKIVView::ZoomToBox(QPoint press) {
  {
    const QSignalBlocker blockSignal(m_signalBar);
    const QSignalBlocker blockTime(m_timeBar);
    m_signalBar->setValue(m_signalBar->value() +
                          (press.y() - (DrawHeight() / 5) * 2) / m_scales.signalGrid);
    const int time = m_timeBar->value();
    m_timeBar->setValue(time == 0 ? 1 : time + (press.x() - DrawWidth() / 2) / m_scales.timeGrid);
  }
  ZoomIn(ZoomAxis::BothDoubled);
}

void CKIVView::wheelEvent(QWheelEvent* event) {
  // One page per notch; touchpads send parts of a notch, which add up.
  m_wheelRemainder += event->angleDelta().y();
  const int notches = m_wheelRemainder / kWheelNotch;
  m_wheelRemainder -= notches * kWheelNotch;
  if (notches != 0) ScrollSignalBy(-notches * m_signalBar->pageStep());
  event->accept();
}

void CKIVView::ScrollSignalBy(int steps) {
  m_signalBar->setValue(m_signalBar->value() + steps);
}

void CKIVView::UpdateCursorShape() {
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (!m_selectionEnd) {
    if (m_doc.m_peakMode) {
      shape = Qt::CrossCursor;
    } else if (m_doc.m_deleteMode) {
      shape = Qt::PointingHandCursor;
    }
  }
  if (cursor().shape() != shape) setCursor(shape);
}
