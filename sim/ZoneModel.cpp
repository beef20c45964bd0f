/*
 * Advances the zones by one explicit step each, then lets the case temperature lag toward a target
 * built from their summed excess heat and the furnace's.
 */
#include "ZoneModel.h"

#include <algorithm>

#include "FurnaceModel.h"
#include "SampleModel.h"

namespace kivsim {
namespace {

struct ZoneHeater {
  double approachTauS;
  double maxCPerS;
  double coolTauS;
};

constexpr std::array<ZoneHeater, kZones> kHeaters = {{
    {120.0, 0.5, 900.0},
    {60.0, 1.0, 600.0},
    {90.0, 1.0, 600.0},
    {45.0, 1.0, 400.0},
}};

constexpr double kCaseExcessC = 7.0;
constexpr double kZoneHeatShare = 0.03;
constexpr double kFurnaceHeatShare = 0.01;
constexpr double kInternalTauS = 600.0;

}  // namespace

ZoneModel::ZoneModel() : m_internalC(kRoomC + kCaseExcessC) {
  m_zoneC.fill(kRoomC);
}

void ZoneModel::Step(const SimState& state, double furnaceC, double h) {
  double zoneHeat = 0;
  for (int z = 0; z < kZones; ++z) {
    const ZoneHeater& heater = kHeaters[z];
    double& t = m_zoneC[z];
    const double losing = (t - kRoomC) / heater.coolTauS;
    double rate = -losing;
    // At 75 ℃ below target zone A would want 75 / 120 = 0.625 ℃/s and gets 0.5. The inner min
    // keeps the bounds ordered, as std::clamp requires, when a zone far below room temperature
    // gains heat faster than maxCPerS.
    if (state.zones[z].on)
      rate = std::clamp((state.zones[z].targetC - t) / heater.approachTauS,
                        std::min(-losing, heater.maxCPerS), heater.maxCPerS);
    // An h longer than approachTauS could overshoot the setpoint.
    t += rate * h;
    zoneHeat += t - kRoomC;
  }
  const double target =
      kRoomC + kCaseExcessC + kZoneHeatShare * zoneHeat + kFurnaceHeatShare * (furnaceC - kRoomC);
  m_internalC += (target - m_internalC) * Fraction(h / kInternalTauS);
}

}  // namespace kivsim
