// The constant-temperature zones and the internal temperature.

#include "ZoneModel.h"

#include <gtest/gtest.h>

#include "FurnaceModel.h"

namespace kivsim {
namespace {

constexpr double kStep = 0.2;

void RunFor(ZoneModel& z, const SimState& s, double seconds) {
  // The model keeps its temperatures between calls, so successive calls continue one history. A
  // call for 60 s makes about 300 steps of 0.2 s.
  for (double t = 0; t < seconds; t += kStep) z.Step(s, kRoomC, kStep);
}

TEST(ZoneModelTest, EachZoneApproachesItsSetpointAndCoolsWhenOff) {
  for (int zone = 0; zone < kZones; ++zone) {
    // A fresh model for each zone keeps the heat of the previous pass out of the check on the
    // others.
    ZoneModel z;
    SimState s;
    s.zones[zone] = {true, 150};
    RunFor(z, s, 60);
    const double early = z.Temperature(zone);
    EXPECT_GT(early, kRoomC + 5) << "zone " << zone;
    EXPECT_LT(early, 149.0) << "zone " << zone << " takes its time";
    RunFor(z, s, 20 * 60);
    EXPECT_NEAR(z.Temperature(zone), 150.0, 0.5) << "zone " << zone;
    for (int other = 0; other < kZones; ++other) {
      if (other == zone) continue;
      // The tolerance is practically zero: heating one zone must not warm its neighbours at all.
      EXPECT_NEAR(z.Temperature(other), kRoomC, 1e-9);
    }

    s.zones[zone].on = false;
    RunFor(z, s, 10 * 60);
    EXPECT_LT(z.Temperature(zone), 140.0) << "zone " << zone;
    EXPECT_GT(z.Temperature(zone), kRoomC) << "zone " << zone << " cools slowly";
  }
}

TEST(ZoneModelTest, TheCaseWarmsWithTheZones) {
  ZoneModel z;
  SimState s;
  const double cold = z.InternalC();
  for (ZoneSetting& zone : s.zones) zone = {true, 200};
  // Three hours give the slow case time to warm up before both limits are checked.
  RunFor(z, s, 3 * 3600);
  EXPECT_GT(z.InternalC(), cold + 10);
  EXPECT_LT(z.InternalC(), 70.0);
}

}  // namespace
}  // namespace kivsim
