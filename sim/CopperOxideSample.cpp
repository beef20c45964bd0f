/*
 * Tracks the share of the copper that is metal while hydrogen reduces the sample and oxygen turns
 * it back. Each React call works out a first-order step from the gas in the tube, takes that gas
 * out and moves m_reduced by the amount taken. The capacity is counted in ml of hydrogen.
 */
#include "CopperOxideSample.h"

#include <algorithm>
#include <cstdio>

namespace kivsim {
namespace {

constexpr double kMmolPerMol = 1000.0;
constexpr double kOxygenPerCopper = 0.5;
constexpr double kPercent = 100.0;

}  // namespace

CopperOxideSample::CopperOxideSample(double massG)
    : SampleModel(massG),
      m_capacityMl(massG * kCopperOxideLoading / kCopperOxideMolarMass * kMmolPerMol * kMlPerMmol) {
}

void CopperOxideSample::Reset() {
  m_reduced = 0.0;
  ForgetUptake();
}

void CopperOxideSample::React(double h, double bedC, GasMix& tube, double tubeMl) {
  const double hydrogen = tube[Gas::H2] / tubeMl;
  const double reduced =
      (1.0 - m_reduced) * Fraction(Arrhenius(kReductionA * hydrogen, kReductionE, bedC) * h);
  // The share grows by what TakeFrom returns, not by what was asked for, so gas and copper stay in
  // balance.
  m_reduced += TakeFrom(tube, Gas::H2, reduced * m_capacityMl) / m_capacityMl;

  const double oxygen = tube[Gas::O2] / tubeMl;
  const double oxidised =
      m_reduced * Fraction(Arrhenius(kReoxidationA * oxygen, kReoxidationE, bedC) * h);
  // Oxygen needs half the volume of hydrogen: with a capacity of 1.409 ml, oxidising a share of
  // 0.1 asks for 0.5 × 0.1 × 1.409, about 0.070 ml, and dividing by 0.5 × 1.409 gives 0.1 back.
  const double taken = TakeFrom(tube, Gas::O2, kOxygenPerCopper * oxidised * m_capacityMl);
  m_reduced = std::clamp(m_reduced - taken / (kOxygenPerCopper * m_capacityMl), 0.0, 1.0);
}

double CopperOxideSample::PeakTemperatureC(double rateCPerMin, double hydrogenFraction) {
  return FirstOrderPeakC(kReductionA * hydrogenFraction, kReductionE, rateCPerMin);
}

std::vector<ComponentTruth> CopperOxideSample::SampleTruth(
    const TruthConditions& conditions) const {
  // Uses the full capacity, whatever share is reduced by now.
  const ReduciblePhase phase{"CuO", m_capacityMl, kReductionA, kReductionE};
  return ReductionTruth({&phase, 1}, conditions);
}

std::string CopperOxideSample::Describe() const {
  char line[160];
  std::snprintf(line, sizeof line,
                "copper oxide, %.0f wt%% CuO on alumina, %.3f g (%.3f ml H2 to reduce): "
                "%.1f %% reduced",
                kCopperOxideLoading * kPercent, MassG(), m_capacityMl, m_reduced * kPercent);
  return line;
}

}  // namespace kivsim
