/*
 * Scales a displaced volume up by the share of the carrier that is not reacting gas: 0.9 ml at a
 * fraction of 0.1 gives 1 ml.
 */
#include "CarrierUptake.h"

#include <cmath>

namespace analysis {

std::optional<double> UptakeEquivalentMl(double displacedMl, double carrierFraction) {
  if (!std::isfinite(displacedMl) || !std::isfinite(carrierFraction) || carrierFraction < 0.0 ||
      carrierFraction >= 1.0) {
    return std::nullopt;
  }
  return displacedMl / (1.0 - carrierFraction);
}

}  // namespace analysis
