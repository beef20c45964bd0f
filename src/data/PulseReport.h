#pragma once
// Results of a pulse chemisorption run: from the calibration pulse, the
// number of pulses and the residual (unadsorbed) peak area, the adsorbed
// volume and amount, and for a supported metal its dispersion, active
// surface area and mean particle size. Single-precision arithmetic in a
// fixed order, so that results match the figures users already have.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <optional>

// One entry of the metal choice; the values are texts because they go into
// editable fields. The name is the one shown, in the installed language.
struct MetalRow {
  QString name;
  QString atomicMass;    // M, g/mol
  QString crossSection;  // sigma, nm2
  QString density;       // rho, g/ml
};

inline constexpr int kMetalCount = 4;
// Platinum, palladium, rhodium, nickel; any other index gives nickel.
MetalRow MetalTableRow(int index);

// What a freshly opened page holds: platinum, one pulse, the whole sample
// taken as metal, and the H2 on metal stoichiometry.
inline constexpr int kDefaultMetal = 0;
inline const QString kDefaultPulseCount = QStringLiteral("1");
inline const QString kDefaultMassFraction = QStringLiteral("1");
inline const QString kDefaultStoichiometry = QStringLiteral("0.6667");

// The page's fields as its controls hold them.
struct PulseInputs {
  std::int32_t stdPeakArea = 0;   // A_p
  float stdPeakVolume = 0.0f;     // V_p, ml
  std::int32_t residualArea = 0;  // A_r
  QString pulseCount;             // N
  QString weight;                 // W, g
  QString massFraction;           // f
  QString stoichiometry;          // F
  QString atomicMass;             // M
  QString crossSection;           // sigma
  QString density;                // rho
};

// Each result is set when its step ran; an empty one keeps its field's
// previous value.
struct PulseResults {
  std::optional<float> residualVolume;  // V_r, ml
  std::optional<float> adsorbedVolume;  // V_a, ml
  std::optional<float> amountMl;        // q, ml/g
  std::optional<float> amountMmol;      // q, mmol/g: published as m_resultAmount
  std::optional<float> dispersion;      // D, a ratio: published as m_dispersion
  std::optional<float> surfaceArea;     // S, m2/g
  std::optional<float> particleSize;    // d, angstrom
};

// previousSurfaceArea is the S the page shows now: the particle size uses it
// when no cross-section is given.
PulseResults ComputePulseResults(const PulseInputs& in, float previousSurfaceArea);

// The residual area taken from a peak area: truncated toward zero and held
// inside int32 (-1, no range selected, stays -1).
std::int32_t AreaAsInteger(float area);
