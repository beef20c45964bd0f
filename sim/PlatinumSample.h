#pragma once
// A supported platinum catalyst, Pt/Al2O3, for pulse chemisorption.
//
// Numbers: 1.0 wt% Pt (mass fraction 0.010), dispersion 0.35 (35 % of the
// platinum atoms on the surface), 0.200 g unless the mass is given. So the
// default sample holds 10.25 µmol Pt of which 3.588 µmol are surface atoms,
// 0.0804 ml of gas per surface atom layer (at 0 ℃, 1 atm).
//
// Each surface atom is free, covered by oxygen or covered by hydrogen. The
// sample is loaded oxygen-covered (as after an oxygen treatment and an inert
// purge), and gas is taken up irreversibly, Langmuir-like (rate ∝ mole
// fraction × share of the sites that can react):
//   Pt–O + 3/2 H2 → Pt–H + H2O   1.5 H2 per surface atom (hydrogen titration)
//   Pt   + 1/2 H2 → Pt–H         0.5 H2
//   Pt   + 1/2 O2 → Pt–O         0.5 O2
//   Pt–H + 3/4 O2 → Pt–O + ½H2O  0.75 O2 (oxygen titration)
// with k = 50 s⁻¹ per unit mole fraction at 25 ℃ (E = 5 kJ/mol). Hydrogen
// leaves Pt–H above about 150 ℃ (A = 8.0e5 s⁻¹, E = 70 kJ/mol; 180 ℃ at
// 10 ℃/min without readsorption); oxygen stays.
//
// A hydrogen pulse series on the fresh sample therefore takes up
// 1.5 × 3.588 µmol = 0.1206 ml H2 in all: early pulses are taken up in part,
// later ones pass whole. The pulse chemisorption report with the stoichiometric
// factor 0.6667, atomic mass 195.08, mass fraction 0.01 and weight 0.2 g
// gives the dispersion 0.35 back. With 0.5 ml of 10 % H2 per pulse the uptake
// is spread over about four pulses.

#include "SampleModel.h"

namespace kivsim {

inline constexpr double kPlatinumMassG = 0.200;
inline constexpr double kPlatinumLoading = 0.010;  // mass fraction of platinum
inline constexpr double kPlatinumDispersion = 0.35;
inline constexpr double kPlatinumMolarMass = 195.08;  // g/mol
inline constexpr double kTitrationH2PerSite = 1.5;
inline constexpr double kChemisorbedH2PerSite = 0.5;
inline constexpr double kOxygenPerFreeSite = 0.5;
inline constexpr double kOxygenPerHydrogenSite = 0.75;

class PlatinumSample final : public SampleModel {
 public:
  explicit PlatinumSample(double massG);

  void React(double h, double bedC, GasMix& tube, double tubeMl) override;
  void Reset() override;
  std::string Describe() const override;

  // Gas that one layer of surface atoms stands for, ml.
  double SurfaceAtomsMl() const { return m_sitesMl; }
  // What a hydrogen pulse series takes up on the fresh sample, ml.
  double TitrationCapacityMl() const { return kTitrationH2PerSite * m_sitesMl; }
  double OxygenCovered() const { return m_oxygen; }
  double HydrogenCovered() const { return m_hydrogen; }

 private:
  void TakeHydrogen(double h, double uptakeK, GasMix& tube, double tubeMl);
  void TakeOxygen(double h, double uptakeK, GasMix& tube, double tubeMl);
  void ReleaseHydrogen(double h, double bedC, GasMix& tube);

  double m_sitesMl;
  double m_oxygen = 1.0;    // share of the surface atoms
  double m_hydrogen = 0.0;  // the rest are free
};

}  // namespace kivsim
