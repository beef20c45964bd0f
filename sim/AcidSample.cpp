/*
 * Moves ammonia between the tube gas and two kinds of sites in one step, keeping coverage as a
 * share from 0 to 1 and turning it into ml only when gas changes hands.
 */
#include "AcidSample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kivsim {

AcidSample::AcidSample(double massG)
    : SampleModel(massG),
      m_weakMl(massG * kWeakSitesMmolPerG * kMlPerMmol),
      m_strongMl(massG * kStrongSitesMmolPerG * kMlPerMmol) {}

void AcidSample::Reset() {
  m_weak = m_strong = 0.0;
  ForgetUptake();
}

void AcidSample::React(double h, double bedC, GasMix& tube, double tubeMl) {
  // The weak sites go first, so the strong ones meet the gas as the weak ones left it.
  Exchange(m_weak, m_weakMl, kWeakDesorptionA, kWeakDesorptionE, h, bedC, tube, tubeMl);
  Exchange(m_strong, m_strongMl, kStrongDesorptionA, kStrongDesorptionE, h, bedC, tube, tubeMl);
}

void AcidSample::Exchange(double& coverage, double sitesMl, double a, double desorptionE, double h,
                          double bedC, GasMix& tube, double tubeMl) {
  const double on = kAmmoniaAdsorptionK * tube[Gas::NH3] / tubeMl;
  const double off = Arrhenius(a, desorptionE, bedC);
  // Guards both divisions below: by the summed rates and by the site volume.
  if (on + off <= 0 || sitesMl <= 0) return;
  const double settled = on / (on + off);
  // Exact for rates held constant over h, so a long step ends at the settled share instead of
  // overshooting.
  const double next = settled + (coverage - settled) * std::exp(-(on + off) * h);
  const double change = (next - coverage) * sitesMl;
  if (change >= 0) {
    coverage += TakeFrom(tube, Gas::NH3, change) / sitesMl;
  } else {
    GiveOff(tube, Gas::NH3, -change);
    coverage = next;
  }
  coverage = std::clamp(coverage, 0.0, 1.0);
}

std::string AcidSample::Describe() const {
  char line[160];
  std::snprintf(line, sizeof line,
                "solid acid, %.3f g, %.2f mmol/g weak + %.2f mmol/g strong sites: %.3f of "
                "%.3f ml NH3 adsorbed",
                MassG(), kWeakSitesMmolPerG, kStrongSitesMmolPerG, AdsorbedMl(), CapacityMl());
  return line;
}

}  // namespace kivsim
