#pragma once
// How long the furnace takes to move, in one-second ticks. The positioner
// waits a movement out before it looks at the position again; the control
// dialog keeps the other axis's button disabled until the count has passed.

#include <cstdint>

inline constexpr std::int32_t kFurnaceLiftTicks = 27;   // raising or lowering
inline constexpr std::int32_t kFurnaceSlideTicks = 14;  // moving forward or back
