/*
 * Checks the rules for scrolling a page on a low screen: how the scroll maximum follows from the
 * screen height, and which moves ScrollPosition accepts. A refused move gives nullopt, not the
 * nearest allowed position, so the table pairs the last accepted position with the first refused
 * one.
 */
#include "PageScroll.h"

#include <gtest/gtest.h>

TEST(PageScrollTest, RangeFollowsTheScreenHeight) {
  EXPECT_EQ(PageScrollMaximum(1080), kScrollPage);
  EXPECT_EQ(PageScrollMaximum(803), kScrollPage);
  EXPECT_EQ(PageScrollMaximum(700), 76);  // (803 - 700) / 3 + 42
  // Integer division gives (803 - 802) / 3 = 0, which leaves only the 42.
  EXPECT_EQ(PageScrollMaximum(802), 42);
}

TEST(PageScrollTest, MovesAreRefusedAtTheEndsNotClamped) {
  struct Case {
    int position;
    ScrollAction action;
    int maximum;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {0, ScrollAction::LineUp, 76, std::nullopt},
      {0, ScrollAction::LineDown, 76, 1},
      {66, ScrollAction::LineDown, 76, std::nullopt},  // 67 + 10 > 76
      {65, ScrollAction::LineDown, 76, 66},
      {5, ScrollAction::PageUp, 76, std::nullopt},  // a page move never reaches 0
      {6, ScrollAction::PageUp, 76, 1},
      {61, ScrollAction::PageDown, 76, std::nullopt},  // 66 + 10 reaches the maximum
      {60, ScrollAction::PageDown, 76, 65},
      {0, ScrollAction::LineDown, kScrollPage, std::nullopt},  // a tall screen does not scroll
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " action " << static_cast<int>(c.action));
    EXPECT_EQ(ScrollPosition(c.position, c.action, c.maximum, c.position), c.expected);
  }
  EXPECT_EQ(ScrollPosition(0, ScrollAction::Drag, 76, 40), 40);
  // A drag keeps the limit of a line move: 67 + 10 > 76.
  EXPECT_EQ(ScrollPosition(0, ScrollAction::Drag, 76, 67), std::nullopt);
}
