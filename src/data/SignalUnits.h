#pragma once
// The units a document's signal curve is shown in, and the factors between
// them that the chart, the exports and the reports share.

#include <cstdint>

#include "PhysicalConstants.h"

// Held in m_concUnit: the detector signal itself, or the concentration
// derived from it through the calibration line.
enum ConcUnit : std::int32_t {
  kUnitVoltage = 0,  // mV
  kUnitPercent = 1,
  kUnitPpm = 2,
  kUnitMgPerM3 = 3,  // ppm × molar mass ÷ molar volume
};

inline constexpr double kMicrovoltsPerMv = 1000.0;
