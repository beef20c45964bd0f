#pragma once
// Parameter records of the heating, zeroing and pulse steps of a
// user-programmed experiment. Plain values; a default record is all zero.

#include <array>
#include <cstdint>

#include "InstrumentFigures.h"

// When a heating step hands over to the next step.
inline constexpr std::int32_t kNextAfterHeatStart = 0;  // "升温启动后"
inline constexpr std::int32_t kNextAfterPeakTemp = 1;   // "到达最高温后"
inline constexpr std::int32_t kNextAfterHeatEnd = 2;    // "升温结束后"

// Furnace position of a heating step.
inline constexpr std::int32_t kFurnacePosition1 = 0;  // "1号"
inline constexpr std::int32_t kFurnacePosition2 = 1;  // "2号"

struct HeatStepRecord {
  std::int32_t segmentCount = 0;                             // 0..10
  std::array<std::int32_t, kMaxHeatSegments> temperature{};  // ℃
  std::array<std::int32_t, kMaxHeatSegments> rate{};         // ℃/min
  std::array<std::int32_t, kMaxHeatSegments> hold{};         // min
  std::int32_t nextStep = kNextAfterHeatStart;
  std::int32_t furnacePosition = kFurnacePosition1;

  bool operator==(const HeatStepRecord&) const = default;
};
static_assert(sizeof(HeatStepRecord) == 33 * sizeof(std::int32_t));

// Zeroing criterion: a number of zeroings, or until the baseline stays in a band.
inline constexpr std::int32_t kZeroByCount = 0;
inline constexpr std::int32_t kZeroByBand = 1;

struct ZeroStepRecord {
  std::int32_t criterion = kZeroByCount;
  std::int32_t band = 0;   // µV
  std::int32_t count = 0;  // zeroings

  bool operator==(const ZeroStepRecord&) const = default;
};

struct PulseStepRecord {
  std::int32_t count = 0;     // pulses
  std::int32_t interval = 0;  // min

  bool operator==(const PulseStepRecord&) const = default;
};
