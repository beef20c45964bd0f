#pragma once
// The four constant-temperature zones (A TCD block, B six-port valve oven,
// C steam generator, D heated lines) and the instrument's internal
// temperature.
//
// A zone that is on approaches its setpoint as a first-order lag (A 120 s,
// B 60 s, C 90 s, D 45 s) at no more than its heater allows (A 0.5 ℃/s, the
// others 1 ℃/s); it cannot cool faster than it loses heat. A zone that is
// off cools toward room temperature (A 900 s, B and C 600 s, D 400 s).
// Inside the case it is 7 ℃ above room temperature, plus 3 % of the zones'
// and 1 % of the furnace's excess heat, with a lag of 600 s.
// Temperatures in ℃, time in simulated seconds.

#include <array>

#include "SimState.h"

namespace kivsim {

class ZoneModel {
 public:
  ZoneModel();

  void Step(const SimState& state, double furnaceC, double h);

  double Temperature(int zone) const { return m_zoneC[zone]; }
  double InternalC() const { return m_internalC; }

 private:
  std::array<double, kZones> m_zoneC{};
  double m_internalC;
};

}  // namespace kivsim
