#pragma once
// Dialog units of the 8-point dialog font at 96 dpi: 1.5 px across and
// 1.625 px down. Dialog sizes are laid out in these units so that they match
// on every copy of the program.

#include <QSize>

inline constexpr double kDluPxX = 1.5;
inline constexpr double kDluPxY = 1.625;

constexpr int DluX(int units) {
  return static_cast<int>(units * kDluPxX);
}
constexpr int DluY(int units) {
  return static_cast<int>(units * kDluPxY);
}
constexpr QSize DluSize(int across, int down) {
  return {DluX(across), DluY(down)};
}
