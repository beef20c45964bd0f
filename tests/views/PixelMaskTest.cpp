#include "PixelMask.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

int PixelsOf(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

// Marks outside the area are cut off, Holds answers for the area only, and
// a mask reset for another drawing keeps nothing of the one before.
TEST(PixelMaskTest, WritesWhatWasMarkedInsideItsAreaAndNothingAfterAReset) {
  const QRect area(10, 5, 130, 20);  // columns 10..139 span three words
  QImage image(150, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRgb red = qRgb(255, 0, 0);
  PixelMask mask;
  mask.Reset(area);
  mask.Mark(10, 5, 5);       // the area's first pixel
  mask.Mark(139, 20, 40);    // cut off at the bottom: rows 20..24
  mask.Mark(75, 0, 6);       // cut off at the top: rows 5 and 6
  mask.Mark(9, 5, 10);       // left of the area
  mask.Mark(140, 5, 10);     // right of it
  mask.Mark(64 + 10, 9, 7);  // upside down: nothing
  EXPECT_TRUE(mask.Holds(139, 20, 24));
  EXPECT_FALSE(mask.Holds(139, 19, 24));
  EXPECT_FALSE(mask.Holds(139, 20, 25));  // below the area
  EXPECT_FALSE(mask.Holds(9, 5, 5));
  mask.WriteTo(image, red);
  EXPECT_EQ(PixelsOf(image, red), 1 + 5 + 2);
  EXPECT_EQ(image.pixel(10, 5), red);
  EXPECT_EQ(image.pixel(139, 24), red);
  EXPECT_EQ(image.pixel(75, 6), red);

  image.fill(Qt::white);
  mask.Reset(area);
  mask.Mark(100, 12, 12);
  mask.WriteTo(image, red);
  EXPECT_EQ(PixelsOf(image, red), 1);
  EXPECT_FALSE(mask.Holds(10, 5, 5));
}

}  // namespace
