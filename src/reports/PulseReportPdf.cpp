/*
 * Turns a pulse report into the two columns of result texts under the curve and writes the whole
 * PDF through WritePdfReport. PulseResultTexts formats the figures, PulseReportAdditions wraps
 * them in the results callback, and DrawCurvePage runs that callback after the axes are drawn. The
 * curves and axis callbacks stay unset, so the plot shows the voltage signal alone.
 */
#include "PulseReportPdf.h"

#include <QCoreApplication>

#include "TextExports.h"

namespace {
struct Text {
  Q_DECLARE_TR_FUNCTIONS(PulseReportPdf)
};

constexpr int kFirstRuleDown = 450;
// Falls in the wider gap between the rows at 530 and 560.
constexpr int kSecondRuleDown = 540;
// Rows below H: the sample and amounts above the second rule, the peaks and
// metal figures under it.
constexpr int kRowsDown[] = {470, 490, 510, 530, 560, 580, 600, 620, 640, 660};

QString Fixed6(float value) {
  return FormatFixed(value, 6);
}

QString Fixed4(float value) {
  return FormatFixed(value, 4);
}
}  // namespace

PulseBlockTexts PulseResultTexts(const PulseReportFile& r, const QString& density,
                                 float particleSize) {
  // Both columns need exactly one text per entry of kRowsDown, ten each, because the drawing loop
  // indexes them by row without a check. A new line therefore means a new entry in both lists and
  // in kRowsDown.
  PulseBlockTexts texts;
  texts.left = {
      Text::tr("样品名称：") + r.sampleName,
      Text::tr("检测员：") + r.operatorName,
      Text::tr("滴定温度[℃]：") + QString::number(r.temperature),
      Text::tr("吸附量[mmol/g]：") + Fixed4(r.amountMmol),
      Text::tr("脉冲峰面积：") + QString::number(r.stdPeakArea),
      Text::tr("脉冲峰体积[ml]：") + Fixed6(r.stdPeakVolume),
      Text::tr("脉冲峰数量：") + r.pulseCount,
      Text::tr("剩余峰面积：") + QString::number(r.residualArea),
      Text::tr("剩余体积：") + Fixed6(r.residualVolume),
      Text::tr("吸附体积：") + Fixed6(r.adsorbedVolume),
  };
  texts.right = {
      Text::tr("样品重量[g]：") + r.weight,
      Text::tr("金属密度[g/ml]：") + density,
      Text::tr("平均粒径[Å]：") + Fixed6(particleSize),
      Text::tr("吸附量[ml/g]：") + Fixed4(r.amountMl),
      Text::tr("原子质量[g/mol]：") + r.atomicMass,
      Text::tr("原子截面积[nm2]：") + r.crossSection,
      Text::tr("质量分数：") + r.massFraction,
      Text::tr("化学计量系数：") + r.stoichiometry,
      Text::tr("金属分散度：") + Fixed6(r.dispersion),
      Text::tr("活性比表面积[m2/g]：") + Fixed6(r.surfaceArea),
  };
  return texts;
}

CurvePageAdditions PulseReportAdditions(const PulseReportFile& report, const QString& density,
                                        float particleSize) {
  CurvePageAdditions additions;
  // The texts are made here, in the language installed now, and the callback owns them. It keeps
  // no reference to report or density, so it can outlive both.
  additions.results = [texts = PulseResultTexts(report, density, particleSize)](
                          PdfCanvas& canvas, const CurveScale& scale) {
    const int w = scale.width;
    const int h = scale.height;
    canvas.SetFillRgb(0, 0, 0);
    canvas.SetStrokeRgb(0, 0, 0);
    canvas.Line(kBlockRuleMargin, h - kFirstRuleDown, w - kBlockRuleMargin, h - kFirstRuleDown);
    canvas.Line(kBlockRuleMargin, h - kSecondRuleDown, w - kBlockRuleMargin, h - kSecondRuleDown);
    // Collected first and drawn together, since RightColumnX needs the widths of all the texts to
    // place the right column.
    std::vector<BlockText> block;
    for (std::size_t row = 0; row < std::size(kRowsDown); ++row) {
      block.push_back({h - kRowsDown[row], false, texts.left[row]});
      block.push_back({h - kRowsDown[row], true, texts.right[row]});
    }
    DrawBlockTexts(canvas, block);
  };
  return additions;
}

bool WritePulseReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                         const PulseReportFile& report, const QString& density, float particleSize,
                         CurveOrigin origin) {
  return WritePdfReport(path, texts, liveDoc, report.voltages,
                        PulseReportAdditions(report, density, particleSize), origin);
}
