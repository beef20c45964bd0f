/*
 * Builds the heat-specific drawing for the PDF curve page and hands it to the common report
 * writer. HeatReportAdditions copies the report into one HeatPdfData, works out the temperature
 * scale once and returns three callbacks sharing that data read-only. Given a canvas and the
 * page's curve scale, they draw the temperature curve with its Tm markers, the temperature axis
 * and the results block. Curve and axis use the same temperature scale, and marker labels and Tm
 * list the same conversion, so their figures agree.
 */
#include "HeatReportPdf.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "HeatReport.h"
#include "ReportCurve.h"
#include "TextExports.h"
#include "TmMarks.h"

namespace {
struct Text {
  Q_DECLARE_TR_FUNCTIONS(HeatReportPdf)
};

constexpr int kPlotLeft = 100;
constexpr int kPlotHeight = 300;
constexpr int kAxisSteps = 10;
constexpr int kAxisPitch = 30;
constexpr double kNearlyConstantSpan = 5.0;  // ℃
// Tm labels climb from the top of the marker line so that neighbours do not
// overlap, and start again at the bottom after the highest step.
constexpr int kLabelRiseStep = 20;
constexpr int kLabelRiseTop = 280;
// Far outside any page, inside int: keeps absurd readings from overflowing.
constexpr double kCoordinateLimit = 1 << 20;

// A temperature t is drawn at (t - offset) * ts above the plot bottom; the axis labels invert
// this, so both formulas must change together.
struct TemperatureScale {
  double ts = 1.0;  // points per ℃
  double offset = 0.0;
};

struct HeatPdfData {
  ReportCurve curve;
  std::vector<ReportMark> marks;
  std::int32_t stdPeakArea = 0;
  std::int32_t peakArea = 0;
  float amount = 0.0f;
  AmountCaptions captions;
  // The x-scale of the screen plot the marks were placed on, not the page's CurveScale::xs; it
  // only turns mark pixels into samples.
  double screenXs = 0.0;
  TemperatureScale temperature;
};

// Unreadable temperatures (NaN) take no part in the bounds.
TemperatureScale ScaleOf(const std::vector<float>& temperatures) {
  double tmin = std::numeric_limits<double>::infinity();
  double tmax = -tmin;
  for (float t : temperatures) {
    if (std::isnan(t)) continue;
    tmin = std::min<double>(tmin, t);
    tmax = std::max<double>(tmax, t);
  }
  TemperatureScale scale;
  // The bounds stay crossed only when no reading was usable; the default scale then avoids
  // arithmetic on infinities.
  if (tmin > tmax) return scale;
  // The curve gets at most half the plot height and never more than one point per degree: a span
  // of 600 gives 300 / 600 * 0.5 = 0.25, while a span of 100 gives 1.5, capped to 1.
  const double span = tmax - tmin;
  // A flat curve has no span: the scale is then the cap.
  scale.ts = span > 0 ? std::min(kPlotHeight / span * 0.5, 1.0) : 1.0;
  // A nearly constant curve keeps offset 0, so a steady 25 ℃ is drawn 25 points above the bottom
  // instead of on the bottom line.
  scale.offset = span < kNearlyConstantSpan ? 0.0 : tmin;
  return scale;
}

int Coordinate(double value, int fallback) {
  // NaN passes through std::clamp unchanged and has no int value, so it needs its own result
  // before the cast.
  if (std::isnan(value)) return fallback;
  return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

float TmOf(const HeatPdfData& d, const ReportMark& mark) {
  return TmFromX(d.curve, mark.x, d.screenXs);
}

void DrawTemperatureCurve(PdfCanvas& canvas, const CurveScale& scale, const HeatPdfData& d) {
  // Samples pair up by index, so the curve ends with the shorter of the two series.
  const std::size_t n = std::min(d.curve.voltage.size(), d.curve.temperature.size());
  if (n == 0) return;
  const int bottom = scale.plotBottom();
  std::vector<std::pair<int, int>> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // An unreadable temperature becomes a point on the plot bottom, which keeps the later samples
    // at their own x.
    const double t = d.curve.temperature[i];
    points.emplace_back(static_cast<int>(static_cast<double>(i) * scale.xs + kPlotLeft),
                        Coordinate((t - d.temperature.offset) * d.temperature.ts + bottom, bottom));
  }
  canvas.SetStrokeRgb(0, 0, 1);
  canvas.Polyline(points);
}

void DrawTmMarkers(PdfCanvas& canvas, const CurveScale& scale, const HeatPdfData& d) {
  const int h = scale.height;
  canvas.SetFontSize(10);
  int rise = kLabelRiseStep;
  for (const ReportMark& mark : d.marks) {
    // Two scales meet here: screenXs turns the screen pixel into a sample index, then the page's
    // xs places that sample. Index 200 at xs 0.5 lands at x = 200.
    const int index = SampleAtX(d.curve, mark.x, d.screenXs);
    const int x = static_cast<int>(index * scale.xs + kPlotLeft);
    canvas.SetStrokeRgb(0, 0, 0);
    canvas.Line(x, h - 399, x, h - 101);
    canvas.SetFillRgb(0, 0, 1);
    canvas.Text(x - 15, h - 100 - rise, FormatFixed(TmOf(d, mark), 1));
    rise += kLabelRiseStep;
    // Labels run from h - 120 down to h - 380 in 14 steps; the 15th mark is back at h - 120.
    if (rise > kLabelRiseTop) rise = kLabelRiseStep;
  }
}

// Without a curve there are no values to show, as on the voltage axis.
void DrawTemperatureAxis(PdfCanvas& canvas, const CurveScale& scale, const HeatPdfData& d) {
  const int w = scale.width;
  const int h = scale.height;
  canvas.SetFontSize(10);
  canvas.SetFillRgb(0, 0, 1);
  canvas.SetStrokeRgb(0, 0, 1);
  canvas.Text(w - 100, h - 90, Text::tr("温度[℃]"));
  for (int k = 0; k <= kAxisSteps; ++k) {
    // Ticks start at h - 400, so they match the curve only while plotBottom() is that same height.
    const int y = h - 400 + kAxisPitch * k;
    if (!d.curve.Empty()) {
      // With ts 0.25 and offset 50, the tick at k = 5 reads 150 / 0.25 + 50 = 650.
      const double value = kAxisPitch * k / d.temperature.ts + d.temperature.offset;
      canvas.Text(w - 95, y - 4, FormatFixed(value, 1));
    }
    canvas.Line(w - 100, y, w - 97, y);
  }
}

void DrawResults(PdfCanvas& canvas, const CurveScale& scale, const HeatPdfData& d) {
  const int w = scale.width;
  const int h = scale.height;
  canvas.SetFontSize(12);
  canvas.SetFillRgb(0, 0, 0);
  canvas.SetStrokeRgb(0, 0, 0);
  canvas.Line(kBlockRuleMargin, h - 450, w - kBlockRuleMargin, h - 450);
  const BlockText block[] = {
      {h - 470, false, Text::tr("标峰面积：") + QString::number(d.stdPeakArea)},
      {h - 470, true, Text::tr("峰面积：") + QString::number(d.peakArea)},
      {h - 490, false, d.captions.mmol + FormatFixed(d.amount, 6)},
      {h - 490, true, d.captions.ml + FormatFixed(AmountMlFromMmol(d.amount), 6)},
  };
  DrawBlockTexts(canvas, block);
  canvas.Line(kBlockRuleMargin, h - 520, w - kBlockRuleMargin, h - 520);
  canvas.Text(kBlockLeftX, h - 540, Text::tr("Tm值列表"));
  int y = h - 560;
  for (const ReportMark& mark : d.marks) {
    canvas.Text(kBlockLeftX, y,
                QStringLiteral("Tm = ") + FormatFixed(TmOf(d, mark), 1) + QStringLiteral("℃"));
    y -= 20;
  }
}
}  // namespace

CurvePageAdditions HeatReportAdditions(const HeatReportFile& report, std::int32_t expType,
                                       double screenXs) {
  auto data = std::make_shared<HeatPdfData>();
  data->curve.voltage = report.voltages;
  data->curve.temperature = report.temperatures;
  data->marks = report.marks;
  data->stdPeakArea = report.stdPeakArea;
  data->peakArea = report.peakArea;
  data->amount = report.amount;
  data->captions = AmountCaptionsFor(expType);
  data->screenXs = screenXs;
  data->temperature = ScaleOf(report.temperatures);
  // The callbacks capture this pointer by value, so the data lives as long as any of them and none
  // can alter it for the others.
  std::shared_ptr<const HeatPdfData> d = std::move(data);
  CurvePageAdditions additions;
  additions.curves = [d](PdfCanvas& canvas, const CurveScale& scale) {
    DrawTemperatureCurve(canvas, scale, *d);
    DrawTmMarkers(canvas, scale, *d);
  };
  additions.axis = [d](PdfCanvas& canvas, const CurveScale& scale) {
    DrawTemperatureAxis(canvas, scale, *d);
  };
  additions.results = [d](PdfCanvas& canvas, const CurveScale& scale) {
    DrawResults(canvas, scale, *d);
  };
  return additions;
}

bool WriteHeatReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                        const HeatReportFile& report, std::int32_t expType, double screenXs,
                        CurveOrigin origin) {
  return WritePdfReport(path, texts, liveDoc, report.voltages,
                        HeatReportAdditions(report, expType, screenXs), origin);
}
