/*
 * Draws the document's signal and temperature series against time and hands the two range markers
 * back to the document as sample indices. A full drawing starts in the base, which calls
 * DrawCurves and the other drawing hooks; AppendLast instead adds the newest segments to the
 * buffer that the last full drawing left. Both paths use the same geometry and take signal values
 * through SignalCurve, so an appended segment meets the curve already there. Mode flags stay in
 * the document: Modes reads them at each call, and the Leave methods clear them.
 */
#include "CKIVView.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "CKIVDoc.h"
#include "ChartLabels.h"
#include "PeakArea.h"
#include "SignalCurve.h"

namespace {

constexpr int kTickLength = 5;    // px
constexpr int kLabelHeight = 16;  // px
constexpr int kLabelGap = 2;      // px between a tick and its label
// The selected duration stands left of the read-out, so that a read-out
// never hides it.
constexpr int kDurationBoxShift = 110;  // px

const QColor kSignalColour(255, 0, 0);
const QColor kTemperatureColour(0, 0, 255);

QPen CurvePen(const QColor& colour) {
  QPen pen(colour, 1);
  pen.setCapStyle(Qt::SquareCap);  // both end points drawn, as ColumnSpans assumes
  return pen;
}

// Clamping before the cast keeps the narrowing in range: -3 becomes 0, and 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping.
std::int32_t ToSampleIndex(std::int64_t sample) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sample, 0, std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::int64_t> SampleOf(const std::optional<double>& point) {
  if (!point) return std::nullopt;
  return static_cast<std::int64_t>(*point);
}

// The point of sample i of a series, none where the value cannot be drawn.
template <class T, class YOf>
std::optional<QPoint> PointOf(const ChartGeometry& g, const T* values, std::int64_t i, YOf yOf) {
  if (!Drawable(values[i])) return std::nullopt;
  return QPoint(g.XOfSample(i), yOf(values[i]));
}

}  // namespace

// m_time is constructed after the ChartBase part, so the base constructor may keep the reference
// but must not call the axis.
CKIVView::CKIVView(CKIVDoc& doc, QWidget* parent) : ChartBase(m_time, parent), m_doc(doc) {}

ChartScales CKIVView::Scales() const {
  const AxisScale& signal = SignalScale();
  const AxisScale& time = m_time.Scale();
  return {signal.step, time.step, signal.grid, time.grid, signal.range, time.range};
}

// Built afresh from the current scales, size and scroll positions; a geometry kept across a scroll
// or a new layout would be stale.
ChartGeometry CKIVView::Geometry() const {
  return ChartGeometry(Scales(), DrawWidth(), DrawHeight(), SignalScrollBar()->value(),
                       SignalMiddle(), XScrollBar()->value());
}

std::optional<std::int64_t> CKIVView::SelectionStart() const {
  return SampleOf(MarkerStart());
}

std::optional<std::int64_t> CKIVView::SelectionEnd() const {
  return SampleOf(MarkerEnd());
}

ChartModes CKIVView::Modes() const {
  return {.peak = m_doc.m_peakMode != 0,
          .remove = m_doc.m_deleteMode != 0,
          .smooth = m_doc.m_denoiseMode != 0,
          .readout = m_doc.m_readoutMode != 0};
}

// DrawChart returns before this hook when the drawing area is empty, so the flag is not set until
// a buffer has been drawn.
void CKIVView::OnChartDrawn() {
  m_doc.m_chartReady = 1;
}

void CKIVView::DrawCurves(QPainter& p, const PlotFrame&) {
  const ChartGeometry g = Geometry();
  // The temperature curve belongs to the voltage unit alone, though its axis is drawn for each
  // unit. It goes first, so the signal lies on top where the two cross.
  if (m_doc.m_concUnit == kUnitVoltage) {
    const std::vector<float>& t = m_doc.m_temperature;
    p.setPen(CurvePen(kTemperatureColour));
    m_curvePainter.DrawSeries(p, g, g.VisibleSamples(static_cast<std::int64_t>(t.size())), t.data(),
                              [&](float celsius) { return g.TemperatureY(celsius); });
  }
  const SignalCurve signal(m_doc, MolarMass(), ConcentrationScale());
  p.setPen(CurvePen(kSignalColour));
  // The lambda is generic because SignalCurve decides which element type is handed over; ValueOf
  // turns each stored value into the plotted one.
  signal.WithValues([&](const auto* values) {
    m_curvePainter.DrawSeries(p, g, g.VisibleSamples(signal.Count()), values,
                              [&](auto stored) { return g.SignalY(signal.ValueOf(stored)); });
  });
}

void CKIVView::DrawRightAxis(QPainter& p, const PlotFrame&) const {
  const ChartGeometry g = Geometry();
  p.setPen(kTemperatureColour);
  // The bound is inclusive: n intervals have n + 1 ticks, the first labelled with the axis
  // minimum.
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
  p.drawText(caption, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, tr("温度(℃)"));
}

void CKIVView::DrawSelectionExtras(QPainter& p, const PlotFrame& f) const {
  if (!ShowsDuration() || !BothMarkersSet()) return;
  const QRect box = ChartTextBox(f, 0).translated(-kDurationBoxShift, 0);
  p.fillRect(box, Qt::white);
  p.setPen(Qt::black);
  // The second click may lie left of the first: markers at samples 500 and 200 still give a
  // duration of 300 samples.
  p.drawText(box, Qt::AlignCenter, DurationText(std::abs(*SelectionEnd() - *SelectionStart())));
}

void CKIVView::DrawReadout(QPainter& p, const PlotFrame& f) const {
  const Readout r = ReadoutAt(m_doc, Geometry().SampleAtX(CursorX()));
  const QRect signalBox = ChartTextBox(f, 0);
  const QRect temperatureBox = ChartTextBox(f, 1);
  p.fillRect(signalBox | temperatureBox, Qt::white);
  p.setPen(kSignalColour);
  p.drawText(signalBox, Qt::AlignCenter, r.signal);
  p.setPen(kTemperatureColour);
  p.drawText(temperatureBox, Qt::AlignCenter, r.temperature);
}

void CKIVView::AppendLast() {
  // Appending extends an existing picture, so it needs a layout and a buffer from an earlier full
  // drawing.
  if (!LaidOut() || BackBuffer().isNull()) return;
  const ChartGeometry g = Geometry();
  if (!g.HasPlot()) return;
  const std::int64_t first = g.FirstVisibleSample();
  QRect dirty;
  {
    QPainter p(&Buffer());
    p.setClipRect(PlotInterior(g));
    // The newest segment of a curve, when both its ends lie at or right of
    // the first visible sample and both can be drawn; samples beyond the
    // right edge are clipped away (no automatic scrolling).
    const auto lastSegment = [&](std::int64_t count, const QColor& colour, const auto* values,
                                 auto yOf) {
      // With first = 8, a count of 10 joins samples 8 and 9, while a count of 9 draws nothing. An
      // empty series leaves here too, before count - 2 is used as an index.
      if (count - first < 2) return;
      const std::optional<QPoint> a = PointOf(g, values, count - 2, yOf);
      const std::optional<QPoint> b = PointOf(g, values, count - 1, yOf);
      if (!a || !b || *a == *b) return;  // as in the full drawing: gaps, repeated points
      p.setPen(CurvePen(colour));
      p.drawLine(*a, *b);
      dirty |= QRect(*a, *b).normalized();
    };
    if (m_doc.m_concUnit == kUnitVoltage) {
      const std::vector<float>& t = m_doc.m_temperature;
      lastSegment(static_cast<std::int64_t>(t.size()), kTemperatureColour, t.data(),
                  [&](float celsius) { return g.TemperatureY(celsius); });
    }
    const SignalCurve signal(m_doc, MolarMass(), ConcentrationScale());
    signal.WithValues([&](const auto* values) {
      lastSegment(signal.Count(), kSignalColour, values,
                  [&](auto stored) { return g.SignalY(signal.ValueOf(stored)); });
    });
  }
  // The extra pixel on each side covers the pen's square ends; the cut to the interior matches the
  // painter's clip.
  dirty = dirty.adjusted(-1, -1, 1, 1) & PlotInterior(g);
  if (!dirty.isEmpty()) update(dirty);
  // A new sample may have arrived under a standing read-out cursor.
  if (ShowsReadout()) update(ChartTextBox(g, 0) | ChartTextBox(g, 1));
}

double CKIVView::MarkerPointAt(const PlotFrame&, int x) const {
  return static_cast<double>(Geometry().SampleAtX(x));
}

// SelectAt sets the start marker first, so SelectionStart has a value here. Start and end are
// stored in click order, not sorted.
void CKIVView::OnMarkerPlaced() {
  if (!BothMarkersSet()) {
    m_doc.m_cutStart = ToSampleIndex(*SelectionStart());
    m_doc.m_cutEnd = 0;
    return;
  }
  m_doc.m_cutEnd = ToSampleIndex(*SelectionEnd());
  if (m_doc.m_cutToFit == 1) {
    const int area = CutToFitValue(m_doc);
    // Cleared before the callback, so that a new request made inside it is not wiped afterwards.
    m_doc.m_cutToFit = 0;
    if (onCutToFit) onCutToFit(area);
  }
}

void CKIVView::OnSelectionCleared() {
  m_doc.m_cutStart = 0;
  m_doc.m_cutEnd = 0;
}

// Clears the document's side only; the base resets its own markers after this call. A fit still
// waiting for an area is told last, when the modes are already off.
void CKIVView::LeaveSelectionModes() {
  m_doc.m_peakMode = 0;
  m_doc.m_deleteMode = 0;
  m_doc.m_denoiseMode = 0;
  OnSelectionCleared();
  if (m_doc.m_cutToFit == 1) {
    m_doc.m_cutToFit = 0;
    if (onCutToFitCancelled) onCutToFitCancelled();
  }
}

void CKIVView::LeaveReadoutMode() {
  m_doc.m_readoutMode = 0;
}

bool CKIVView::TakeZeroRequest() {
  // A chart that does not honour requests leaves the flag standing in the document; otherwise
  // reading it also clears it.
  if (!HonoursZeroRequest() || !m_doc.m_zeroRequest) return false;
  m_doc.m_zeroRequest = 0;
  return true;
}

QString CKIVView::SignalAxisCaption() const {
  return SignalCaption(m_doc.m_concUnit);
}

float CKIVView::MolarMass() const {
  return m_doc.m_molarMass;
}
