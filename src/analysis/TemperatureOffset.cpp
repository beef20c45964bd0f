/*
 * Shifts temperature samples in place, clamping each moved one at the bound.
 */
#include "TemperatureOffset.h"

#include <algorithm>
#include <cmath>

namespace analysis {

// With highest at 800, raising by 20 takes 790 to 800 and leaves 805 alone.
void RaiseTemperatures(std::span<float> temperatures, float degrees, float highest) {
  for (float& t : temperatures)
    if (std::isfinite(t) && t < highest) t = std::min(t + degrees, highest);
}

void LowerTemperatures(std::span<float> temperatures, float degrees, float lowest) {
  for (float& t : temperatures)
    if (std::isfinite(t) && t > lowest) t = std::max(t - degrees, lowest);
}

}  // namespace analysis
