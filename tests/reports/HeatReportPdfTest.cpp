/*
 * Draws small heat reports onto a RecordingCanvas and compares the recorded lines, curves and
 * texts with positions worked out from the page size. Report makes the data, Draw runs it through
 * HeatReportAdditions and DrawPdfReport, and HasLine and ExpectTextAt look for the results on page
 * 2. The plot box reaches from 100 to W - 100 across and from H - 400 up to H - 100, and the
 * results stand below it. The last test writes a real file instead and needs pdftotext to read it
 * back.
 */
#include "HeatReportPdf.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "CKIVDoc.h"
#include "HeatReport.h"
#include "QStringPrinter.h"
#include "RecordingCanvas.h"
#include "TextExports.h"

namespace {
constexpr int W = RecordingCanvas::kWidth;
constexpr int H = RecordingCanvas::kHeight;
// Screen plot of the marks: 10 pixels a sample, so mark x = 10k + 5 is sample k.
constexpr double kScreenXs = 10.0;

// 21 samples, 100 to 400 ℃ in steps of 15: span 300, scale 0.5, offset 100.
HeatReportFile Report(int marks) {
  HeatReportFile report;
  for (int i = 0; i <= 20; ++i) {
    report.voltages.push_back(1000 * i);
    report.temperatures.push_back(100.0f + 15.0f * static_cast<float>(i));
  }
  report.stdPeakArea = 1234;
  report.peakArea = -1;
  report.amount = 0.44615f;
  // The 5 puts the mark in the middle of its sample's ten pixels: x = 15 divided by 10.0 is 1.5,
  // which has to be cut down to sample 1, not rounded to 2.
  for (int k = 0; k < marks; ++k) report.marks.push_back({10 * k + 5, 50});
  return report;
}

RecordingCanvas Draw(const HeatReportFile& report, std::int32_t expType = 4) {
  RecordingCanvas canvas;
  CKIVDoc live;
  // EXPECT and not ASSERT, because gtest's fatal assertions compile only in functions that return
  // void.
  EXPECT_TRUE(DrawPdfReport(canvas, ReportTexts(), live, report.voltages,
                            HeatReportAdditions(report, expType, kScreenXs)));
  return canvas;
}

int PageX(int sample, int samples) {
  // The box's width is divided by the number of samples, not by the gaps between them, so the last
  // sample stops one step short of the right edge. On a page 595 wide, sample 20 of 21 is at 20 ×
  // 395 / 21 + 100 = 476.19, cut to 476, while the edge is at 495.
  return static_cast<int>(sample * (static_cast<double>(W - 200) / samples) + 100);
}

bool HasLine(const RecordingCanvas& canvas, double x1, double y1, double x2, double y2) {
  // Exact comparison works because the expected coordinates are whole numbers. The ends must also
  // come in the order drawn: the same line from the other end does not match.
  for (const auto& l : canvas.lines)
    if (l.page == 2 && l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return true;
  return false;
}

void ExpectTextAt(const RecordingCanvas& canvas, const QString& text, double x, double y,
                  double size) {
  const RecordedText* found = canvas.Find(text);
  ASSERT_NE(found, nullptr) << text.toStdString();
  EXPECT_EQ(found->page, 2) << text.toStdString();
  EXPECT_DOUBLE_EQ(found->x, x) << text.toStdString();
  EXPECT_DOUBLE_EQ(found->y, y) << text.toStdString();
  EXPECT_DOUBLE_EQ(found->fontSize, size) << text.toStdString();
}

TEST(HeatReportPdf, TemperatureAxisOnTheRight) {
  // Without marks, since texts are looked up by their wording alone and a marker on sample 0 would
  // print 100.0 just as the lowest axis value does.
  const RecordingCanvas canvas = Draw(Report(0));
  ExpectTextAt(canvas, QStringLiteral("温度[℃]"), W - 100, H - 90, 10);
  // At scale 0.5 the 30 points between two ticks stand for 60 ℃, so the eleven values run from
  // 100.0 to 700.0. Each is written 4 points below its tick.
  for (int k = 0; k <= 10; ++k) {
    ExpectTextAt(canvas, FormatFixed(100.0 + 60.0 * k, 1), W - 95, H - 404 + 30 * k, 10);
    EXPECT_TRUE(HasLine(canvas, W - 100, H - 400 + 30 * k, W - 97, H - 400 + 30 * k)) << k;
  }
}

TEST(HeatReportPdf, TemperatureCurveFollowsTheScaleRule) {
  struct Case {
    float first, step;
    double scale, offset;
  };
  // A span of 300 ℃ fills half the box from its minimum; 3 ℃ is drawn from 0.
  for (const Case c : {Case{100.0f, 15.0f, 0.5, 100.0}, Case{25.0f, 0.15f, 1.0, 0.0}}) {
    HeatReportFile report = Report(0);
    for (std::size_t i = 0; i < report.temperatures.size(); ++i)
      report.temperatures[i] = c.first + c.step * static_cast<float>(i);
    const RecordingCanvas canvas = Draw(report);
    ASSERT_EQ(canvas.polylines.size(), 2u);  // voltage, then temperature
    const auto& points = canvas.polylines[1];
    ASSERT_EQ(points.size(), 21u);
    for (int i = 0; i <= 20; ++i) {
      const double t = report.temperatures[static_cast<std::size_t>(i)];
      // In the first case sample 10 is at 250 ℃, so it lies (250 - 100) × 0.5 = 75 points above
      // the bottom of the box, at H - 325.
      EXPECT_EQ(points[static_cast<std::size_t>(i)],
                std::make_pair(PageX(i, 21), static_cast<int>((t - c.offset) * c.scale + H - 400)))
          << c.first << " sample " << i;
    }
    // The first value above the bottom shows that the axis uses the curve's own scale: 100 + 30 /
    // 0.5 = 160.0 in the first case, 0 + 30 / 1 = 30.0 in the second.
    ExpectTextAt(canvas, FormatFixed(c.offset + 30.0 / c.scale, 1), W - 95, H - 374, 10);
  }
}

TEST(HeatReportPdf, TmMarkersWithLabelsThatClimbAndWrapAround) {
  const RecordingCanvas canvas = Draw(Report(16));
  for (int k = 0; k < 16; ++k) {
    const int x = PageX(k, 21);
    EXPECT_TRUE(HasLine(canvas, x, H - 399, x, H - 101)) << k;
    const int rise = 20 + 20 * (k % 14);  // 20 ... 280, then 20 again
    ExpectTextAt(canvas, FormatFixed(100.0 + 15.0 * k, 1), x - 15, H - 100 - rise, 10);
  }
}

TEST(HeatReportPdf, BlockOfResultsBelowTheTimeAxis) {
  const RecordingCanvas canvas = Draw(Report(3));
  EXPECT_TRUE(HasLine(canvas, 80, H - 450, W - 80, H - 450));
  EXPECT_TRUE(HasLine(canvas, 80, H - 520, W - 80, H - 520));
  ExpectTextAt(canvas, QStringLiteral("标峰面积：1234"), 100, H - 470, 12);
  ExpectTextAt(canvas, QStringLiteral("峰面积：-1"), 350, H - 470, 12);
  ExpectTextAt(canvas, QStringLiteral("酸量[mmol/g]：0.446150"), 100, H - 490, 12);
  // Beside it the same amount in ml/g: 0.44615 × 22.414.
  ExpectTextAt(canvas, QStringLiteral("酸量[ml/g]：10.000007"), 350, H - 490, 12);
  ExpectTextAt(canvas, QStringLiteral("Tm值列表"), 100, H - 540, 12);
  ExpectTextAt(canvas, QStringLiteral("Tm = 100.0℃"), 100, H - 560, 12);
  ExpectTextAt(canvas, QStringLiteral("Tm = 115.0℃"), 100, H - 580, 12);
  ExpectTextAt(canvas, QStringLiteral("Tm = 130.0℃"), 100, H - 600, 12);
}

// A file made on a wider plot, or edited by hand, may put marks beyond the
// curve or before it: they are held to its ends instead of reading past it.
TEST(HeatReportPdf, MarksOutsideTheCurveAreHeldToItsEnds) {
  HeatReportFile report = Report(0);
  // At 10 pixels a sample these are samples 100000, -50 and one far above 200 million, on a curve
  // that has only 0 to 20. The first and third are held to sample 20, at 400 ℃, the second to
  // sample 0, at 100 ℃.
  report.marks = {{1'000'000, 40}, {-500, 40}, {std::numeric_limits<std::int32_t>::max(), 1}};
  const RecordingCanvas canvas = Draw(report);
  const int last = PageX(20, 21);
  EXPECT_TRUE(HasLine(canvas, last, H - 399, last, H - 101));
  EXPECT_TRUE(HasLine(canvas, 100, H - 399, 100, H - 101));
  ExpectTextAt(canvas, QStringLiteral("Tm = 400.0℃"), 100, H - 560, 12);
  ExpectTextAt(canvas, QStringLiteral("Tm = 100.0℃"), 100, H - 580, 12);
  ExpectTextAt(canvas, QStringLiteral("400.0"), last - 15, H - 120, 10);
}

TEST(HeatReportPdf, EmptyCurveHasAxisCaptionsAndBlockButNoCurvesMarkersOrValues) {
  HeatReportFile report;
  report.stdPeakArea = 7;
  // A mark without a curve under it: it gets no marker line in the plot, but still has its row in
  // the list, as Tm = 0.0℃.
  report.marks = {{30, 30}};
  const RecordingCanvas canvas = Draw(report, 0);
  EXPECT_TRUE(canvas.polylines.empty());
  ASSERT_NE(canvas.Find(QStringLiteral("温度[℃]")), nullptr);
  EXPECT_EQ(canvas.Find(QStringLiteral("0.0")), nullptr);
  for (const auto& l : canvas.lines) EXPECT_FALSE(l.y1 == H - 399 && l.y2 == H - 101);
  ExpectTextAt(canvas, QStringLiteral("耗氢量[mmol/g]：0.000000"), 100, H - 490, 12);
  ExpectTextAt(canvas, QStringLiteral("耗氢量[ml/g]：0.000000"), 350, H - 490, 12);
  ExpectTextAt(canvas, QStringLiteral("标峰面积：7"), 100, H - 470, 12);
  ASSERT_NE(canvas.Find(QStringLiteral("Tm = 0.0℃")), nullptr);
}

// Unreadable temperatures in a file take no part in the scale and land on
// the box's edge instead of overflowing a coordinate.
TEST(HeatReportPdf, UnreadableTemperaturesStayOnThePage) {
  HeatReportFile report = Report(0);
  report.temperatures[3] = std::nanf("");
  // This value is finite, so a test for NaN or infinity alone would let it through, yet it is far
  // too large for an int coordinate.
  report.temperatures[4] = 3e38f;
  const RecordingCanvas canvas = Draw(report);
  ASSERT_EQ(canvas.polylines.size(), 2u);
  EXPECT_EQ(canvas.polylines[1][3].second, H - 400);
  for (const auto& [x, y] : canvas.polylines[1]) EXPECT_LE(std::abs(y), 1 << 20);
}

TEST(HeatReportPdf, WritesARealFileWithTheBlockOfResults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("程序升温.pdf"));
  CKIVDoc live;
  ASSERT_TRUE(WriteHeatReportPdf(path, ReportTexts(), live, Report(2), 4, kScreenXs));
  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
  for (const char* expected : {"温度[℃]", "标峰面积：1234", "酸量[mmol/g]：0.446150",
                               "酸量[ml/g]：10.000007", "Tm值列表", "Tm = 115.0℃"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}
}  // namespace
