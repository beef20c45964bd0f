/*
 * Builds one sample report, draws it on a recording canvas and compares texts, lines and curve
 * points with values worked out by hand. Most tests start from Example() and change only the
 * curve, so the block of results stays the same while the scaling varies. The edge cases are an
 * empty curve and one holding NaN and infinity. The final two tests use the file writer, first
 * with a good path, then with a missing directory.
 */
#include "ConcentrationReportPdf.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "QStringPrinter.h"
#include "RecordingCanvas.h"

namespace {
constexpr int W = RecordingCanvas::kWidth;
constexpr int H = RecordingCanvas::kHeight;

ConcFile Example() {
  ConcFile r;
  // The smallest value comes first and the largest second, so the curve starts on the bottom of
  // the box and peaks at its second point.
  r.curve = {100.0f, 500.0f, 400.0f};
  r.sampleName = QStringLiteral("分子筛");
  r.operatorName = QStringLiteral("王五");
  r.area = 26666;
  // Has more digits than the report shows; four decimals are expected, 0.1190.
  r.amount = 0.119045f;
  r.weight = QStringLiteral("0.500000");
  r.year = 2024;
  r.month = 5;
  r.day = 17;
  r.flow = QStringLiteral("50");
  r.unitLabel = QStringLiteral("*100浓度(%)");
  return r;
}

TEST(ConcentrationReportPdf, OnePageWithFrameBlockAndFooterAtTheirPlaces) {
  RecordingCanvas canvas;
  ReportTexts texts;
  texts.hotline += QStringLiteral("400-1");
  ASSERT_TRUE(DrawConcentrationReportPdf(canvas, texts, Example()));
  EXPECT_EQ(canvas.pages, 1);
  EXPECT_EQ(canvas.Find(QStringLiteral("基本信息")), nullptr);  // no experiment pages
  ExpectTexts(canvas, {
                          {"KIV-7000实验报告", 60, H - 45, 12},
                          {"Ostrel电子", W - 150, H - 45, 20},
                          {"技术热线：400-1", 60, 30, 12},
                          {"企业邮箱：", W - 250, 30, 12},
                          {"*100浓度(%)", 50, H - 90, 10},
                          {"时间[min]", W - 90, H - 425, 10},
                          {"样品名称：分子筛", 100, H - 470, 12},
                          {"样品重量[g]：0.500000", 350, H - 470, 12},
                          {"检测员：王五", 100, H - 490, 12},
                          {"检测日期：2024年5月17日", 350, H - 490, 12},
                          {"积分面积：26666", 100, H - 510, 12},
                          {"气体流量[ml/min]：50", 350, H - 510, 12},
                          {"气体量[mmol/g]：0.1190", 350, H - 530, 12},
                      });
  ASSERT_EQ(canvas.rectangles.size(), 1u);
  const RecordedLine& box = canvas.rectangles[0];
  EXPECT_EQ(std::tie(box.x1, box.y1, box.x2, box.y2, box.width),
            std::make_tuple(100.0, H - 400.0, W - 200.0, 300.0, 0.5));
  // Counts the rule above the results and the two page rules, under the header and over the
  // footer. Any of them missing or drawn twice changes the sum of 3.
  int rules = 0;
  for (const auto& l : canvas.lines) {
    rules += l.x1 == 80 && l.x2 == W - 80 && l.y1 == H - 450 && l.y2 == H - 450;
    rules += l.x1 == 50 && l.x2 == W - 50 && l.y1 == l.y2 && (l.y1 == H - 50 || l.y1 == 50);
  }
  EXPECT_EQ(rules, 3);
}

TEST(ConcentrationReportPdf, CurveAndValueAxisInDisplayUnits) {
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawConcentrationReportPdf(canvas, {}, Example()));
  // xs = 395 / 3; vs = 300 / 400 × 0.5 = 0.375 points a unit above 100.
  ASSERT_EQ(canvas.polylines.size(), 1u);
  // The width is divided by the number of samples, not by the gaps between them: sample 1 is at
  // 100 + 131.67, cut to 231, and the last at 363, short of the right edge. The value 400 lies 300
  // × 0.375 = 112.5 points up, which gives H - 288.
  const std::vector<std::pair<int, int>> points = {{100, H - 400}, {231, H - 250}, {363, H - 288}};
  EXPECT_EQ(canvas.polylines[0], points);
  // Values 30k / 0.375 + 100, "%.2f", ending at x = 95; a tick at each.
  for (int k = 0; k <= 10; ++k) {
    // One step of 30 points is 30 / 0.375 = 80 units, so the labels run from 100.00 to 900.00 and
    // the peak of 500 is level with k = 5.
    const QString value = QString::asprintf("%.2f", 80.0 * k + 100.0);
    const RecordedText* found = canvas.Find(value);
    ASSERT_NE(found, nullptr) << value.toStdString();
    EXPECT_DOUBLE_EQ(found->x, 95 - 6.0 * value.size());
    EXPECT_DOUBLE_EQ(found->y, H - 404 + 30 * k);
    int ticks = 0;
    for (const auto& l : canvas.lines)
      ticks += l.x1 == 97 && l.x2 == 100 && l.y1 == H - 400 + 30 * k && l.y2 == l.y1;
    EXPECT_EQ(ticks, 1) << k;
  }
  // Three samples are less than a second: every time label reads 0:00.
  int zeros = 0;
  // Counted at the height of the time labels, because a search by text could not tell eleven equal
  // labels from one.
  for (const auto& t : canvas.texts) zeros += t.text == "0:00" && t.y == H - 415;
  EXPECT_EQ(zeros, 11);
}

// Concentrations span a few units: at one point a unit they would lie on
// the bottom of the box. The curve's range fills half its height.
TEST(ConcentrationReportPdf, SmallCurveIsScaledToItsRange) {
  struct Case {
    std::vector<float> curve;
    int peakY;             // of the largest value
    const char* topValue;  // the axis value at k = 10: 300 / vs + min
  };
  // As the range fills half the height, the top label is the minimum plus twice the range: 2 + 2 ×
  // 3 = 8.00, and 1000 + 2 × 600 = 2200.00.
  const Case cases[] = {
      {{2.0f, 5.0f, 3.0f}, H - 250, "8.00"},              // vs = 300 / 3 × 0.5 = 50
      {{0.01f, 0.03f, 0.02f}, H - 250, "0.05"},           // vs = 7500
      {{1000.0f, 1600.0f, 1300.0f}, H - 250, "2200.00"},  // vs = 0.25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topValue);
    ConcFile report = Example();
    report.curve = c.curve;
    RecordingCanvas canvas;
    ASSERT_TRUE(DrawConcentrationReportPdf(canvas, {}, report));
    ASSERT_EQ(canvas.polylines.size(), 1u);
    EXPECT_EQ(canvas.polylines[0][0].second, H - 400);
    // One point of slack, since a peak computed from floats can fall just under a whole number and
    // be cut to the one below.
    EXPECT_NEAR(canvas.polylines[0][1].second, c.peakY, 1);
    // Finds the top label by place instead of text, so that a wrong value is shown in the failure
    // message. It stays empty when no label is there.
    QString top;
    for (const auto& t : canvas.texts)
      if (t.y == H - 404 + 300 && t.x < 95) top = t.text;
    EXPECT_EQ(top, QString::fromUtf8(c.topValue));
  }
}

TEST(ConcentrationReportPdf, EmptyOrDamagedCurveDrawsWithoutValues) {
  ConcFile report = Example();
  report.curve.clear();
  RecordingCanvas empty;
  ASSERT_TRUE(DrawConcentrationReportPdf(empty, {}, report));
  EXPECT_TRUE(empty.polylines.empty());
  // 100.00 would be the lowest label of the unchanged example; without samples the axis has none,
  // while the caption and results remain.
  EXPECT_EQ(empty.Find(QStringLiteral("100.00")), nullptr);
  EXPECT_NE(empty.Find(QStringLiteral("*100浓度(%)")), nullptr);
  EXPECT_NE(empty.Find(QStringLiteral("积分面积：26666")), nullptr);

  // Values no number can stand for, from a damaged file: the bounds skip
  // them and they lie on the bottom of the box.
  report.curve = {std::numeric_limits<float>::quiet_NaN(), 2.0f,
                  std::numeric_limits<float>::infinity(), 4.0f};
  RecordingCanvas damaged;
  ASSERT_TRUE(DrawConcentrationReportPdf(damaged, {}, report));
  ASSERT_EQ(damaged.polylines.size(), 1u);
  // Finite 2 and 4 set the scale, 300 / 2 × 0.5 = 75 points a unit, so 4 lies at H - 250. Each
  // point must stay inside the box whatever its sample was.
  for (const auto& [x, y] : damaged.polylines[0]) {
    EXPECT_GE(y, H - 400);
    EXPECT_LE(y, H - 100);
  }
  EXPECT_NE(damaged.Find(QStringLiteral("2.00")), nullptr);  // the lowest finite value
}

TEST(ConcentrationReportPdf, WritesARealSinglePageFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("浓度报告.pdf"));
  ASSERT_TRUE(WriteConcentrationReportPdf(path, {}, Example()));
  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
  for (const char* expected : {"KIV-7000实验报告", "检测日期：2024年5月17日",
                               "气体量[mmol/g]：0.1190", "积分面积：26666", "样品名称：分子筛"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // Relies on pdftotext writing a form feed after each page.
  EXPECT_EQ(text.count(QLatin1Char('\f')), 1);  // one page
}

TEST(ConcentrationReportPdf, UnwritablePathFailsAndLeavesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_FALSE(
      WriteConcentrationReportPdf(dir.filePath(QStringLiteral("无此目录/a.pdf")), {}, Example()));
  // The failed write must not leave even a hidden temporary file in the existing parent directory.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
}  // namespace
