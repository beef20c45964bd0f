#pragma once
// A supported copper oxide, CuO/Al2O3, for temperature-programmed reduction.
//
// Numbers: 10 wt% CuO (79.545 g/mol), 0.050 g unless the mass is given, so
// the default sample holds 62.86 µmol CuO and takes up 1.409 ml H2 (at 0 ℃,
// 1 atm) when it is reduced in full: CuO + H2 → Cu + H2O.
//
// Reduction is first order in the CuO left and in the hydrogen mole
// fraction x: dα/dt = A·x·exp(−E / (R·T))·(1 − α), A = 8.76e6 s⁻¹,
// E = 90 kJ/mol. In 10 % H2 at 10 ℃/min the reduction peak lies at 300 ℃
// (PeakTemperatureC gives it for any rate and fraction; hydrogen used up in
// the tube moves it up by a few degrees).
// Copper takes oxygen back above about 150 ℃: Cu + ½O2 → CuO, first order
// in the copper and the oxygen fraction, A = 1.14e7 s⁻¹, E = 80 kJ/mol
// (250 ℃ in 5 % O2 at 10 ℃/min).

#include "SampleModel.h"

namespace kivsim {

inline constexpr double kCopperOxideMassG = 0.050;
inline constexpr double kCopperOxideLoading = 0.10;      // mass fraction of CuO
inline constexpr double kCopperOxideMolarMass = 79.545;  // g/mol
inline constexpr double kReductionA = 8.76e6;            // s⁻¹ per unit mole fraction
inline constexpr double kReductionE = 90000.0;           // J/mol
inline constexpr double kReoxidationA = 1.14e7;
inline constexpr double kReoxidationE = 80000.0;

class CopperOxideSample final : public SampleModel {
 public:
  explicit CopperOxideSample(double massG);

  void React(double h, double bedC, GasMix& tube, double tubeMl) override;
  void Reset() override;
  std::string Describe() const override;
  std::vector<ComponentTruth> SampleTruth(const TruthConditions& conditions) const override;

  // Hydrogen that reduces the fresh sample in full, ml.
  double HydrogenCapacityMl() const { return m_capacityMl; }
  double ReducedShare() const { return m_reduced; }
  // Where the reduction runs fastest under linear heating.
  static double PeakTemperatureC(double rateCPerMin, double hydrogenFraction);

 private:
  double m_capacityMl;
  double m_reduced = 0.0;  // share of the copper that is metal
};

}  // namespace kivsim
