#pragma once
// What a sample holds and where it gives its peaks, as the simulator knows
// it, so that a run's results can be set beside the true figures.
//
// Conditions are those of a temperature-programmed reduction: a linear ramp
// from room temperature of a fresh sample in a carrier with some hydrogen.
// The sample tube is well mixed, so the hydrogen the sample takes lowers the
// fraction it sees: ReductionTruth integrates the kinetic law with that
// depletion (quasi-steady, the tube's 4 s turnover being short against a
// peak) on a fine temperature grid. The peak temperature is where each
// component's own uptake rate is highest, against the bed temperature.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kivsim {

struct TruthConditions {
  double rateCPerMin = 10.0;
  double hydrogenFraction = 0.10;  // of the carrier
  double carrierMlPerMin = 30.0;   // at 0 ℃ and 1 atm
};

struct ComponentTruth {
  std::string name;
  double hydrogenMmol = 0;    // taken up when it reduces in full
  double hydrogenMl = 0;      // the same at 0 ℃ and 1 atm
  std::optional<double> tmC;  // empty when it never peaks below 1200 ℃
};

// One reducible phase: reduced share α runs as
// dα/dt = A·x·exp(−E / (R·T))·(1 − α), x the hydrogen fraction in the tube.
struct ReduciblePhase {
  std::string name;
  double hydrogenMl = 0;  // for full reduction
  double a = 0;           // s⁻¹ per unit mole fraction
  double joulePerMol = 0;
};

std::vector<ComponentTruth> ReductionTruth(std::span<const ReduciblePhase> phases,
                                           const TruthConditions& conditions);

}  // namespace kivsim
