#include "ColumnSpans.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <vector>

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
