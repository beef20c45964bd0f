#pragma once
// Results of a pulse chemisorption run: from the calibration pulse, the
// number of pulses and the residual (unadsorbed) peak area, the adsorbed
// volume and amount, and for a supported metal its dispersion, active
// surface area and mean particle size. Single-precision arithmetic in a
// fixed order, so that results match the figures users already have.
//
// Threads: any; plain functions.

#include <cstdint>
#include <optional>

namespace analysis {

struct PulseFigures {
  std::int32_t stdPeakArea = 0;   // A_p
  float stdPeakVolume = 0.0f;     // V_p, ml
  std::int32_t residualArea = 0;  // A_r
  std::int32_t pulseCount = 0;    // N
  float weight = 0.0f;            // W, g
  float massFraction = 0.0f;      // f
  float stoichiometry = 0.0f;     // F
  float atomicMass = 0.0f;        // M, g/mol
  float crossSection = 0.0f;      // sigma, nm2
  float density = 0.0f;           // rho, g/ml
};

// Each result is set when its step ran; an empty one keeps its field's
// previous value.
struct PulseResults {
  std::optional<float> residualVolume;  // V_r, ml
  std::optional<float> adsorbedVolume;  // V_a, ml
  std::optional<float> amountMl;        // q, ml/g
  std::optional<float> amountMmol;      // q, mmol/g
  std::optional<float> dispersion;      // D, a ratio
  std::optional<float> surfaceArea;     // S, m2/g
  std::optional<float> particleSize;    // d, angstrom
};

// V_r and V_a need A_p, V_p, N and A_r positive; q a positive W; the metal
// results a positive f, and each of them the figures it divides by.
// previousSurfaceArea is the S shown before: the particle size uses it when
// no cross-section is given.
PulseResults PulseChemisorption(const PulseFigures& in, float previousSurfaceArea);

}  // namespace analysis
