/*
 * Works out how far the report pages scroll and whether a single scroll action is allowed, from
 * its arguments alone.
 */
#include "PageScroll.h"

int PageScrollMaximum(int screenClientHeight) {
  if (screenClientHeight >= kTallScreen) return kScrollPage;
  return (kTallScreen - screenClientHeight) / 3 + 42;
}

std::optional<int> ScrollPosition(int position, ScrollAction action, int maximum, int dragTo) {
  switch (action) {
    case ScrollAction::LineUp:
    case ScrollAction::LineDown: {
      const int to = position + (action == ScrollAction::LineUp ? -1 : 1);
      if (to < kScrollMinimum || to + kScrollPage > maximum) return std::nullopt;
      return to;
    }
    case ScrollAction::PageUp:
    case ScrollAction::PageDown: {
      const int to =
          position + (action == ScrollAction::PageUp ? -kScrollPageMoves : kScrollPageMoves);
      // Both ends are excluded here, unlike for line moves: with a maximum of 62 a page down from
      // 47 to 52 is refused, while a line down from 51 to 52 passes.
      if (to <= kScrollMinimum || to + kScrollPage >= maximum) return std::nullopt;
      return to;
    }
    case ScrollAction::Drag:
      if (dragTo < kScrollMinimum || dragTo + kScrollPage > maximum) return std::nullopt;
      return dragTo;
  }
  return std::nullopt;
}
