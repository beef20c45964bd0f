#include "ConcentrationReportPdf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "TextExports.h"

namespace {
constexpr int kPlotLeft = 100;
constexpr int kPlotHeight = 300;
constexpr int kAxisSteps = 10;
constexpr int kValueDecimals = 2;
constexpr int kAmountDecimals = 4;
// Far outside any page, inside int: a damaged file's values cannot overflow.
constexpr double kCoordinateLimit = 1 << 20;

// The scales of the curve in display units; vs in points per unit.
struct SignalScale {
  double xs = 0;
  double vs = 1.0;
  double vmin = 0;
};

// Values read from a file may be anything: the bounds skip what is not a
// number, and such a value is drawn at the bottom of the box.
SignalScale SignalScaleFor(int width, const std::vector<float>& curve) {
  SignalScale s;
  if (curve.empty()) return s;
  s.xs = static_cast<double>(width - 200) / static_cast<double>(curve.size());
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (float v : curve) {
    if (!std::isfinite(v)) continue;
    lo = std::min<double>(lo, v);
    hi = std::max<double>(hi, v);
  }
  if (lo > hi) return s;
  s.vmin = lo;
  const double span = hi - lo;
  // Not held to one point a unit as the signal is: a curve of a few units
  // would lie on the bottom edge. Its range fills half the box.
  s.vs = span > 0 && std::isfinite(span) ? kPlotHeight / span * 0.5 : 1.0;
  return s;
}

int Point(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

void DrawCurve(PdfCanvas& canvas, const SignalScale& s, const std::vector<float>& curve) {
  const int bottom = canvas.Height() - 400;
  canvas.SetStrokeRgb(1, 0, 0);
  std::vector<std::pair<int, int>> points;
  points.reserve(curve.size());
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const double y = std::isfinite(curve[i]) ? (curve[i] - s.vmin) * s.vs + bottom : bottom;
    points.emplace_back(Point(static_cast<double>(i) * s.xs + kPlotLeft), Point(y));
  }
  canvas.Polyline(points);
}

void DrawValueAxis(PdfCanvas& canvas, const SignalScale& s, const ConcFile& report) {
  const int h = canvas.Height();
  canvas.SetFontSize(10);
  canvas.SetFillRgb(1, 0, 0);
  canvas.Text(50, h - 90, report.unitLabel);
  for (int k = 0; k <= kAxisSteps; ++k) {
    if (!report.curve.empty()) {
      const QString value = FormatFixed(30.0 * k / s.vs + s.vmin, kValueDecimals);
      canvas.Text(95 - canvas.TextWidth(value), h - 404 + 30 * k, value);
    }
    canvas.Line(97, h - 400 + 30 * k, kPlotLeft, h - 400 + 30 * k);
  }
}

void DrawResults(PdfCanvas& canvas, const ConcFile& r) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetFontSize(12);
  canvas.SetFillRgb(0, 0, 0);
  canvas.SetStrokeRgb(0, 0, 0);
  DrawSampleRows(canvas, w, h, r.sampleName, r.weight, r.operatorName);
  canvas.Text(kBlockRightX, h - 490,
              QString::asprintf("检测日期：%d年%d月%d日", r.year, r.month, r.day));
  canvas.Text(kBlockLeftX, h - 510, QString::asprintf("积分面积：%d", r.area));
  canvas.Text(kBlockRightX, h - 510, QStringLiteral("气体流量[ml/min]：") + r.flow);
  canvas.Text(kBlockRightX, h - 530,
              QStringLiteral("气体量[mmol/g]：") +
                  FormatFixed(static_cast<double>(r.amount), kAmountDecimals));
}
}  // namespace

bool DrawConcentrationReportPdf(PdfCanvas& canvas, const ReportTexts& texts,
                                const ConcFile& report) {
  if (!canvas.AddPage()) return false;
  DrawPageFrame(canvas, texts);
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetLineWidth(0.5);
  canvas.Rectangle(kPlotLeft, h - 400, w - 200, kPlotHeight);
  const SignalScale scale = SignalScaleFor(w, report.curve);
  if (!report.curve.empty()) DrawCurve(canvas, scale, report.curve);
  DrawValueAxis(canvas, scale, report);
  CurveScale frame;
  frame.width = w;
  frame.height = h;
  DrawTimeAxis(canvas, frame, report.curve.size());
  DrawResults(canvas, report);
  return true;
}

bool WriteConcentrationReportPdf(const QString& path, const ReportTexts& texts,
                                 const ConcFile& report) {
  return WritePdfDocument(
      path, [&](PdfCanvas& canvas) { return DrawConcentrationReportPdf(canvas, texts, report); });
}
