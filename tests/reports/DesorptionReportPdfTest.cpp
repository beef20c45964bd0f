/*
 * Checks the block of desorption results that is added to the curve page of the general report.
 * DesorptionCurvePageAdditions() turns the report data into additions, and DrawPdfReport() draws
 * them along with the pages made from a CKIVDoc. Positions and number formats are checked on a
 * recording canvas; the file tests go through WriteDesorptionReportPdf() instead.
 */
#include "DesorptionReportPdf.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "QStringPrinter.h"
#include "RecordingCanvas.h"

namespace {
constexpr int W = RecordingCanvas::kWidth;
constexpr int H = RecordingCanvas::kHeight;

DesorptionReportFile WorkedExample() {
  DesorptionReportFile r;
  r.voltages = {0, 500, 2000, 900, 100};
  r.sampleName = QStringLiteral("铂催化剂");
  r.operatorName = QStringLiteral("李四");
  r.temperature = 450;
  r.weight = QStringLiteral("0.200000");
  r.amountMl = 10.0f;
  // Gives 0.4461497, just under the rounding limit, so four decimals show 0.4461.
  r.amountMmol = static_cast<float>(10.0 / 22.414);
  r.stdPeakArea = 1000;
  r.stdPeakVolume = 0.5f;
  r.peakArea = 4000;
  // The figures agree with each other: 4000 / 1000 × 0.5 ml = 2 ml, and 2 ml / 0.2 g = 10 ml/g.
  r.desorbedVolume = 2.0f;
  return r;
}

TEST(DesorptionReportPdf, BlockOfResultsStandsBelowTheCurveAtItsPlaces) {
  CKIVDoc doc;
  RecordingCanvas canvas;
  const DesorptionReportFile report = WorkedExample();
  ASSERT_TRUE(
      DrawPdfReport(canvas, {}, doc, report.voltages, DesorptionCurvePageAdditions(report)));
  // Read after drawing, so this is the last page; the block and its rules must be on it, not on an
  // earlier one.
  const int curvePage = canvas.pages;

  struct Expected {
    const char* text;
    double x, y;
  };
  const Expected expected[] = {
      {"样品名称：铂催化剂", 100, H - 470},
      {"样品重量[g]：0.200000", 350, H - 470},
      {"检测员：李四", 100, H - 490},
      {"脱附量[mmol/g]：0.4461", 350, H - 490},
      {"脱附温度[℃]：450", 100, H - 510},
      {"脱附量[ml/g]：10.0000", 350, H - 510},
      {"脉冲峰面积：1000", 100, H - 540},
      {"脱附峰面积：4000", 350, H - 540},
      {"脉冲峰体积[ml]：0.500000", 100, H - 560},
      {"脱附总量[ml]：2.000000", 350, H - 560},
  };
  for (const auto& e : expected) {
    const RecordedText* found = canvas.Find(QString::fromUtf8(e.text));
    ASSERT_NE(found, nullptr) << e.text;
    EXPECT_EQ(found->page, curvePage) << e.text;
    EXPECT_DOUBLE_EQ(found->x, e.x) << e.text;
    EXPECT_DOUBLE_EQ(found->y, e.y) << e.text;
    EXPECT_DOUBLE_EQ(found->fontSize, 12) << e.text;
  }
  // One rule stands above the block, the other between the rows at H - 510 and H - 540.
  int rules = 0;
  for (const auto& l : canvas.lines)
    rules += l.page == curvePage && l.x1 == 80 && l.x2 == W - 80 && l.y1 == l.y2 &&
             (l.y1 == H - 450 || l.y1 == H - 520);
  EXPECT_EQ(rules, 2);
  // The curve page draws the signal only.
  EXPECT_EQ(canvas.polylines.size(), 1u);
}

TEST(DesorptionReportPdf, NegativeAndUnroundedValuesKeepTheirFormats) {
  DesorptionReportFile report;
  report.stdPeakArea = -1;
  report.peakArea = -1;
  report.temperature = -20;
  report.stdPeakVolume = 0.1234567f;
  report.desorbedVolume = 1.0f / 3.0f;
  // The nearest float lies slightly above 0.44615, so this rounds up to 0.4462, unlike the worked
  // example.
  report.amountMmol = 0.44615f;
  report.amountMl = 2.00004f;
  CKIVDoc doc;
  RecordingCanvas canvas;
  // No voltages are passed: the block must appear even without a curve. The unset name and weight
  // leave their labels with nothing after them.
  ASSERT_TRUE(DrawPdfReport(canvas, {}, doc, {}, DesorptionCurvePageAdditions(report)));
  for (const char* text :
       {"脉冲峰面积：-1", "脱附峰面积：-1", "脱附温度[℃]：-20", "脉冲峰体积[ml]：0.123457",
        "脱附总量[ml]：0.333333", "脱附量[mmol/g]：0.4462", "脱附量[ml/g]：2.0000", "样品名称：",
        "样品重量[g]："})
    EXPECT_NE(canvas.Find(QString::fromUtf8(text)), nullptr) << text;
}

TEST(DesorptionReportPdf, WritesARealFileWithTheBlockOfResults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("脱附报告.pdf"));
  CKIVDoc doc;
  // The general pages take their data from doc, the block of results from the report, so both
  // sources are filled.
  doc.m_infoSample = QStringLiteral("铂催化剂");
  ASSERT_TRUE(WriteDesorptionReportPdf(path, {}, doc, WorkedExample()));

  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
  for (const char* expected :
       {"KIV-7000实验报告", "基本信息", "检测员：李四", "脱附量[mmol/g]：0.4461",
        "脱附总量[ml]：2.000000", "脉冲峰体积[ml]：0.500000", "脱附峰面积：4000"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST(DesorptionReportPdf, UnwritablePathFails) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc doc;
  // The parent directory does not exist, so the file cannot be created and the writer must return
  // false.
  EXPECT_FALSE(WriteDesorptionReportPdf(dir.filePath(QStringLiteral("无此目录/a.pdf")), {}, doc,
                                        WorkedExample()));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
}  // namespace
