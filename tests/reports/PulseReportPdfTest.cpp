/*
 * Checks the block of results that a pulse report puts below its curve. The first test hands the
 * additions to DrawCurvePage on a recording canvas and compares each text with its place. The
 * second writes the whole report and reads the text back from the file. Both use the same
 * Report(), while metal density and particle size are passed beside it as arguments.
 */
#include "PdfText.h"
#include "PulseReportPdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "QStringPrinter.h"
#include "RecordingCanvas.h"

namespace {
constexpr int W = RecordingCanvas::kWidth;
constexpr int H = RecordingCanvas::kHeight;

// Values chosen so that every format shows exactly.
PulseReportFile Report() {
  PulseReportFile r;
  r.voltages = {0, 500, 2000, 500, 0};
  r.sampleName = QStringLiteral("铂/氧化铝");
  r.operatorName = QStringLiteral("李四");
  r.temperature = -196;
  r.weight = QStringLiteral("0.100000");
  // Fractions such as 0.25, 0.0625 and 15.9375 are sums of powers of two, which a float holds
  // without rounding. The two amounts are printed with four decimals and the other float values
  // with six, whereas the QString fields appear as given.
  r.amountMl = 10.0f;
  r.amountMmol = 0.25f;
  r.stdPeakArea = 1000;
  r.stdPeakVolume = 0.5f;
  r.pulseCount = QStringLiteral("5");
  r.residualArea = 3000;
  r.residualVolume = 1.5f;
  // A negative volume is printed with its sign, not cut to 0.
  r.adsorbedVolume = -1.0f;
  r.atomicMass = QStringLiteral("195.080");
  r.crossSection = QStringLiteral("0.089");
  r.massFraction = QStringLiteral("1");
  r.stoichiometry = QStringLiteral("0.6667");
  r.dispersion = 0.0625f;
  r.surfaceArea = 15.9375f;
  return r;
}

}  // namespace

TEST(PulseReportPdf, BlockOfResultsTextsAndPlaces) {
  RecordingCanvas canvas;
  const PulseReportFile report = Report();
  // Only the curve page is drawn, so Find cannot pick up the sample name from an information page.
  ASSERT_TRUE(DrawCurvePage(canvas, {}, report.voltages,
                            PulseReportAdditions(report, QStringLiteral("21.45"), 146.25f)));
  struct Expected {
    const char* text;
    int x;
    int below;  // y = H - below
  };
  const Expected expected[] = {
      {"样品名称：铂/氧化铝", 100, 470},
      {"样品重量[g]：0.100000", 350, 470},
      {"检测员：李四", 100, 490},
      {"金属密度[g/ml]：21.45", 350, 490},
      {"滴定温度[℃]：-196", 100, 510},
      {"平均粒径[Å]：146.250000", 350, 510},
      {"吸附量[mmol/g]：0.2500", 100, 530},
      {"吸附量[ml/g]：10.0000", 350, 530},
      {"脉冲峰面积：1000", 100, 560},
      {"原子质量[g/mol]：195.080", 350, 560},
      {"脉冲峰体积[ml]：0.500000", 100, 580},
      {"原子截面积[nm2]：0.089", 350, 580},
      {"脉冲峰数量：5", 100, 600},
      {"质量分数：1", 350, 600},
      {"剩余峰面积：3000", 100, 620},
      {"化学计量系数：0.6667", 350, 620},
      {"剩余体积：1.500000", 100, 640},
      {"金属分散度：0.062500", 350, 640},
      {"吸附体积：-1.000000", 100, 660},
      {"活性比表面积[m2/g]：15.937500", 350, 660},
  };
  for (const Expected& e : expected) {
    const QString text = QString::fromUtf8(e.text);
    const RecordedText* found = canvas.Find(text);
    ASSERT_NE(found, nullptr) << e.text;
    EXPECT_EQ(found->x, e.x) << e.text;
    EXPECT_EQ(found->y, H - e.below) << e.text;
    EXPECT_EQ(found->fontSize, 12) << e.text;
  }
  int rules = 0;
  // One rule lies above the block and the other between its rows at 530 and 560.
  for (const RecordedLine& line : canvas.lines)
    rules += line.x1 == 80 && line.x2 == W - 80 && line.y1 == line.y2 &&
             (line.y1 == H - 450 || line.y1 == H - 540);
  EXPECT_EQ(rules, 2);
  // The signal only: no temperature curve beside it.
  EXPECT_EQ(canvas.polylines.size(), 1u);
}

TEST(PulseReportPdf, WritesARealPdfWithTheBlockOfResults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("脉冲报告.pdf"));
  CKIVDoc live;
  // The live document names another sample than the report. The information page must show this
  // name and the block of results the report's own, so both are expected in the text.
  live.m_infoSample = QStringLiteral("铂催化剂");
  ASSERT_TRUE(WritePulseReportPdf(path, {}, live, Report(), QStringLiteral("21.45"), 146.25f));

  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
  for (const char* expected :
       {"KIV-7000实验报告", "样品名称：铂催化剂", "样品名称：铂/氧化铝", "金属密度[g/ml]：21.45",
        "吸附量[mmol/g]：0.2500", "金属分散度：0.062500", "活性比表面积[m2/g]：15.937500",
        // Å, the ångström, as drawn: not "?" and not a look-alike.
        "平均粒径[Å]：146.250000"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}
