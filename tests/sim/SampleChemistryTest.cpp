// The sample models inside the simulated instrument: what the detector shows
// of a pulse series, a reduction and a desorption, measured as the program
// measures it (one reading per 0.2 s tick, summed in mV × sample).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "AcidSample.h"
#include "CopperOxideSample.h"
#include "PhysicsBench.h"
#include "PlatinumSample.h"

namespace kivsim {
namespace {

using namespace kivsim::testing;

// The tests run catalyst samples through pulse, reduction and desorption experiments and compare
// the detector signal with the amounts the sample models themselves account for. Most go through
// Bench, where each tick advances the physics and then returns the mean detector signal. Baselines
// are therefore taken under the same gas flow as the measurement that follows, after the line has
// settled. RunPulses collects one area per injection for the platinum report, while the surface
// test calls the platinum model directly, without flows or detector.
struct Pulses {
  std::vector<double> areas;  // mV × sample, baseline taken before each injection
  double sampleUptakeMl = 0;
};

// The pulse step as the program runs it: 61 s in the load position, then
// inject for a minute, through six-port valve `valve`.
Pulses RunPulses(int valve, int count) {
  Bench b(SampleKind::Platinum);
  b.state.flows[0] = Channel(kArgon, 100, 30);    // carrier
  b.state.flows[2] = Channel(kHydrogen, 10, 20);  // loop gas, 10 % H2 in Ar
  b.Run(300);
  Pulses out;
  for (int k = 0; k < count; ++k) {
    // These 51 s and the 50 baseline ticks of 0.2 s together make up the 61 s in the load
    // position.
    b.Run(51);
    double baseline = 0;
    constexpr int kBaselineTicks = 50;
    for (int i = 0; i < kBaselineTicks; ++i) baseline += b.Tick() / kBaselineTicks;
    b.state.portValveInject[valve] = true;
    double area = 0;
    // 300 ticks are the minute of injection, and the division turns µV into mV.
    for (int i = 0; i < 300; ++i) area += (b.Tick() - baseline) / 1000.0;
    b.state.portValveInject[valve] = false;
    // Hydrogen conducts heat better than the argon carrier, so its peaks read negative; the report
    // works with positive areas.
    out.areas.push_back(std::abs(area));
  }
  out.sampleUptakeMl = b.physics.Sample().Uptake()[Gas::H2];
  return out;
}

TEST(SampleChemistryTest, PulsesOnPlatinumAddUpToItsCapacityAndGiveItsDispersionBack) {
  const PlatinumSample fresh(kPlatinumMassG);
  const double capacity = fresh.TitrationCapacityMl();
  for (int valve : {0, 1}) {
    constexpr int kPulses = 10;
    const Pulses p = RunPulses(valve, kPulses);
    ASSERT_EQ(p.areas.size(), static_cast<std::size_t>(kPulses));
    // The fresh surface keeps part of the first pulses, so less hydrogen reaches the detector than
    // once it is saturated.
    EXPECT_LT(p.areas[0], 0.5 * p.areas.back()) << "valve " << valve << ": first taken in part";
    EXPECT_LT(p.areas[1], p.areas[3]) << "valve " << valve;
    for (int k = kPulses - 3; k < kPulses; ++k)
      EXPECT_NEAR(p.areas[k], p.areas.back(), 0.01 * p.areas.back()) << "pulse " << k;
    EXPECT_NEAR(p.sampleUptakeMl, capacity, 0.005 * capacity);

    // The pulse chemisorption report: the last pulse is the standard peak,
    // all of them the residual peak.
    const double pulseMl = kDefaultLoopVolumeMl * 0.10;
    const double residual = std::accumulate(p.areas.begin(), p.areas.end(), 0.0);
    // The areas are counted in standard peaks: if they added up to 7 times the last one, 10 − 7 =
    // 3 pulses of hydrogen would have stayed on the sample. This needs a last pulse that passes
    // untouched, which the loop above checks by the last areas being equal.
    const double adsorbedMl = kPulses * pulseMl - residual / p.areas.back() * pulseMl;
    EXPECT_NEAR(adsorbedMl, capacity, 0.02 * capacity) << "valve " << valve;
    // 0.6667 is 1 / 1.5, the surface atoms per hydrogen molecule taken up in the titration, and
    // 22414 is the millilitres of gas in a mole. Mass and loading give the metal present, so the
    // result is the share of its atoms at the surface.
    const double dispersion =
        adsorbedMl * 0.6667 * kPlatinumMolarMass / kPlatinumMassG / kPlatinumLoading / 22414;
    EXPECT_NEAR(dispersion, kPlatinumDispersion, 0.03 * kPlatinumDispersion) << "valve " << valve;
  }
}

TEST(SampleChemistryTest, PlatinumSurfaceTakesGasByItsState) {
  PlatinumSample pt(kPlatinumMassG);
  const double n = pt.SurfaceAtomsMl();
  // Exposes the sample to plenty of one gas until nothing more is taken.
  auto expose = [&](Gas g, double celsius, double seconds) {
    const GasMix before = pt.Uptake();
    for (double t = 0; t < seconds; t += 0.05) {
      // The gas is made anew in each step, so the sample cannot use it up and the uptake is
      // limited by the surface alone.
      GasMix tube = GasMix::Pure(Gas::Ar, 1.8);
      tube[g] = 0.2;
      pt.React(0.05, celsius, tube, 2.0);
    }
    return pt.Uptake()[g] - before[g];
  };
  // Per surface atom, one H2 turns the oxygen into water and half an H2 then covers the metal,
  // which makes 1.5.
  EXPECT_NEAR(expose(Gas::H2, 25, 60), 1.5 * n, 1e-3 * n) << "titration of the oxygen";
  EXPECT_NEAR(pt.HydrogenCovered(), 1.0, 1e-6);
  // A quarter of an O2 turns the hydrogen into water and half an O2 covers the metal, which makes
  // 0.75.
  EXPECT_NEAR(expose(Gas::O2, 25, 60), 0.75 * n, 1e-3 * n) << "titration of the hydrogen";
  EXPECT_NEAR(pt.OxygenCovered(), 1.0, 1e-6);
  EXPECT_NEAR(expose(Gas::H2, 25, 60), 1.5 * n, 1e-3 * n);
  EXPECT_NEAR(expose(Gas::Ar, 450, 600), 0.0, 1e-9);
  // Two titrations took 1.5 n each, and heating in argon gives back the covering 0.5 n, so the net
  // uptake falls to 2.5 n.
  EXPECT_NEAR(pt.Uptake()[Gas::H2], 3.0 * n - 0.5 * n, 1e-3 * n) << "hot: the hydrogen leaves";
  EXPECT_NEAR(expose(Gas::H2, 25, 60), 0.5 * n, 1e-3 * n) << "chemisorption on bare metal";
  pt.Reset();
  EXPECT_EQ(pt.OxygenCovered(), 1.0);
  EXPECT_EQ(pt.Uptake()[Gas::H2], 0.0);
}

TEST(SampleChemistryTest, CopperOxideReductionPeakLiesWhereTheModelPutsIt) {
  for (int rate : {10, 20}) {
    Bench b(SampleKind::CopperOxide);
    b.state.flows[0] = Channel(kHydrogen, 10, 30);
    // The baseline is taken with hydrogen already flowing, so the signal afterwards shows only
    // what the oxide consumes.
    const double baseline = b.Run(600);
    b.StartHeating(700, rate, 0);
    double highest = -1e9;
    double peakC = 0;
    // The time for the ramp from 25 to 700 °C, plus two minutes: at 10 °C/min that is 4050 + 120
    // s.
    for (double t = 0; t < 675.0 / rate * 60 + 120; t += kTick) {
      const double signal = b.Tick() - baseline;
      if (signal > highest) {
        highest = signal;
        peakC = b.physics.Furnace().BedC();
      }
    }
    EXPECT_GT(highest, 1000.0) << "hydrogen used up reads positive, µV";
    EXPECT_NEAR(peakC, CopperOxideSample::PeakTemperatureC(rate, 0.10), 6.0) << rate << " °C/min";
    // The downcast is valid only because the bench was built with SampleKind::CopperOxide.
    const auto& cuo = static_cast<const CopperOxideSample&>(b.physics.GasPath().Sample());
    EXPECT_NEAR(cuo.ReducedShare(), 1.0, 1e-3);
    EXPECT_NEAR(cuo.Uptake()[Gas::H2], cuo.HydrogenCapacityMl(), 1e-3 * cuo.HydrogenCapacityMl());
  }
  EXPECT_NEAR(CopperOxideSample::PeakTemperatureC(10, 0.10), 300.0, 1.0);
  EXPECT_GT(CopperOxideSample::PeakTemperatureC(20, 0.10),
            CopperOxideSample::PeakTemperatureC(10, 0.10));
}

TEST(SampleChemistryTest, AcidKeepsItsAmmoniaThroughThePurgeAndGivesItOffInTwoPeaks) {
  Bench b(SampleKind::Acid);
  const auto& acid = static_cast<const AcidSample&>(b.physics.GasPath().Sample());
  // The hold must outlast loading and purge: the ramp takes 7.5 min and the two together 50 min,
  // so the sample stays at 100 °C until the desorption starts.
  b.StartHeating(100, 10, 120);
  b.state.flows[0] = Channel(kAmmonia, 10, 30);
  b.Run(1200);
  EXPECT_NEAR(acid.AdsorbedMl(), acid.CapacityMl(), 0.01 * acid.CapacityMl()) << "saturated";
  b.state.flows[0] = Channel(kArgon, 100, 30);
  const double baseline = b.Run(1800);
  const double kept = acid.AdsorbedMl();
  EXPECT_GT(kept, 0.98 * acid.CapacityMl());

  // PastDetector is a running total that already includes the ammonia from loading, so only the
  // difference belongs to the desorption.
  const double before = b.physics.GasPath().PastDetector()[Gas::NH3];
  b.StartHeating(700, 10, 0);
  double weakPeak = 0, strongPeak = 0, weakC = 0, strongC = 0;
  // 100 to 700 °C at 10 °C/min takes 3600 s; the other 600 s let the last ammonia reach the
  // detector.
  for (double t = 0; t < 3600 + 600; t += kTick) {
    // Ammonia conducts better than argon: its peaks read negative.
    const double signal = baseline - b.Tick();
    const double bed = b.physics.Furnace().BedC();
    // A bed temperature of 300 °C separates the two peaks, and each side keeps its own maximum and
    // the temperature where it occurred.
    double& peak = bed < 300 ? weakPeak : strongPeak;
    if (signal > peak) {
      peak = signal;
      (bed < 300 ? weakC : strongC) = bed;
    }
  }
  const double given = b.physics.GasPath().PastDetector()[Gas::NH3] - before;
  EXPECT_NEAR(given, kept, 0.01 * kept);
  EXPECT_LT(acid.AdsorbedMl(), 1e-3);
  EXPECT_GT(weakPeak, 30.0);
  EXPECT_GT(strongPeak, 15.0);
  EXPECT_NEAR(weakC, 215.0, 25.0);
  EXPECT_NEAR(strongC, 415.0, 25.0);
}

TEST(SampleChemistryTest, SpeedRunsFurnaceAndChemistryFasterButNotTheFlowControllers) {
  PhysicsConfig fast;
  fast.speed = 10;
  InstrumentPhysics physics(fast);
  SimState s;
  s.furnaceLift = FurnaceLift::Up;
  s.heatSegments[0] = {true, 500, 10, 0};
  s.heatRunning = true;
  s.heatStarts = 1;
  s.flows[0] = Channel(kArgon, 100, 30);
  // At speed 10 this tick is 2 s for the furnace but must remain 0.2 s for the flow controllers;
  // sped up as well, they would be past their first cycle.
  physics.Advance(s, 0.2);
  EXPECT_EQ(physics.Flows().Flow(0), 0.0) << "the first control cycle is 0.25 s away";
  for (int i = 0; i < 300; ++i) physics.Advance(s, 0.2);  // a minute of wall clock
  EXPECT_NEAR(physics.Furnace().SetpointC(), 25.0 + 100.0, 1.0) << "ten minutes at 10 °C/min";
  EXPECT_NEAR(physics.Flows().Flow(0), 30.0, 0.01);
}

}  // namespace
}  // namespace kivsim
