#pragma once
// The units a document's signal curve is shown in. The factors between them
// (kMicrovoltsPerMv, the molar volumes) are the analysis's, in
// PhysicalConstants.h.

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
