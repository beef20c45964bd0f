// A dense curve goes into the PDF as a few points per column of the plot.
// The page must look exactly as it did when every sample was written: both
// are rendered by pdftoppm at 150 dpi and compared pixel by pixel.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "ComparePdf.h"
#include "HeatReportPdf.h"
#include "HpdfCanvas.h"
#include "PdfReportCommon.h"
#include "PdfText.h"

namespace {

using Draw = std::function<bool(PdfCanvas&)>;

// Writes the document drawn by draw at path, its polylines as given.
bool Write(const QString& path, PolylinePoints points, const Draw& draw) {
  HpdfCanvas canvas;
  canvas.SetPolylinePoints(points);
  if (!draw(canvas)) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && canvas.SaveTo(file);
}

// Every page of the PDF at 150 dpi, in colour; none when it cannot be read.
std::vector<QImage> Render(const QString& pdf) {
  const QString prefix = pdf + QStringLiteral(".page");
  RunPoppler(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("150"), pdf, prefix});
  std::vector<QImage> pages;
  const QFileInfo info(pdf);
  const QStringList files = info.dir().entryList({info.fileName() + QStringLiteral(".page*.ppm")},
                                                 QDir::Files, QDir::Name);
  for (const QString& file : files) pages.emplace_back(info.dir().filePath(file));
  return pages;
}

// The plot box of the curve page is 100 points in from either side, 100
// below the top and 300 high; its frame lines are left out.
int InkInPlotBox(const QImage& page) {
  const double perPoint = page.width() / 595.0;
  const int left = static_cast<int>(100 * perPoint) + 3;
  const int right = static_cast<int>(495 * perPoint) - 3;
  const int top = static_cast<int>(100 * perPoint) + 3;
  const int bottom = static_cast<int>(400 * perPoint) - 3;
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ink += page.pixel(x, y) != qRgb(255, 255, 255);
  }
  return ink;
}

struct Comparison {
  int pages = 0;
  int differing = 0;  // pixels, over all pages
  int ink = 0;        // pixels inside the plot box that are not white
  qint64 columnsBytes = 0;
  qint64 everySampleBytes = 0;
};

Comparison Compare(const QString& folder, const Draw& draw) {
  Comparison c;
  const QString columns = QDir(folder).filePath(QStringLiteral("columns.pdf"));
  const QString every = QDir(folder).filePath(QStringLiteral("every.pdf"));
  if (!Write(columns, PolylinePoints::PerColumn, draw) ||
      !Write(every, PolylinePoints::EverySample, draw))
    return c;
  c.columnsBytes = QFileInfo(columns).size();
  c.everySampleBytes = QFileInfo(every).size();
  const std::vector<QImage> a = Render(columns);
  const std::vector<QImage> b = Render(every);
  if (a.size() != b.size()) return c;
  c.pages = static_cast<int>(a.size());
  for (std::size_t page = 0; page < a.size(); ++page) {
    if (a[page].size() != b[page].size()) return {};
    for (int y = 0; y < a[page].height(); ++y) {
      for (int x = 0; x < a[page].width(); ++x) {
        c.differing += a[page].pixel(x, y) != b[page].pixel(x, y);
      }
    }
  }
  if (!b.empty()) c.ink = InkInPlotBox(b.back());
  return c;
}

std::vector<std::int32_t> Signal(int count, const std::function<double(int)>& valueOf) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = std::lround(valueOf(i));
  return v;
}

// A noisy baseline under a tall peak, as a run records it.
double PeakWithNoise(int i, int count) {
  const double d = (i - count * 0.4) / (count * 0.05);
  const auto noise = static_cast<std::int64_t>(i) * 7919 % 601;  // a week overflows int
  return 40000.0 * std::exp(-d * d) + static_cast<double>(noise) - 300;
}

struct CurvePageCase {
  const char* name;
  std::vector<std::int32_t> voltage;
};

}  // namespace

TEST(PdfCurvePixels, CurvePageByColumnsLooksAsEverySample) {
  const CurvePageCase cases[] = {
      {"ten hours, peak and noise",
       Signal(180'000, [](int i) { return PeakWithNoise(i, 180'000); })},
      {"sawtooth over the whole height in each column",
       Signal(60'000, [](int i) { return (i * 37) % 5000; })},
      {"jumps between neighbouring columns",
       Signal(20'000, [](int i) { return (i / 45) % 2 ? 0 : 9000; })},
      {"slow ramp, columns of one row", Signal(50'000, [](int i) { return i / 10; })},
      {"fewer samples than columns", Signal(150, [](int i) { return (i * 53) % 700; })},
      {"flat after one low sample", Signal(30'000, [](int i) { return i == 0 ? 0 : 1200; })},
  };
  CKIVDoc doc;
  for (const CurvePageCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Comparison result = Compare(dir.path(), [&](PdfCanvas& canvas) {
      return DrawPdfReport(canvas, {}, doc, c.voltage, {});
    });
    ASSERT_EQ(result.pages, 2);
    EXPECT_EQ(result.differing, 0);
    EXPECT_GT(result.ink, 400);  // the comparison saw a curve
    EXPECT_LE(result.columnsBytes, result.everySampleBytes);
  }
}

// Two curves on one page, and one whose columns come in the order of its
// temperatures, up and down again, not in the order of the page.
TEST(PdfCurvePixels, HeatAndComparisonPagesByColumnsLookAsEverySample) {
  constexpr int kSamples = 120'000;
  HeatReportFile heat;
  heat.voltages = Signal(kSamples, [](int i) { return PeakWithNoise(i, kSamples); });
  for (int i = 0; i < kSamples; ++i)
    heat.temperatures.push_back(50.0f + i / 300.0f + static_cast<float>(i * 31 % 7));
  heat.marks = {{100, 40}, {300, 80}};
  CCompareDoc compare;
  compare.m_curveVolt = {heat.voltages, Signal(kSamples, [](int i) { return (i * 13) % 3000; })};
  std::vector<float> upAndDown(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const int k = i % 40'000;
    upAndDown[static_cast<std::size_t>(i)] = 100.0f + (k < 20'000 ? k : 40'000 - k) / 50.0f;
  }
  compare.m_curveTemp = {heat.temperatures, upAndDown};
  compare.m_curveName = {QStringLiteral("a"), QStringLiteral("b")};
  compare.m_curveColor = {0xFF0000, 0x0080FF};
  CKIVDoc doc;
  const struct {
    const char* name;
    Draw draw;
  } pages[] = {
      {"heat",
       [&](PdfCanvas& canvas) {
         return DrawPdfReport(canvas, {}, doc, heat.voltages,
                              HeatReportAdditions(heat, 0, 645.0 / kSamples));
       }},
      {"comparison", [&](PdfCanvas& canvas) { return DrawComparePdf(canvas, {}, compare); }},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Comparison result = Compare(dir.path(), page.draw);
    ASSERT_GT(result.pages, 0);
    EXPECT_EQ(result.differing, 0);
    EXPECT_GT(result.ink, 400);
  }
}

// Where the curve enters and leaves a column it is stroked with a join whose
// shape depends on the way it turns, and pdftoppm's stroke adjustment shows
// the difference: hundreds of short curves of a few columns, each column a
// few random points a few rows apart, entered steeply or gently.
TEST(PdfCurvePixels, ShortRandomCurvesByColumnsLookAsEverySample) {
  std::uint32_t seed = 1;
  const auto random = [&seed](int below) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  std::vector<std::vector<std::pair<int, int>>> curves;
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 25; ++column) {
      const int rows = row % 2 ? 6 : 24;  // steep joins on every other row
      std::vector<std::pair<int, int>> points;
      for (int x = 0; x < 4; ++x) {
        for (int k = 1 + random(5); k > 0; --k)
          points.emplace_back(60 + 20 * column + x, 60 + 18 * row + random(rows) / (rows / 6));
      }
      curves.push_back(points);
    }
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Comparison result = Compare(dir.path(), [&](PdfCanvas& canvas) {
    if (!canvas.AddPage()) return false;
    canvas.SetLineWidth(0.5);
    for (const auto& points : curves) canvas.Polyline(points);
    return true;
  });
  ASSERT_EQ(result.pages, 1);
  EXPECT_EQ(result.differing, 0);
  EXPECT_GT(result.ink, 400);
}
// The file holds a few points per column and, of the font, only what the
// text draws: a week of samples with the experiment pages in Chinese stays
// small, and its text still reads back.
TEST(PdfSize, AWeekOfSamplesInAFewTensOfKilobytes) {
  constexpr int kWeek = 7 * 24 * 3600 * 5;
  CKIVDoc doc;
  doc.m_infoSample = QStringLiteral("氧化铝载铂 Pt/Al₂O₃");
  HeatReportFile heat;
  heat.voltages = Signal(kWeek, [](int i) { return PeakWithNoise(i, kWeek); });
  heat.temperatures.assign(static_cast<std::size_t>(kWeek), 0.0f);
  for (int i = 0; i < kWeek; ++i)
    heat.temperatures[static_cast<std::size_t>(i)] = 50.0f + i / 8000.0f;
  heat.marks = {{200, 60}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("week.pdf"));
  ASSERT_TRUE(WriteHeatReportPdf(path, {}, doc, heat, 0, 645.0 / kWeek));
  EXPECT_LT(QFileInfo(path).size(), 50 * 1024);
  EXPECT_TRUE(PdfText(path).contains(QStringLiteral("样品名称：氧化铝载铂 Pt/Al₂O₃")));
}
