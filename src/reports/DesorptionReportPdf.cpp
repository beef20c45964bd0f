/*
 * Supplies the desorption results as an addition to the common report. The voltages go straight to
 * WritePdfReport, while the remaining fields are copied into a callback that receives the canvas
 * and scale when it is called. DrawResults then places the block by fixed distances from the top
 * of the page, so its rows and rules have to be moved together.
 */
#include "DesorptionReportPdf.h"

#include <QCoreApplication>
#include <vector>

#include "TextExports.h"

namespace {
struct Text {
  Q_DECLARE_TR_FUNCTIONS(DesorptionReportPdf)
};

constexpr int kAmountDecimals = 4;
constexpr int kPrintfDecimals = 6;  // "%f"

// The results without the curve, which the curve page draws from its own
// samples.
DesorptionReportFile ResultsOf(const DesorptionReportFile& r) {
  // Voltages are left empty so that the callback does not carry a second copy of the whole curve.
  // A new result field must be added here too, or the block would draw its default value.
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
  canvas.Line(kBlockRuleMargin, h - 450, w - kBlockRuleMargin, h - 450);
  // The shared sample rows come first and the desorption rows are appended, so that one
  // DrawBlockTexts call lays out the whole block.
  std::vector<BlockText> block = SampleRowTexts(h, r.sampleName, r.weight, r.operatorName);
  const BlockText rest[] = {
      {h - 490, true, Text::tr("脱附量[mmol/g]：") + Fixed(r.amountMmol, kAmountDecimals)},
      {h - 510, false, Text::tr("脱附温度[℃]：") + QString::number(r.temperature)},
      {h - 510, true, Text::tr("脱附量[ml/g]：") + Fixed(r.amountMl, kAmountDecimals)},
      {h - 540, false, Text::tr("脉冲峰面积：") + QString::number(r.stdPeakArea)},
      {h - 540, true, Text::tr("脱附峰面积：") + QString::number(r.peakArea)},
      {h - 560, false, Text::tr("脉冲峰体积[ml]：") + Fixed(r.stdPeakVolume, kPrintfDecimals)},
      {h - 560, true, Text::tr("脱附总量[ml]：") + Fixed(r.desorbedVolume, kPrintfDecimals)},
  };
  block.insert(block.end(), std::begin(rest), std::end(rest));
  DrawBlockTexts(canvas, block);
  // Separates the amounts from the peak data: at a height of 800 the rule is at 280, between the
  // rows at 290 and 260.
  canvas.Line(kBlockRuleMargin, h - 520, w - kBlockRuleMargin, h - 520);
}
}  // namespace

CurvePageAdditions DesorptionCurvePageAdditions(const DesorptionReportFile& report) {
  CurvePageAdditions additions;
  // The init-capture owns the copy, because the callback may run after report is gone; capturing
  // by reference would leave it dangling.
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
