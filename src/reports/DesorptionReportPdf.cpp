#include "DesorptionReportPdf.h"

#include "TextExports.h"

namespace {
constexpr int kAmountDecimals = 4;
constexpr int kPrintfDecimals = 6;  // "%f"

// The results without the curve, which the curve page draws from its own
// samples.
DesorptionReportFile ResultsOf(const DesorptionReportFile& r) {
  return {.voltages = {},
          .sampleName = r.sampleName,
          .operatorName = r.operatorName,
          .temperature = r.temperature,
          .weight = r.weight,
          .amountMl = r.amountMl,
          .amountMmol = r.amountMmol,
          .stdPeakArea = r.stdPeakArea,
          .stdPeakVolume = r.stdPeakVolume,
          .peakArea = r.peakArea,
          .desorbedVolume = r.desorbedVolume};
}

QString Fixed(float value, int decimals) {
  return FormatFixed(static_cast<double>(value), decimals);
}

void DrawResults(PdfCanvas& canvas, const CurveScale& scale, const DesorptionReportFile& r) {
  const int w = scale.width;
  const int h = scale.height;
  canvas.SetFillRgb(0, 0, 0);
  canvas.SetStrokeRgb(0, 0, 0);
  DrawSampleRows(canvas, w, h, r.sampleName, r.weight, r.operatorName);
  canvas.Text(kBlockRightX, h - 490,
              QStringLiteral("脱附量[mmol/g]：") + Fixed(r.amountMmol, kAmountDecimals));
  canvas.Text(kBlockLeftX, h - 510,
              QStringLiteral("脱附温度[℃]：") + QString::number(r.temperature));
  canvas.Text(kBlockRightX, h - 510,
              QStringLiteral("脱附量[ml/g]：") + Fixed(r.amountMl, kAmountDecimals));
  canvas.Line(kBlockRuleMargin, h - 520, w - kBlockRuleMargin, h - 520);
  canvas.Text(kBlockLeftX, h - 540,
              QStringLiteral("脉冲峰面积：") + QString::number(r.stdPeakArea));
  canvas.Text(kBlockRightX, h - 540, QStringLiteral("脱附峰面积：") + QString::number(r.peakArea));
  canvas.Text(kBlockLeftX, h - 560,
              QStringLiteral("脉冲峰体积[ml]：") + Fixed(r.stdPeakVolume, kPrintfDecimals));
  canvas.Text(kBlockRightX, h - 560,
              QStringLiteral("脱附总量[ml]：") + Fixed(r.desorbedVolume, kPrintfDecimals));
}
}  // namespace

CurvePageAdditions DesorptionCurvePageAdditions(const DesorptionReportFile& report) {
  CurvePageAdditions additions;
  additions.results = [results = ResultsOf(report)](PdfCanvas& canvas, const CurveScale& scale) {
    DrawResults(canvas, scale, results);
  };
  return additions;
}

bool WriteDesorptionReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                              const DesorptionReportFile& report, CurveOrigin origin) {
  return WritePdfReport(path, texts, liveDoc, report.voltages, DesorptionCurvePageAdditions(report),
                        origin);
}
