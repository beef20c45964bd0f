/*
 * Tracks how far two copper oxide phases are reduced as they trade hydrogen and oxygen with the
 * gas in the tube. Each phase has its own capacity and kinetics, but both draw on the same gas,
 * and React moves the state only by what TakeFrom reports as taken. Reset makes the sample fresh
 * without touching its capacities.
 */
#include "SupportedCopperOxideSample.h"

#include <algorithm>
#include <cstdio>

#include "CopperOxideSample.h"

namespace kivsim {
namespace {

constexpr double kMmolPerMol = 1000.0;
// Reducing one CuO takes one H2, but oxidising one Cu takes half an O2, so oxygen volumes are half
// the matching hydrogen volumes.
constexpr double kOxygenPerCopper = 0.5;
constexpr double kPercent = 100.0;

double CapacityMl(double massG) {
  return massG * kCopperOxideLoading / kCopperOxideMolarMass * kMmolPerMol * kMlPerMmol;
}

}  // namespace

// The entries must stand in the order of the Phase enum, which indexes them. The bulk gets what
// the dispersed share leaves, so the two add up to the whole capacity.
SupportedCopperOxideSample::SupportedCopperOxideSample(double massG)
    : SampleModel(massG),
      m_phases{{{"dispersed CuO", kDispersedShare * CapacityMl(massG), kDispersedReductionA,
                 kDispersedReductionE},
                {"bulk CuO", (1.0 - kDispersedShare) * CapacityMl(massG), kBulkReductionA,
                 kBulkReductionE}}} {}

double SupportedCopperOxideSample::HydrogenCapacityMl() const {
  return m_phases[Dispersed].hydrogenMl + m_phases[Bulk].hydrogenMl;
}

void SupportedCopperOxideSample::Reset() {
  m_reduced = {};
  ForgetUptake();
}

void SupportedCopperOxideSample::React(double h, double bedC, GasMix& tube, double tubeMl) {
  // Both phases see the tube's gas as the step found it.
  const double hydrogen = tube[Gas::H2] / tubeMl;
  const double oxygen = tube[Gas::O2] / tubeMl;
  for (int i = 0; i < kPhases; ++i) {
    const ReduciblePhase& p = m_phases[i];
    double& reduced = m_reduced[i];
    // The step's fraction applies to the oxide still left, so reduction slows as it nears
    // completion.
    const double share =
        (1.0 - reduced) * Fraction(Arrhenius(p.a * hydrogen, p.joulePerMol, bedC) * h);
    // Divides by the phase's capacity, so the sample mass must be above zero.
    reduced += TakeFrom(tube, Gas::H2, share * p.hydrogenMl) / p.hydrogenMl;

    // Starts from the share just reduced, so copper formed in this step can take up oxygen in the
    // same step.
    const double oxidised =
        reduced * Fraction(Arrhenius(kReoxidationA * oxygen, kReoxidationE, bedC) * h);
    const double taken = TakeFrom(tube, Gas::O2, kOxygenPerCopper * oxidised * p.hydrogenMl);
    // Turns the oxygen taken back into a share: for the 0.845 ml bulk phase, 0.04225 ml O2 lowers
    // it by 0.1. The clamp keeps the share within 0 and 1.
    reduced = std::clamp(reduced - taken / (kOxygenPerCopper * p.hydrogenMl), 0.0, 1.0);
  }
}

std::vector<ComponentTruth> SupportedCopperOxideSample::SampleTruth(
    const TruthConditions& conditions) const {
  return ReductionTruth(m_phases, conditions);
}

std::string SupportedCopperOxideSample::Describe() const {
  char line[200];
  std::snprintf(line, sizeof line,
                "copper oxide, %.0f wt%% CuO on alumina (%.0f %% dispersed, the rest bulk), "
                "%.3f g (%.3f ml H2 to reduce): dispersed %.1f %%, bulk %.1f %% reduced",
                kCopperOxideLoading * kPercent, kDispersedShare * kPercent, MassG(),
                HydrogenCapacityMl(), m_reduced[Dispersed] * kPercent, m_reduced[Bulk] * kPercent);
  return line;
}

}  // namespace kivsim
