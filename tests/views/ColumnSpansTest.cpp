#include "ColumnSpans.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "ChartScale.h"
#include "CurvePainter.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A curve of `count` samples squeezed into the image width, drawn with the
// chart's pen (width 1, square caps) and clip.
QImage Render(int count, const std::function<int(int)>& yOf, bool spans) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QPen pen(Qt::red, 1);
  pen.setCapStyle(Qt::SquareCap);
  p.setPen(pen);
  p.setClipRect(QRect(10, 10, kWidth - 20, kHeight - 20));
  const double pixelsPerSample = (kWidth - 40.0) / count;
  const auto pointOf = [&](std::int64_t i) {
    return QPoint(20 + static_cast<int>(std::lround(i * pixelsPerSample)),
                  yOf(static_cast<int>(i)));
  };
  CurvePainter painter;
  if (spans) {
    painter.DrawSpans(p, 0, count - 1, pointOf);
  } else {
    painter.DrawSegments(p, 0, count - 1, pointOf);
  }
  return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

struct Series {
  const char* name;
  int count;
  std::function<int(int)> yOf;
};

}  // namespace

// The per-column picture must be the plain segments' picture, pixel for pixel:
// the segments inside one column are vertical and together cover the span
// from its lowest to its highest point, and the segment between two columns
// is drawn as it is. Series that leave the clip show the edges agree too.
TEST(ColumnSpans, DrawsTheSamePixelsAsPlainSegments) {
  const std::vector<Series> series = {
      {"noisy baseline", 20000, [](int i) { return 150 + (i * 7919 % 23) - 11; }},
      {"narrow tall peak", 50000,
       [](int i) {
         const double d = (i - 25000) / 300.0;
         return 280 - static_cast<int>(260 * std::exp(-d * d));
       }},
      {"sawtooth leaving the clip", 9000, [](int i) { return -40 + (i % 97) * 4; }},
      {"flat line", 30000, [](int) { return 120; }},
      {"steps between columns", 1200, [](int i) { return (i / 3) % 2 ? 60 : 240; }},
  };
  for (const Series& s : series) {
    const QImage plain = Render(s.count, s.yOf, false);
    const QImage spans = Render(s.count, s.yOf, true);
    EXPECT_EQ(DifferingPixels(plain, spans), 0) << s.name;
    EXPECT_NE(DifferingPixels(plain, QImage(plain.size(), plain.format())), 0) << s.name;
  }
}

TEST(ColumnSpans, KeepsAtMostTwoLinesPerColumn) {
  ColumnSpans spans;
  constexpr int kColumns = 100;
  for (int i = 0; i < 100000; ++i) spans.Add(QPoint(i / 1000, (i * 31) % 200));
  EXPECT_LE(spans.Finish().size(), 2u * kColumns);
  spans.Clear();
  EXPECT_TRUE(spans.Finish().empty());
}

// The chart walks a dense series column by column and maps only each
// column's first, last and extreme stored values. That must be the picture
// of mapping and joining every sample, gaps of missing values included.
TEST(CurvePainter, SeriesDrawnByColumnsMatchesEverySegment) {
  struct Case {
    const char* name;
    float timeStep;
    int count;
    std::function<float(int)> valueOf;
  };
  const float nan = std::nanf("");
  const std::vector<Case> cases = {
      {"noisy ramp", 3600, 180000,
       [](int i) { return -150.0f + (i % 36000) * 0.04f + (i * 7919 % 23) - 11; }},
      {"single gaps inside columns", 1800, 90000,
       [&](int i) { return i % 997 == 0 ? nan : 400.0f + (i * 31 % 200); }},
      {"long gaps and lone points", 3600, 180000,
       [&](int i) {
         const int k = i % 20000;
         if (k == 5000) return 600.0f;  // one point between two gaps
         return (k > 4000 && k < 9000) ? nan : 300.0f + 200.0f * std::sin(i / 900.0f);
       }},
      {"sparse with a gap", 10, 600, [&](int i) { return i / 10 == 20 ? nan : 100.0f + i; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> values(static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) values[static_cast<std::size_t>(i)] = c.valueOf(i);
    ChartScales scales;
    scales.timeStep = c.timeStep;
    const ChartGeometry g(scales, 1585, 885, 42, 42, 0);
    const auto range = g.VisibleSamples(c.count);
    const auto yOf = [&](float celsius) { return g.TemperatureY(celsius); };
    const auto render = [&](bool byColumns) {
      QImage image(g.Width(), g.Height(), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter p(&image);
      QPen pen(Qt::blue, 1);
      pen.setCapStyle(Qt::SquareCap);
      p.setPen(pen);
      CurvePainter painter;
      if (byColumns) {
        painter.DrawSeries(p, g, range, values.data(), yOf);
      } else {
        painter.DrawSegments(p, range.first, range.last, [&](std::int64_t i) {
          const float v = values[static_cast<std::size_t>(i)];
          return std::isfinite(v) ? std::optional<QPoint>(QPoint(g.XOfSample(i), yOf(v)))
                                  : std::nullopt;
        });
      }
      return image;
    };
    const QImage everySegment = render(false);
    EXPECT_EQ(DifferingPixels(everySegment, render(true)), 0);
    QImage blank(everySegment.size(), everySegment.format());
    blank.fill(Qt::white);
    EXPECT_GT(DifferingPixels(everySegment, blank), 1000);
  }
}
