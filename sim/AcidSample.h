#pragma once
// A solid acid (an acidic alumina or zeolite) for ammonia adsorption and
// temperature-programmed desorption (NH3-TPD).
//
// Numbers: 0.100 g unless the mass is given, with 0.30 mmol/g weak and
// 0.20 mmol/g strong acid sites, so the default sample holds 0.672 ml +
// 0.448 ml = 1.121 ml NH3 (at 0 ℃, 1 atm) when saturated. It is loaded
// clean (pretreated).
//
// On each kind of site ammonia adsorbs Langmuir-like, k = 0.2 s⁻¹ per unit
// NH3 mole fraction × share of free sites, and desorbs first order,
// A·exp(−E / (R·T)) × share of covered sites: weak sites A = 5.57e8 s⁻¹,
// E = 100 kJ/mol (peak at 210 ℃ at 10 ℃/min without readsorption), strong
// sites A = 3.05e8 s⁻¹, E = 140 kJ/mol (410 ℃). Readsorption of the
// ammonia given off moves the peaks up somewhat. At 100 ℃ in 10 % NH3 the
// sample saturates within minutes and keeps its ammonia through an inert
// purge; heating then gives it all off in two peaks.

#include "SampleModel.h"

namespace kivsim {

inline constexpr double kAcidMassG = 0.100;
inline constexpr double kWeakSitesMmolPerG = 0.30;
inline constexpr double kStrongSitesMmolPerG = 0.20;
inline constexpr double kAmmoniaAdsorptionK = 0.2;    // s⁻¹ per unit mole fraction
inline constexpr double kWeakDesorptionA = 5.57e8;    // s⁻¹
inline constexpr double kWeakDesorptionE = 100000.0;  // J/mol
inline constexpr double kStrongDesorptionA = 3.05e8;
inline constexpr double kStrongDesorptionE = 140000.0;

class AcidSample final : public SampleModel {
 public:
  explicit AcidSample(double massG);

  void React(double h, double bedC, GasMix& tube, double tubeMl) override;
  void Reset() override;
  std::string Describe() const override;

  // Ammonia on the saturated sample, ml.
  double CapacityMl() const { return m_weakMl + m_strongMl; }
  double AdsorbedMl() const { return m_weak * m_weakMl + m_strong * m_strongMl; }

 private:
  // One kind of site: coverage moves toward its equilibrium exactly.
  void Exchange(double& coverage, double sitesMl, double a, double desorptionE, double h,
                double bedC, GasMix& tube, double tubeMl);

  double m_weakMl;
  double m_strongMl;
  double m_weak = 0.0;  // share of the sites covered
  double m_strong = 0.0;
};

}  // namespace kivsim
