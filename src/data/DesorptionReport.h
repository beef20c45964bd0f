#pragma once
// Quantification of a desorption peak against the calibration pulse: the
// desorbed volume is the peak area in pulse areas times the pulse volume,
// and per gram of sample the desorbed amount. Single precision, except the
// division by the molar volume.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <optional>

struct DesorptionInputs {
  std::int32_t stdPeakArea = 0;  // A_p
  float stdPeakVolume = 0.0f;    // V_p, ml
  std::int32_t peakArea = 0;     // A_d
  QString weight;                // W, g
};

// Each result is set when its step ran; an empty one keeps its field's
// previous value.
struct DesorptionResults {
  std::optional<float> desorbedVolume;  // V_d, ml
  std::optional<float> amountMl;        // ml/g
  std::optional<float> amountMmol;      // mmol/g
};

DesorptionResults ComputeDesorptionResults(const DesorptionInputs& in);
