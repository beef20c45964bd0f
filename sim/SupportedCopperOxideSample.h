#pragma once
// A supported copper oxide, CuO/Al2O3, in which some of the copper oxide is
// spread thinly over the support and the rest sits in larger crystallites,
// for temperature-programmed reduction with two overlapping peaks.
//
// Numbers: 10 wt% CuO (79.545 g/mol), 0.050 g unless the mass is given, so
// the default sample holds 62.86 µmol CuO and takes up 1.409 ml H2 (at 0 ℃,
// 1 atm) when it is reduced in full: CuO + H2 → Cu + H2O. 40 % of the CuO is
// dispersed (25.14 µmol, 0.564 ml H2), 60 % bulk (37.72 µmol, 0.845 ml H2).
//
// Each phase reduces as the one-phase copper oxide does, first order in its
// CuO left and in the hydrogen mole fraction x:
// dα/dt = A·x·exp(−E / (R·T))·(1 − α), with
//   dispersed  A = 8.43e10 s⁻¹, E = 120 kJ/mol   (250 ℃)
//   bulk       A = 4.91e11 s⁻¹, E = 140 kJ/mol   (300 ℃)
// the peaks given for 10 % H2 at 10 ℃/min without depletion; in 30 ml/min
// the hydrogen the sample takes moves them up by about a degree. Each peak
// is about 45 ℃ wide at half height, so the signal dips between them but
// does not return to the baseline. SampleTruth gives the peaks for any rate.
// Copper takes oxygen back as in the one-phase sample, each phase into its
// own oxide again.

#include <array>

#include "SampleModel.h"

namespace kivsim {

inline constexpr double kSupportedCopperOxideMassG = 0.050;
inline constexpr double kDispersedShare = 0.40;  // of the CuO
inline constexpr double kDispersedReductionA = 8.43e10;
inline constexpr double kDispersedReductionE = 120000.0;
inline constexpr double kBulkReductionA = 4.91e11;
inline constexpr double kBulkReductionE = 140000.0;

class SupportedCopperOxideSample final : public SampleModel {
 public:
  enum Phase { Dispersed, Bulk };
  static constexpr int kPhases = 2;

  explicit SupportedCopperOxideSample(double massG);

  void React(double h, double bedC, GasMix& tube, double tubeMl) override;
  void Reset() override;
  std::string Describe() const override;
  std::vector<ComponentTruth> SampleTruth(const TruthConditions& conditions) const override;

  // Hydrogen that reduces the phase of the fresh sample in full, ml.
  double HydrogenCapacityMl(Phase p) const { return m_phases[p].hydrogenMl; }
  double HydrogenCapacityMl() const;
  // Share of the phase's copper that is metal.
  double ReducedShare(Phase p) const { return m_reduced[p]; }

 private:
  std::array<ReduciblePhase, kPhases> m_phases;
  std::array<double, kPhases> m_reduced{};
};

}  // namespace kivsim
