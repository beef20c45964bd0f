#include "PulseReportPdf.h"

#include "TextExports.h"

namespace {
constexpr int kFirstRuleDown = 450;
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
  PulseBlockTexts texts;
  texts.left = {
      QStringLiteral("样品名称：") + r.sampleName,
      QStringLiteral("检测员：") + r.operatorName,
      QStringLiteral("滴定温度[℃]：") + QString::number(r.temperature),
      QStringLiteral("吸附量[mmol/g]：") + Fixed4(r.amountMmol),
      QStringLiteral("脉冲峰面积：") + QString::number(r.stdPeakArea),
      QStringLiteral("脉冲峰体积[ml]：") + Fixed6(r.stdPeakVolume),
      QStringLiteral("脉冲峰数量：") + r.pulseCount,
      QStringLiteral("剩余峰面积：") + QString::number(r.residualArea),
      QStringLiteral("剩余体积：") + Fixed6(r.residualVolume),
      QStringLiteral("吸附体积：") + Fixed6(r.adsorbedVolume),
  };
  texts.right = {
      QStringLiteral("样品重量[g]：") + r.weight,
      QStringLiteral("金属密度[g/ml]：") + density,
      QStringLiteral("平均粒径[Å]：") + Fixed6(particleSize),
      QStringLiteral("吸附量[ml/g]：") + Fixed4(r.amountMl),
      QStringLiteral("原子质量[g/mol]：") + r.atomicMass,
      QStringLiteral("原子截面积[nm2]：") + r.crossSection,
      QStringLiteral("质量分数：") + r.massFraction,
      QStringLiteral("化学计量系数：") + r.stoichiometry,
      QStringLiteral("金属分散度：") + Fixed6(r.dispersion),
      QStringLiteral("活性比表面积[m2/g]：") + Fixed6(r.surfaceArea),
  };
  return texts;
}

CurvePageAdditions PulseReportAdditions(const PulseReportFile& report, const QString& density,
                                        float particleSize) {
  CurvePageAdditions additions;
  additions.results = [texts = PulseResultTexts(report, density, particleSize)](
                          PdfCanvas& canvas, const CurveScale& scale) {
    const int w = scale.width;
    const int h = scale.height;
    canvas.SetFillRgb(0, 0, 0);
    canvas.SetStrokeRgb(0, 0, 0);
    canvas.Line(kBlockRuleMargin, h - kFirstRuleDown, w - kBlockRuleMargin, h - kFirstRuleDown);
    canvas.Line(kBlockRuleMargin, h - kSecondRuleDown, w - kBlockRuleMargin, h - kSecondRuleDown);
    for (std::size_t row = 0; row < std::size(kRowsDown); ++row) {
      canvas.Text(kBlockLeftX, h - kRowsDown[row], texts.left[row]);
      canvas.Text(kBlockRightX, h - kRowsDown[row], texts.right[row]);
    }
  };
  return additions;
}

bool WritePulseReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                         const PulseReportFile& report, const QString& density, float particleSize,
                         CurveOrigin origin) {
  return WritePdfReport(path, texts, liveDoc, report.voltages,
                        PulseReportAdditions(report, density, particleSize), origin);
}
