#pragma once
// Dialog units of the 8-point dialog font at 96 dpi: 1.5 px across and
// 1.625 px down. Every dialog, and every page that stores pixel positions,
// lays out in these units so that sizes match on every copy of the program.
//
// A unit count converts to the nearest pixel (halves away from zero), the
// rounding that dialog layouts have always used: a 309 x 177 unit dialog is
// 464 x 288 px, and the plot frame of 430 x 223 units is 645 x 362 px.

#include <QRect>
#include <QSize>

inline constexpr double kDluPxX = 1.5;
inline constexpr double kDluPxY = 1.625;

// Nearest integer, halves away from zero; constexpr, unlike std::lround.
constexpr int RoundedPixels(double px) {
  return static_cast<int>(px < 0 ? px - 0.5 : px + 0.5);
}

constexpr int DluX(int units) {
  return RoundedPixels(units * kDluPxX);
}
constexpr int DluY(int units) {
  return RoundedPixels(units * kDluPxY);
}
constexpr QSize DluSize(int across, int down) {
  return {DluX(across), DluY(down)};
}
// A control's place and size, each converted on its own.
constexpr QRect DluRect(int x, int y, int across, int down) {
  return {DluX(x), DluY(y), DluX(across), DluY(down)};
}
