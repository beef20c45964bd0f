#pragma once
// The desorption report page's fields, read into the peak that
// DesorbedAmount (CalibratedAmount.h) quantifies against the calibration
// pulse.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>

#include "CalibratedAmount.h"

struct DesorptionInputs {
  std::int32_t stdPeakArea = 0;  // A_p
  float stdPeakVolume = 0.0f;    // V_p, ml
  std::int32_t peakArea = 0;     // A_d
  QString weight;                // W, g
};

using DesorptionResults = analysis::DesorptionResults;

// The weight read as its leading number, then the results.
DesorptionResults ComputeDesorptionResults(const DesorptionInputs& in);
