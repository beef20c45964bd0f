#pragma once
// A peak quantified against the calibration pulse: the gas under the peak is
// its area in pulse areas times the pulse volume, and per gram of sample the
// amount in ml/g and mmol/g. Single precision, except the division by the
// molar volume, so that results match the figures users already have.
//
// Threads: any; plain functions.

#include <cstdint>
#include <optional>

namespace analysis {

struct CalibratedPeak {
  std::int32_t stdPeakArea = 0;  // A_p
  float stdPeakVolume = 0.0f;    // V_p, ml
  std::int32_t peakArea = 0;     // A_d
  float weight = 0.0f;           // W, g
};

// Each result is set when its step ran; an empty one keeps its field's
// previous value.
struct DesorptionResults {
  std::optional<float> desorbedVolume;  // V_d, ml
  std::optional<float> amountMl;        // ml/g
  std::optional<float> amountMmol;      // mmol/g
};

// The gas volume (ml) of a peak of area A: A / A_p × V_p.
float VolumeOfArea(std::int32_t area, std::int32_t stdPeakArea, float stdPeakVolume);

// V_d = VolumeOfArea(A_d) when A_p, V_p and A_d are positive; the amounts as
// well when W is.
DesorptionResults DesorbedAmount(const CalibratedPeak& in);

// ml of gas at standard conditions to mmol, and back.
float MmolFromMl(float ml);
float MlFromMmol(float mmol);

}  // namespace analysis
