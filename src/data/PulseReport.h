#pragma once
// The pulse chemisorption page's metal table and fields: what the page holds
// as texts, read into the figures PulseChemisorption (PulseChemisorption.h)
// computes the results from.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>

#include "PulseChemisorption.h"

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

// The amount in mmol/g is published as m_resultAmount, the dispersion as
// m_dispersion.
using PulseResults = analysis::PulseResults;

// The fields read as numbers (their leading number, as typed), then the
// results. previousSurfaceArea is the S the page shows now: the particle
// size uses it when no cross-section is given.
PulseResults ComputePulseResults(const PulseInputs& in, float previousSurfaceArea);

// The residual area taken from a peak area: TruncatedArea (PeakAreaSum.h).
std::int32_t AreaAsInteger(float area);
