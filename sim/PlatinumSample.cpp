/*
 * Follows the share of surface atoms covered by oxygen and by hydrogen while gas passes the
 * sample. React takes up hydrogen, then oxygen, then lets hydrogen desorb, each step working on
 * the coverages and the tube contents that the one before left. The two shares stay at or above 0
 * and together at or below 1; the rest is free. What moves goes through TakeFrom and GiveOff,
 * which keep the tube and the uptake total in step.
 */
#include "PlatinumSample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kivsim {
namespace {

constexpr double kUptakeK = 50.0;  // s⁻¹ per unit mole fraction at the reference temperature
constexpr double kUptakeE = 5000.0;
constexpr double kReferenceC = 25.0;
constexpr double kDesorptionA = 8.0e5;
constexpr double kDesorptionE = 70000.0;
constexpr double kMmolPerMol = 1000.0;
constexpr double kPercent = 100.0;

// Scale that keeps a demand within what the tube holds.
double Affordable(double demand, double available) {
  return demand > available && demand > 0 ? std::max(0.0, available) / demand : 1.0;
}

}  // namespace

PlatinumSample::PlatinumSample(double massG)
    : SampleModel(massG),
      m_sitesMl(massG * kPlatinumLoading / kPlatinumMolarMass * kMmolPerMol * kPlatinumDispersion *
                kMlPerMmol) {}

void PlatinumSample::Reset() {
  m_oxygen = 1.0;
  m_hydrogen = 0.0;
  ForgetUptake();
}

// Dividing by the Arrhenius factor at the reference temperature makes the rate constant exactly
// kUptakeK at 25 ℃. Desorption comes last, so hydrogen released here can be taken up again in the
// next step at the earliest.
void PlatinumSample::React(double h, double bedC, GasMix& tube, double tubeMl) {
  const double k =
      kUptakeK * Arrhenius(1.0, kUptakeE, bedC) / Arrhenius(1.0, kUptakeE, kReferenceC);
  TakeHydrogen(h, k, tube, tubeMl);
  TakeOxygen(h, k, tube, tubeMl);
  ReleaseHydrogen(h, bedC, tube);
}

void PlatinumSample::TakeHydrogen(double h, double uptakeK, GasMix& tube, double tubeMl) {
  // Share of the sites able to react that do so within h. With k = 50, a mole fraction of 0.1 and
  // h = 0.05 s the exponent is 0.25 and the share 0.221.
  const double reach = Fraction(uptakeK * tube[Gas::H2] / tubeMl * h);
  const double free = std::max(0.0, 1.0 - m_oxygen - m_hydrogen);
  double titrated = m_oxygen * reach;
  double adsorbed = free * reach;
  const double demand =
      m_sitesMl * (kTitrationH2PerSite * titrated + kChemisorbedH2PerSite * adsorbed);
  // Both reactions shrink by the same factor when hydrogen runs short. On a fully oxygen-covered
  // 0.0804 ml surface, a reach of 0.1 asks for 0.01206 ml; if the tube holds 0.00603 ml, the scale
  // is 0.5 and 5 % of the sites react.
  const double scale = Affordable(demand, tube[Gas::H2]);
  titrated *= scale;
  adsorbed *= scale;
  TakeFrom(tube, Gas::H2, demand * scale);
  m_oxygen = std::max(0.0, m_oxygen - titrated);
  // Titrated sites change from oxygen to hydrogen and adsorbed ones were free, so both add here.
  // The cap stops rounding from pushing the total over 1.
  m_hydrogen = std::min(1.0 - m_oxygen, m_hydrogen + titrated + adsorbed);
}

void PlatinumSample::TakeOxygen(double h, double uptakeK, GasMix& tube, double tubeMl) {
  const double reach = Fraction(uptakeK * tube[Gas::O2] / tubeMl * h);
  const double free = std::max(0.0, 1.0 - m_oxygen - m_hydrogen);
  double oxidised = free * reach;
  double titrated = m_hydrogen * reach;
  const double demand =
      m_sitesMl * (kOxygenPerFreeSite * oxidised + kOxygenPerHydrogenSite * titrated);
  const double scale = Affordable(demand, tube[Gas::O2]);
  oxidised *= scale;
  titrated *= scale;
  TakeFrom(tube, Gas::O2, demand * scale);
  m_hydrogen = std::max(0.0, m_hydrogen - titrated);
  m_oxygen = std::min(1.0 - m_hydrogen, m_oxygen + oxidised + titrated);
}

void PlatinumSample::ReleaseHydrogen(double h, double bedC, GasMix& tube) {
  // The share that desorbs during h, not what remains; being an exponential fraction, it cannot
  // exceed what is there.
  const double left = m_hydrogen * Fraction(Arrhenius(kDesorptionA, kDesorptionE, bedC) * h);
  m_hydrogen -= left;
  GiveOff(tube, Gas::H2, kChemisorbedH2PerSite * m_sitesMl * left);
}

std::string PlatinumSample::Describe() const {
  char line[200];
  std::snprintf(line, sizeof line,
                "platinum, %.1f wt%% Pt on alumina, %.3f g, dispersion %.2f: surface O %.1f %%, "
                "H %.1f %%, free %.1f %%",
                kPlatinumLoading * kPercent, MassG(), kPlatinumDispersion, m_oxygen * kPercent,
                m_hydrogen * kPercent, (1.0 - m_oxygen - m_hydrogen) * kPercent);
  return line;
}

}  // namespace kivsim
