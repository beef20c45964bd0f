#include "ConcentrationReportPdf.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "TextExports.h"

namespace {
struct Text {
  Q_DECLARE_TR_FUNCTIONS(ConcentrationReportPdf)
};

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

// The report file keeps its axis caption as the page made it: the scale's
// label and a Chinese caption of the unit. The caption is shown in the
// reader's language; anything else as it is.
constexpr const char* kUnitCaptions[] = {
    QT_TRANSLATE_NOOP("ConcentrationReportPdf", "浓度(%)"),
    QT_TRANSLATE_NOOP("ConcentrationReportPdf", "浓度(ppm)"),
    QT_TRANSLATE_NOOP("ConcentrationReportPdf", "浓度(mg/m3)"),
};

QString ShownUnitLabel(const QString& stored) {
  for (const char* caption : kUnitCaptions) {
    const QString chinese = QString::fromUtf8(caption);
    if (stored.endsWith(chinese)) return stored.chopped(chinese.size()) + Text::tr(caption);
  }
  return stored;
}

void DrawValueAxis(PdfCanvas& canvas, const SignalScale& s, const ConcFile& report) {
  const int h = canvas.Height();
  canvas.SetFontSize(10);
  canvas.SetFillRgb(1, 0, 0);
  canvas.Text(50, h - 90, ShownUnitLabel(report.unitLabel));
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
  canvas.Line(kBlockRuleMargin, h - 450, w - kBlockRuleMargin, h - 450);
  std::vector<BlockText> block = SampleRowTexts(h, r.sampleName, r.weight, r.operatorName);
  const BlockText rest[] = {
      {h - 490, true, Text::tr("检测日期：%1年%2月%3日").arg(r.year).arg(r.month).arg(r.day)},
      {h - 510, false, Text::tr("积分面积：%1").arg(r.area)},
      {h - 510, true, Text::tr("气体流量[ml/min]：") + r.flow},
      {h - 530, true,
       Text::tr("气体量[mmol/g]：") + FormatFixed(static_cast<double>(r.amount), kAmountDecimals)},
  };
  block.insert(block.end(), std::begin(rest), std::end(rest));
  DrawBlockTexts(canvas, block);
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
  return WritePdfDocument(path, texts.title, [&](PdfCanvas& canvas) {
    return DrawConcentrationReportPdf(canvas, texts, report);
  });
}
