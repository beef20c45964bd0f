/*
 * Holds what the samples share: the bookkeeping of gas exchanged with the tube, the choice of a
 * sample by kind, and the rate formulas. TakeFrom and GiveOff change the tube and the uptake total
 * by the same amount in opposite directions.
 */
#include "SampleModel.h"

#include <algorithm>
#include <cmath>

#include "AcidSample.h"
#include "CopperOxideSample.h"
#include "PlatinumSample.h"
#include "SupportedCopperOxideSample.h"

namespace kivsim {

double SampleModel::TakeFrom(GasMix& tube, Gas g, double ml) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  const double taken = std::clamp(ml, 0.0, std::max(0.0, tube[g]));
  tube[g] -= taken;
  m_uptake[g] += taken;
  return taken;
}

void SampleModel::GiveOff(GasMix& tube, Gas g, double ml) {
  if (ml <= 0) return;
  tube[g] += ml;
  m_uptake[g] -= ml;
}

std::unique_ptr<SampleModel> MakeSample(SampleKind kind, double massG) {
  switch (kind) {
    case SampleKind::CopperOxide:
      return std::make_unique<CopperOxideSample>(massG > 0 ? massG : kCopperOxideMassG);
    case SampleKind::Acid:
      return std::make_unique<AcidSample>(massG > 0 ? massG : kAcidMassG);
    case SampleKind::SupportedCopperOxide:
      return std::make_unique<SupportedCopperOxideSample>(massG > 0 ? massG
                                                                    : kSupportedCopperOxideMassG);
    case SampleKind::Platinum:
      break;
  }
  // Platinum is also the fallback for a value outside the enumeration, so a sample always comes
  // back. A mass of 0 or less selects the default.
  return std::make_unique<PlatinumSample>(massG > 0 ? massG : kPlatinumMassG);
}

const char* SampleName(SampleKind kind) {
  switch (kind) {
    case SampleKind::CopperOxide:
      return "cuo";
    case SampleKind::Acid:
      return "acid";
    case SampleKind::SupportedCopperOxide:
      return "cuo-supported";
    case SampleKind::Platinum:
      break;
  }
  return "pt";
}

double Arrhenius(double a, double joulePerMol, double celsius) {
  // The floor of 1 K keeps the division away from zero and negative temperatures.
  const double kelvin = std::max(1.0, celsius + kKelvinOffset);
  return a * std::exp(-joulePerMol / (kGasConstant * kelvin));
}

// Bisects between 100 K and 3000 K. The heating term falls with temperature and the rate constant
// rises, so the difference changes sign once; while it is positive, the peak lies higher. A =
// 8.0e5 s⁻¹ and E = 70 kJ/mol at 10 ℃/min give about 180 ℃.
double FirstOrderPeakC(double a, double joulePerMol, double rateCPerMin) {
  constexpr double kLowK = 100.0;
  constexpr double kHighK = 3000.0;
  constexpr int kHalvings = 100;
  const double beta = rateCPerMin / 60.0;
  double low = kLowK;
  double high = kHighK;
  for (int i = 0; i < kHalvings; ++i) {
    const double t = (low + high) / 2;
    const double excess = joulePerMol * beta / (kGasConstant * t * t) -
                          a * std::exp(-joulePerMol / (kGasConstant * t));
    (excess > 0 ? low : high) = t;
  }
  return (low + high) / 2 - kKelvinOffset;
}

double Fraction(double x) {
  return -std::expm1(-std::max(0.0, x));
}

}  // namespace kivsim
