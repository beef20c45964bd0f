#include "DialogUnits.h"

#include <gtest/gtest.h>

// One rule for every dialog and page: the nearest pixel, so that the sizes
// stored and drawn agree with the layouts in dialog units.
TEST(DialogUnits, ConvertToTheNearestPixel) {
  struct Case {
    int across, down;
    QSize pixels;
  };
  const Case cases[] = {
      {430, 223, {645, 362}},  // the plot frame: 645 x 362.375
      {309, 177, {464, 288}},  // the value dialog: 463.5 x 287.625
      {200, 118, {300, 192}},  // 191.75 down
      {1, 1, {2, 2}},          // 1.5 x 1.625
      {2, 2, {3, 3}},          // 3 x 3.25
      {0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DluSize(c.across, c.down), c.pixels) << c.across << " x " << c.down;
  }
  EXPECT_EQ(DluRect(104, 60, 90, 14), QRect(156, 98, 135, 23));
  EXPECT_EQ(DluX(-3), -5);  // halves away from zero on both sides
  static_assert(DluY(8) == 13);
}
