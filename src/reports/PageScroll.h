#pragma once
// Vertical scrolling of the report pages. A page's scroll bar runs from 0 to
// 10 with a page of 10 (nothing to scroll) unless the screen is too short for
// the page, and one position is 3 pixels. Line and page moves that would
// leave the range are refused outright rather than clamped, and page moves
// never reach the ends; the stored pixel positions of report files assume
// exactly these steps.
//
// Threads: any; plain functions.

#include <optional>

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Drag };

inline constexpr int kScrollMinimum = 0;
inline constexpr int kScrollPage = 10;
inline constexpr int kScrollPixels = 3;     // per position
inline constexpr int kScrollPageMoves = 5;  // positions per page move
inline constexpr int kTallScreen = 803;     // full-screen client height that needs no scrolling

// The range maximum for a screen whose full-screen client area is this high.
int PageScrollMaximum(int screenClientHeight);

// The position after the action, or nothing when the action is refused.
// dragTo is the thumb's position for a drag.
std::optional<int> ScrollPosition(int position, ScrollAction action, int maximum, int dragTo = 0);
