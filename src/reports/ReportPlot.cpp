/*
 * Turns a curve into pixel lines and paints them into a bitmap, which is later copied to the
 * screen inside the frame's border. Scales are worked out first from the curve's range and the
 * plot size; every sample then goes through them to a point held within int range. The points are
 * painted either one segment per sample or reduced to column spans by ColumnWalk. Temperature and
 * Tm marks go on top of the signal, and the horizontal scale is returned with the bitmap so that
 * an x can be turned back into a sample.
 */
#include "ReportPlot.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "DialogUnits.h"

namespace {
const QColor kVoltageColor(255, 0, 0);
const QColor kTemperatureColor(0, 0, 255);
constexpr double kMaxScale = 1.0;
constexpr double kNearlyConstantSpan = 5.0;  // ℃
// Mark and cursor lines run from y = 1 up to, not including, h - 1: the
// frame's border row stays clear.
constexpr int kLineTop = 1;
constexpr int kLabelLeft = 15;
constexpr int kLabelUp = 7;
const QSize kLabelBox(200, 40);  // room for the label; it is not clipped
// Far outside any plot, inside int: keeps absurd readings from overflowing.
constexpr double kCoordinateLimit = 1 << 20;

// Uses half the plot's height for the span, but at most one pixel a unit: with h = 300 a span of
// 1000 gives 0.15, while a span of 50 would give 3 and is held to 1. A flat curve, or a span that
// is NaN, also gets 1, which avoids the division.
double Scale(double h, double span) {
  if (!(span > 0.0)) return kMaxScale;
  return std::min(h / span * 0.5, kMaxScale);
}

// Values in display units span a few units where the signal spans thousands
// of µV: held to one pixel a unit they would lie on the bottom edge.
double SpanScale(double h, double span) {
  // An infinite span would give a scale of 0, so it takes the fallback as well.
  if (!(span > 0.0) || !std::isfinite(span)) return kMaxScale;
  return h / span * 0.5;
}

// Converting NaN or an out-of-range double to int is undefined in C++, so NaN becomes 0 and the
// rest is clamped before the cast.
int Pixel(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// Needs n of at least 1, because the EverySample branch reads pointAt(0) unconditionally; the
// callers return or skip the curve before that when there is nothing to draw.
template <typename PointAt>
void DrawCurve(QPainter& painter, int n, const PlotStyle& style, QColor color, PointAt pointAt) {
  painter.setPen(QPen(color, 1, Qt::SolidLine));
  if (style.drawing == CurveDrawing::EverySample) {
    std::vector<QLine> lines;
    lines.reserve(static_cast<std::size_t>(n));
    QPoint previous = pointAt(0);
    lines.emplace_back(previous, previous);  // a curve of one sample
    for (int i = 1; i < n; ++i) {
      const QPoint p = pointAt(i);
      lines.emplace_back(previous, p);
      previous = p;
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    return;
  }
  // The walk owns the lines that Finish returns by reference, so it has to outlive the drawLines
  // call.
  ColumnWalk walk;
  for (int i = 0; i < n; ++i) walk.Add(pointAt(i));
  const std::vector<QLine>& lines = walk.Finish();
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}
}  // namespace

PlotScales ComputePlotScales(const ReportCurve& curve, QSize plot) {
  PlotScales s;
  if (curve.Empty()) return s;
  const double h = plot.height();
  // 1200 samples on a plot 600 pixels wide give 0.5 pixels a sample. The last sample then lies at
  // 1199 x 0.5 = 599.5, still inside the width.
  s.xs = static_cast<double>(plot.width()) / curve.Size();
  const auto [vlow, vhigh] = std::minmax_element(curve.voltage.begin(), curve.voltage.end());
  s.vmin = *vlow;
  s.vs = Scale(h, static_cast<double>(*vhigh) - *vlow);
  // Starting from reversed infinities leaves tmin above tmax when there is no temperature or each
  // one is NaN, which the check after the loop relies on.
  double tmin = std::numeric_limits<double>::infinity();
  double tmax = -tmin;
  for (float t : curve.temperature) {
    if (std::isnan(t)) continue;
    tmin = std::min<double>(tmin, t);
    tmax = std::max<double>(tmax, t);
  }
  if (tmin > tmax) return s;  // no temperatures
  s.ts = Scale(h, tmax - tmin);
  // A nearly constant temperature is measured from 0 instead of its minimum, so its height shows
  // its level: readings of 30 to 33 on a plot 300 high get scale 1 and lie 30 to 33 pixels above
  // the bottom.
  s.tOffset = tmax - tmin < kNearlyConstantSpan ? 0.0 : tmin;
  return s;
}

double ReportPlotXScale(const ReportCurve& curve) {
  return ComputePlotScales(curve, DluSize(kReportPlotDlu.width(), kReportPlotDlu.height())).xs;
}

QPoint VoltagePoint(const ReportCurve& curve, const PlotScales& s, int h, int i) {
  const double v = curve.voltage[static_cast<std::size_t>(i)];
  // Rows grow downwards, so the height is taken from h: the lowest value maps to h, and the
  // highest to h / 2 when the scale is not capped.
  return {Pixel(i * s.xs), Pixel(h - (v - s.vmin) * s.vs)};
}

QPoint TemperaturePoint(const ReportCurve& curve, const PlotScales& s, int h, int i) {
  const double t = curve.temperature[static_cast<std::size_t>(i)];
  return {Pixel(i * s.xs), Pixel(h - (t - s.tOffset) * s.ts)};
}

void ColumnWalk::AddSpan(const CurveColumn& column) {
  m_lines.emplace_back(column.x, column.low, column.x, column.high);
}

// A column is closed only by the first point of the next one. Points (3,10), (3,14), (3,12), (4,9)
// give, on the fourth, the span from 10 to 14 at x = 3 and the join from (3,12) to (4,9).
void ColumnWalk::Add(QPoint p) {
  const std::optional<CurveColumn> closed = m_columns.Add(p.x(), p.y());
  if (!closed) return;
  AddSpan(*closed);
  m_lines.emplace_back(closed->x, closed->last, p.x(), p.y());
}

const std::vector<QLine>& ColumnWalk::Finish() {
  // No further point closes the last column, so without this step its span would be missing.
  if (const std::optional<CurveColumn> closed = m_columns.Close()) AddSpan(*closed);
  return m_lines;
}

// xs must be the scale of the plot the mark was placed on, since the label's temperature is looked
// up from mark.x.
void DrawTmMark(QPainter& painter, const ReportCurve& curve, double xs, int h, TmMark mark) {
  painter.setPen(QPen());
  painter.drawLine(mark.x, kLineTop, mark.x, h - 2);
  painter.setPen(kTemperatureColor);
  const QRect box(QPoint(mark.x - kLabelLeft, mark.y - kLabelUp), kLabelBox);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, TmLabel(TmFromX(curve, mark.x, xs)));
}

RenderedPlot RenderReportPlot(const ReportCurve& curve, QSize plot, const PlotStyle& style) {
  RenderedPlot out;
  out.bitmap = QImage(plot, QImage::Format_RGB32);
  out.bitmap.fill(style.background);
  // An empty result keeps xs at 0, which SampleAtX answers with sample 0.
  if (curve.Empty() || plot.isEmpty()) return out;
  const PlotScales s = ComputePlotScales(curve, plot);
  out.xs = s.xs;
  const int h = plot.height();
  QPainter painter(&out.bitmap);
  DrawCurve(painter, curve.Size(), style, kVoltageColor,
            [&](int i) { return VoltagePoint(curve, s, h, i); });
  // The temperatures may be fewer than the voltages; the smaller count keeps TemperaturePoint
  // inside its vector.
  const int temperatures = std::min(curve.Size(), static_cast<int>(curve.temperature.size()));
  if (style.temperature && temperatures > 0) {
    DrawCurve(painter, temperatures, style, kTemperatureColor,
              [&](int i) { return TemperaturePoint(curve, s, h, i); });
  }
  if (style.marks) {
    for (const TmMark& mark : *style.marks) DrawTmMark(painter, curve, s.xs, h, mark);
  }
  return out;
}

// Values that are not numbers (a damaged file) stay out of the bounds.
RenderedPlot RenderSignalPlot(const std::vector<float>& signal, QSize plot,
                              const PlotStyle& style) {
  RenderedPlot out;
  out.bitmap = QImage(plot, QImage::Format_RGB32);
  out.bitmap.fill(style.background);
  if (signal.empty() || plot.isEmpty()) return out;
  const int n = static_cast<int>(signal.size());
  out.xs = static_cast<double>(plot.width()) / n;
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (float v : signal) {
    if (!std::isfinite(v)) continue;
    lo = std::min<double>(lo, v);
    hi = std::max<double>(hi, v);
  }
  const double vmin = lo > hi ? 0.0 : lo;
  // Without a finite value the bounds are still reversed, so 0 and scale 1 stand in. Otherwise a
  // span of 3 on a height of 300 gives 50 pixels a unit, 150 rows in all.
  const double vs = lo > hi ? kMaxScale : SpanScale(plot.height(), hi - lo);
  const int h = plot.height();
  QPainter painter(&out.bitmap);
  DrawCurve(painter, n, style, kVoltageColor, [&](int i) {
    const double v = signal[static_cast<std::size_t>(i)];
    return QPoint(Pixel(i * out.xs), Pixel(h - (v - vmin) * vs));
  });
  return out;
}

void PresentPlot(QPainter& screen, const QImage& bitmap) {
  // The same rectangle is source and target, so nothing is scaled or shifted: a 600 x 300 bitmap
  // gives its inner 598 x 298 pixels at (1,1). A side of 2 pixels or less leaves nothing to copy.
  const QRect inside(1, 1, bitmap.width() - 2, bitmap.height() - 2);
  if (inside.isEmpty()) return;
  screen.drawImage(inside.topLeft(), bitmap, inside);
}

void DrawCursorLine(QPainter& screen, int x, int h) {
  screen.setPen(QPen());
  screen.drawLine(x, kLineTop, x, h - 2);
}
