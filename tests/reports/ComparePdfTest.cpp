/*
 * Draws the comparison of two curves on a canvas that keeps every call, then checks positions,
 * colours and labels against figures worked out by hand from the data in TwoCurves(). Colours are
 * matched to texts and lines by index, so ColourCanvas must add one colour for each recorded item.
 * Further tests cover a document without curves and one with a single sample. The last two write
 * to disk, one reading the text back out of the PDF and one using a path that cannot be opened.
 */
#include "ComparePdf.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <tuple>

#include "CCompareDoc.h"
#include "QStringPrinter.h"
#include "RecordingCanvas.h"

namespace {
constexpr int W = RecordingCanvas::kWidth;
constexpr int H = RecordingCanvas::kHeight;

using Rgb = std::array<double, 3>;

// Records like RecordingCanvas and notes the colour each curve was stroked
// and each text was filled in.
class ColourCanvas final : public PdfCanvas {
 public:
  bool AddPage() override { return rec.AddPage(); }
  int Width() const override { return rec.Width(); }
  int Height() const override { return rec.Height(); }
  void SetFontSize(double size) override { rec.SetFontSize(size); }
  void SetLineWidth(double width) override { rec.SetLineWidth(width); }
  // Colours are not passed on to rec; they are held here until the next Text, Line or Polyline
  // call stores the one then in force.
  void SetStrokeRgb(double r, double g, double b) override { m_stroke = {r, g, b}; }
  void SetFillRgb(double r, double g, double b) override { m_fill = {r, g, b}; }
  void Text(double x, double y, const QString& text) override {
    rec.Text(x, y, text);
    textFill.push_back(m_fill);
  }
  double TextWidth(const QString& text) override { return rec.TextWidth(text); }
  void Line(double x1, double y1, double x2, double y2) override {
    rec.Line(x1, y1, x2, y2);
    lineStroke.push_back(m_stroke);
  }
  void Rectangle(double x, double y, double w, double h) override { rec.Rectangle(x, y, w, h); }
  void Polyline(const std::vector<std::pair<int, int>>& points) override {
    rec.Polyline(points);
    curveStroke.push_back(m_stroke);
  }

  // Gives the colour of the first text that matches exactly. A missing text yields -1 components,
  // which no real colour has, so the comparison in the test fails instead of reading out of range.
  Rgb FillOf(const QString& text) const {
    for (std::size_t i = 0; i < rec.texts.size(); ++i)
      if (rec.texts[i].text == text) return textFill[i];
    return {-1, -1, -1};
  }

  RecordingCanvas rec;
  // Parallel to rec.texts, rec.lines and rec.polylines: entry i is the colour of item i there. An
  // override that records without pushing a colour would shift all later matches.
  std::vector<Rgb> textFill, lineStroke, curveStroke;

 private:
  Rgb m_stroke{0, 0, 0}, m_fill{0, 0, 0};
};

// Temperatures 100..500 ℃: xs = 395 / 400; signal 0..2000 µV: vs = 0.075.
CCompareDoc TwoCurves() {
  CCompareDoc doc;
  doc.m_curveVolt = {{0, 1000, 2000}, {500, 1500, 600}};
  doc.m_curveTemp = {{100.0f, 200.0f, 300.0f}, {150.0f, 250.0f, 500.0f}};
  doc.m_curveName = {QStringLiteral("新鲜"), QStringLiteral("老化")};
  // Red is in the high byte: 0x0080FF is expected as 0, 128/255, 1.
  doc.m_curveColor = {0xFF0000, 0x0080FF};
  // The leading 1 is not printed. The expected text has only 250.0 and 312.4, one decimal each,
  // and stands with the second curve, index 1.
  doc.m_tmLists = {{1.0f, 250.04f, 312.36f}};
  doc.m_tmPos = {{{10, 20}, {30, 40}}};
  return doc;
}

TEST(ComparePdfTest, OnePageWithFrameBoxAxesAndLegend) {
  ColourCanvas canvas;
  ReportTexts texts;
  // Appended, not assigned: the default text already holds the label that the footer is expected
  // to show before the address.
  texts.email += QStringLiteral("a@b.cn");
  ASSERT_TRUE(DrawComparePdf(canvas, texts, TwoCurves()));
  const RecordingCanvas& rec = canvas.rec;
  EXPECT_EQ(rec.pages, 1);
  EXPECT_EQ(rec.Find(QStringLiteral("KIV-7000实验报告")), nullptr);
  ExpectTexts(rec, {
                       {"KIV-7000化学吸附分析仪", 60, H - 45, 12},
                       {"Ostrel电子", W - 150, H - 45, 20},
                       {"技术热线：", 60, 30, 12},
                       {"企业邮箱：a@b.cn", W - 250, 30, 12},
                       {"电压[mv]", 50, H - 90, 10},
                       {"温度[℃]", W - 90, H - 425, 10},
                       {"新鲜", 130, H - 426 - 4, 10},
                       {"老化", 130, H - 456 - 4, 10},
                       {"Tm值：250.0 312.4 ", 100, H - 456 - 19, 10},
                   });
  // Header and footer give 4 texts, the captions 2, each axis 11 labels, and the legend two names
  // plus one line of marks.
  EXPECT_EQ(rec.texts.size(), 4u + 2u + 11u + 11u + 3u);  // only curve 2 has marks
  ASSERT_EQ(rec.rectangles.size(), 1u);
  const RecordedLine& box = rec.rectangles[0];
  // For a rectangle, x2 and y2 hold the width and height, so the box is 300 high and ends 100
  // short of the right page edge.
  EXPECT_EQ(std::tie(box.x1, box.y1, box.x2, box.y2, box.width),
            std::make_tuple(100.0, H - 400.0, W - 200.0, 300.0, 0.5));

  // Each legend entry: a 30 point line in its curve's colour, the name too.
  const Rgb red{1, 0, 0}, blue{0, 128 / 255.0, 1}, black{0, 0, 0};
  int legendLines = 0;
  for (std::size_t i = 0; i < rec.lines.size(); ++i) {
    const RecordedLine& l = rec.lines[i];
    // Selects the legend samples among all lines by their place: horizontal, from x = 100 to 130.
    // The first lies at H - 426, the second 30 points lower.
    if (l.x1 != 100 || l.x2 != 130 || l.y1 != l.y2) continue;
    EXPECT_EQ(canvas.lineStroke[i], l.y1 == H - 426 ? red : blue);
    ++legendLines;
  }
  EXPECT_EQ(legendLines, 2);
  EXPECT_EQ(canvas.FillOf(QStringLiteral("新鲜")), red);
  EXPECT_EQ(canvas.FillOf(QStringLiteral("Tm值：250.0 312.4 ")), blue);
  EXPECT_EQ(canvas.FillOf(QStringLiteral("电压[mv]")), black);
  EXPECT_EQ(canvas.FillOf(QStringLiteral("温度[℃]")), black);
}

TEST(ComparePdfTest, CurvesOfSignalAgainstTemperatureOverTheCommonBounds) {
  ColourCanvas canvas;
  ASSERT_TRUE(DrawComparePdf(canvas, {}, TwoCurves()));
  const RecordingCanvas& rec = canvas.rec;
  ASSERT_EQ(rec.polylines.size(), 2u);
  using Points = std::vector<std::pair<int, int>>;
  // Coordinates are cut to whole points. 200 ℃ gives 100 + 100 × 0.9875 = 198.75, so 198; 1000 µV
  // gives 75 points above the bottom at H - 400. The largest signal, 2000 µV, reaches 150 points,
  // half the box height.
  EXPECT_EQ(rec.polylines[0], (Points{{100, H - 400}, {198, H - 325}, {297, H - 250}}));
  // The second curve uses the bounds of both curves, not its own: 150 ℃ lies at 149, not at the
  // left edge, and 500 µV at H - 362.5, cut to H - 363.
  EXPECT_EQ(rec.polylines[1], (Points{{149, H - 363}, {248, H - 288}, {495, H - 355}}));
  EXPECT_EQ(canvas.curveStroke, (std::vector<Rgb>{{1, 0, 0}, {0, 128 / 255.0, 1}}));

  // Millivolts 30k / vs + vmin, ending at x = 95; a tick at each.
  for (int k = 0; k <= 10; ++k) {
    // 30 points are 30 / 0.075 = 400 µV, thus 0.4 mV a step, from 0.000 up to 4.000.
    const QString value = QString::asprintf("%.3f", 0.4 * k);
    const RecordedText* found = rec.Find(value);
    ASSERT_NE(found, nullptr) << value.toStdString();
    // Right-aligned at 6 points a character: "0.400" has five, so it starts at 95 - 30 = 65.
    EXPECT_DOUBLE_EQ(found->x, 95 - 6.0 * value.size());
    EXPECT_DOUBLE_EQ(found->y, H - 404 + 30 * k);
  }
  // Degrees k × g / xs + tmin with g = 39, centred on 100 + k × g.
  for (int k = 0; k <= 10; ++k) {
    const QString value = QString::asprintf("%.1f", k * 39 / (395.0 / 400.0) + 100.0);
    const RecordedText* found = rec.Find(value);
    ASSERT_NE(found, nullptr) << value.toStdString();
    EXPECT_DOUBLE_EQ(found->x, 100 + 39 * k - 3.0 * value.size());
    EXPECT_DOUBLE_EQ(found->y, H - 415);
    int ticks = 0;
    for (const auto& l : rec.lines)
      ticks += l.x1 == 100 + 39 * k && l.x2 == l.x1 && l.y1 == H - 403 && l.y2 == H - 400;
    EXPECT_EQ(ticks, 1) << k;
  }
  // Literal values guard the formula used in the loop: 39 / 0.9875 + 100 = 139.49 and 390 / 0.9875
  // + 100 = 494.94. The last label stays below 500 because the steps cover 390 of the 395 points.
  EXPECT_NE(rec.Find(QStringLiteral("139.5")), nullptr);
  EXPECT_NE(rec.Find(QStringLiteral("494.9")), nullptr);
}

TEST(ComparePdfTest, WithoutCurvesOnlyFrameBoxAndCaptions) {
  ColourCanvas canvas;
  // An empty document is no failure: the page is still drawn, but without axis values, since there
  // are no bounds to derive them from.
  ASSERT_TRUE(DrawComparePdf(canvas, {}, CCompareDoc{}));
  const RecordingCanvas& rec = canvas.rec;
  EXPECT_TRUE(rec.polylines.empty());
  EXPECT_EQ(rec.rectangles.size(), 1u);
  EXPECT_NE(rec.Find(QStringLiteral("电压[mv]")), nullptr);
  EXPECT_NE(rec.Find(QStringLiteral("温度[℃]")), nullptr);
  EXPECT_EQ(rec.texts.size(), 6u);  // header, footer and the two captions
}

// A flat curve at one temperature has no span: both scales are then capped.
TEST(ComparePdfTest, ASingleSampleDrawsAtTheLowerLeftCorner) {
  CCompareDoc doc;
  doc.m_curveVolt = {{1500}};
  doc.m_curveTemp = {{300.0f}};
  ColourCanvas canvas;
  ASSERT_TRUE(DrawComparePdf(canvas, {}, doc));
  ASSERT_EQ(canvas.rec.polylines.size(), 1u);
  EXPECT_EQ(canvas.rec.polylines[0], (std::vector<std::pair<int, int>>{{100, H - 400}}));
  // The lowest label is the sample itself, 1500 µV as millivolts.
  EXPECT_NE(canvas.rec.Find(QStringLiteral("1.500")), nullptr);
  EXPECT_NE(canvas.rec.Find(QStringLiteral("690.0")), nullptr);  // 390 / 1 + 300
}

TEST(ComparePdfTest, WritesARealSinglePageFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("比较.pdf"));
  ASSERT_TRUE(WriteComparePdf(path, {}, TwoCurves()));
  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
  for (const char* expected : {"KIV-7000化学吸附分析仪", "Ostrel电子", "温度[℃]", "电压[mv]",
                               "新鲜", "老化", "Tm值：250.0 312.4", "494.9", "4.000"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // pdftotext ends each page with a form feed, so one of them means one page.
  EXPECT_EQ(text.count(QLatin1Char('\f')), 1);
}

TEST(ComparePdfTest, UnwritablePathFailsAndLeavesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_FALSE(WriteComparePdf(dir.filePath(QStringLiteral("无此目录/a.pdf")), {}, TwoCurves()));
  // Hidden files are listed too, so a temporary file left under a dot name would also be noticed.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
