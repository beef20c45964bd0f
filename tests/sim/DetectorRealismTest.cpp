// What makes the simulated detector as awkward as a real one: drift, bumps,
// the bed's heat, nonlinear mixing, the loop's conditions and helium; each
// switched off gives the clean figure, and the seed decides the draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "BaselineModel.h"
#include "GasPathModel.h"
#include "InstrumentPhysics.h"
#include "PlatinumSample.h"

namespace kivsim {
namespace {

// Gas codes as a channel setting carries them. Code 2 resolves to the inert gas the caller names,
// so kArgon is argon only where that is Gas::Ar.
constexpr int kArgon = 2;
constexpr int kHydrogen = 4;
constexpr double kHour = 3600.0;

// The shares add up to 1 only if g is not argon itself, whose share the second write would
// replace.
GasMix InArgon(Gas g, double share) {
  GasMix mix = GasMix::Pure(Gas::Ar, 1.0 - share);
  mix[g] = share;
  return mix;
}

// Estimates how steeply conductivity changes with the hydrogen share, from a point on either side.
// The lower point cannot go below 0, and the divisor uses the same clamp: the span is 1e-4 at a
// share of 0 and 2e-4 at 0.10.
double Slope(double share, bool nonlinear) {
  constexpr double kStep = 1e-4;
  const double low = Conductivity(InArgon(Gas::H2, std::max(0.0, share - kStep)), nonlinear);
  const double high = Conductivity(InArgon(Gas::H2, share + kStep), nonlinear);
  return (high - low) / (share + kStep - std::max(0.0, share - kStep));
}

TEST(DetectorRealismTest, HydrogenInArgonBendsTheDetectorsAnswerByAboutTenPercent) {
  const double bend = Slope(0.10, true) / Slope(0.0, true) - 1.0;
  EXPECT_GT(bend, 0.08);
  EXPECT_LT(bend, 0.12);
  EXPECT_NEAR(Slope(0.10, false), Slope(0.0, false), 1e-6) << "the linear rule stays straight";
  for (Gas g : {Gas::Ar, Gas::H2, Gas::N2, Gas::He})
    EXPECT_NEAR(Conductivity(GasMix::Pure(g)), LinearConductivity(GasMix::Pure(g)), 1e-9)
        << "a pure gas is itself";
  EXPECT_NEAR(Conductivity(GasMix::Pure(Gas::He)), 151.3, 1e-9);
}

TEST(DetectorRealismTest, GasCodeTwoIsTheInertGasTheSimulatorIsToldOf) {
  struct Case {
    int code;
    Gas inert;
    Gas expected;
  };
  // Codes 0, 13 and 99 fall back to the inert gas as code 2 does, while 4 and 12 name their own
  // gas even with helium as the inert one.
  for (const Case& c :
       {Case{2, Gas::Ar, Gas::Ar}, Case{2, Gas::He, Gas::He}, Case{99, Gas::He, Gas::He},
        Case{0, Gas::Ar, Gas::Ar}, Case{4, Gas::He, Gas::H2}, Case{12, Gas::He, Gas::C3H8},
        Case{13, Gas::Ar, Gas::Ar}})
    EXPECT_EQ(GasOfCode(c.code, c.inert), c.expected) << "code " << c.code;
  const GasMix mix = ChannelMix(kHydrogen, 10, kArgon, 90, Gas::He);
  EXPECT_DOUBLE_EQ(mix[Gas::He], 0.9);
  EXPECT_DOUBLE_EQ(mix[Gas::Ar], 0.0);
}

// The drift over an hour of a detector left alone.
double DriftOverAnHour(std::uint32_t seed, DetectorRealism realism = {}) {
  // State and bed temperature stay the same over 3600 steps of 1 s, so neither a bump nor the
  // bed's heat adds to the result.
  BaselineModel baseline(realism, seed);
  const SimState still;
  for (int i = 0; i < 3600; ++i) baseline.Step(still, kRoomC, 1.0);
  return baseline.MicroVolts();
}

TEST(DetectorRealismTest, TheBaselineDriftsTensOfMicrovoltsAnHourAsTheSeedSays) {
  int up = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const double drift = DriftOverAnHour(seed);
    EXPECT_GT(std::abs(drift), 5.0) << "seed " << seed;
    EXPECT_LT(std::abs(drift), 60.0) << "seed " << seed;
    EXPECT_EQ(drift, DriftOverAnHour(seed)) << "the same seed, the same drift";
    up += drift > 0;
  }
  // Counts strictly between 0 and 8 mean that both signs occur among the eight seeds.
  EXPECT_GT(up, 0) << "either sign";
  EXPECT_LT(up, 8) << "either sign";
  DetectorRealism noDrift;
  noDrift.drift = false;
  EXPECT_EQ(DriftOverAnHour(1, noDrift), 0.0);
}

TEST(DetectorRealismTest, LeftRunningForAWeekTheDriftStaysBounded) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    BaselineModel baseline({}, seed);
    double largest = 0;
    // The peak is tracked, not the final value, since a large excursion could have come back by
    // the end. A steady 60 µV an hour would reach 10080 µV in the week's 168 hours, so the limit
    // of 1000 rules out such a straight climb.
    for (int minute = 0; minute < 7 * 24 * 60; ++minute) {
      baseline.Step({}, kRoomC, 60.0);
      largest = std::max(largest, std::abs(baseline.MicroVolts()));
    }
    EXPECT_LT(largest, 1000.0) << "seed " << seed;
  }
}

struct Bump {
  double largest = 0;  // signed, the extreme
  double after40s = 0;
  double area = 0;  // µV·s
};

// The baseline's bump after `change` turns the still state into another.
Bump BumpAfter(void (*change)(SimState&), std::uint32_t seed = 1, DetectorRealism realism = {}) {
  realism.drift = false;
  BaselineModel baseline(realism, seed);
  SimState s;
  // Shows the model the still state first, so that what follows counts as a change and not as the
  // starting state.
  baseline.Step(s, kRoomC, 0.05);
  change(s);
  Bump out;
  // 800 steps of 0.05 s cover 40 s, which makes the last reading after40s.
  for (int i = 0; i < 800; ++i) {
    baseline.Step(s, kRoomC, 0.05);
    if (std::abs(baseline.MicroVolts()) > std::abs(out.largest))
      out.largest = baseline.MicroVolts();
    out.area += baseline.MicroVolts() * 0.05;
  }
  out.after40s = baseline.MicroVolts();
  return out;
}

// A flow change leaves its surge in a peak's sum; a valve switch's surge is
// given back by its recovery.
TEST(DetectorRealismTest, FlowChangesAndValveSwitchingBumpTheBaselineForAFewSeconds) {
  using Change = void (*)(SimState&);
  struct Case {
    Change change;
    // Decides which area is demanded for a bump of height h: a valve's recovery must cancel its
    // surge to under 0.05 h·s, while a flow change must keep over 2.0 h·s, about half of a lone
    // surge.
    bool recovers;
  };
  for (const Case& c : {Case{[](SimState& s) { s.flows[0].setpointMlMin = 30; }, false},
                        Case{[](SimState& s) { s.flows[2].purging = true; }, false},
                        Case{[](SimState& s) { s.portValveInject[1] = true; }, true},
                        Case{[](SimState& s) { s.valveOpen[7] = true; }, true}}) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      const Bump b = BumpAfter(c.change, seed);
      EXPECT_GE(std::abs(b.largest), 19.9) << "seed " << seed;
      EXPECT_LE(std::abs(b.largest), 200.1) << "seed " << seed;
      EXPECT_LT(std::abs(b.after40s), 0.01 * std::abs(b.largest)) << "it fades";
      EXPECT_EQ(b.largest, BumpAfter(c.change, seed).largest);
      // A surge of height h alone has an area of about 3.9 h·s.
      if (c.recovers)
        EXPECT_LT(std::abs(b.area), 0.05 * std::abs(b.largest)) << "seed " << seed;
      else
        EXPECT_GT(std::abs(b.area), 2.0 * std::abs(b.largest)) << "seed " << seed;
    }
  }
  const Bump still = BumpAfter([](SimState& s) { s.tcdOn = true; });
  EXPECT_EQ(still.largest, 0.0) << "switching the detector on is no surge";
  DetectorRealism noBumps;
  noBumps.bumps = false;
  EXPECT_EQ(BumpAfter([](SimState& s) { s.flows[0].setpointMlMin = 30; }, 1, noBumps).largest, 0.0);
}

TEST(DetectorRealismTest, EachEffectDrawsFromItsOwnStream) {
  DetectorRealism noBumps;
  noBumps.bumps = false;
  // Both models have seed 5, but only one has bumps to draw for. If the effects shared one
  // sequence, the valve's switching would shift the numbers the drift gets, so the drift parts are
  // compared for exact equality.
  BaselineModel with({}, 5), without(noBumps, 5);
  SimState s;
  for (int i = 0; i < 600; ++i) {
    s.portValveInject[0] = i % 100 < 50;  // a pulse every 100 s
    with.Step(s, kRoomC, 1.0);
    without.Step(s, kRoomC, 1.0);
  }
  EXPECT_EQ(with.DriftMicroVolts(), without.DriftMicroVolts());
}

TEST(DetectorRealismTest, TheBaselineFollowsTheBedTemperatureSmoothly) {
  DetectorRealism bedOnly = DetectorRealism::Clean();
  bedOnly.bedTemperature = true;
  BaselineModel baseline(bedOnly, 1);
  double previous = 0;
  // Goes up to and including +500, because the last reading is the one checked against 20 µV.
  for (double bedC = kRoomC; bedC <= kRoomC + 500; bedC += 50) {
    baseline.Step({}, bedC, 1.0);
    EXPECT_GE(baseline.MicroVolts(), previous);
    previous = baseline.MicroVolts();
  }
  EXPECT_NEAR(previous, 20.0, 1e-9) << "20 µV over a 500 ℃ ramp";
  BaselineModel clean(DetectorRealism::Clean(), 1);
  clean.Step({}, kRoomC + 500, 1.0);
  EXPECT_EQ(clean.MicroVolts(), 0.0);
}

// Argon takes the remaining percentage: Channel(kHydrogen, 10, 20) is 10 percent hydrogen and 90
// percent argon at 20 ml/min, with range 0 and no purge.
FlowChannelSetting Channel(int code, int percent, int flow) {
  return {code, percent, kArgon, 100 - percent, flow, 0, false};
}

// The whole instrument with the detector on and all Ar: a carrier change
// from 30 to 40 ml/min, the largest move of the baseline in the 20 s after.
double BaselineMoveOnAFlowChange(const DetectorRealism& realism) {
  PhysicsConfig config;
  config.realism = realism;
  InstrumentPhysics physics(config);
  SimState s;
  s.tcdOn = true;
  s.flows[0] = Channel(kArgon, 100, 30);
  // 3000 steps of 0.2 s are ten minutes; without them the settling of the instrument would be
  // mixed into the move measured below.
  for (int i = 0; i < 5 * 600; ++i) physics.Advance(s, 0.2);  // warmed up
  const double before = physics.SignalMicroVolts(s);
  s.flows[0].setpointMlMin = 40;
  double largest = 0;
  for (int i = 0; i < 100; ++i) {
    physics.Advance(s, 0.2);
    largest = std::max(largest, std::abs(physics.SignalMicroVolts(s) - before));
  }
  return largest;
}

TEST(DetectorRealismTest, TheCleanDetectorHardlyMovesOnAFlowChangeTheDefaultOneDoes) {
  EXPECT_LT(BaselineMoveOnAFlowChange(DetectorRealism::Clean()), 3.0);
  // Just under the 20 µV that the smallest surge reaches, which leaves about 1 µV for the other
  // effects.
  EXPECT_GT(BaselineMoveOnAFlowChange({}), 19.0);
}

// The H2 one injection through six-port valve 0 delivers into the sample
// tube: the loop filled with H2 at loadFill, then swept at injectFill.
double InjectedHydrogenMl(double loadFill, double injectFill) {
  GasPathModel path(0.5, std::make_unique<PlatinumSample>(0.2));
  GasPathInputs in;
  in.carrier = {30.0, GasMix::Pure(Gas::Ar)};
  in.loopGas = {20.0, GasMix::Pure(Gas::H2)};
  in.loopFill = {loadFill, loadFill};
  // 60 s at 20 ml/min pass 20 ml through the 0.5 ml loop, forty times its volume, so it is full
  // before the switch. The 120 s of carrier at 30 ml/min that follow bring 60 ml to sweep it out.
  for (int i = 0; i < 600; ++i) path.Step(in, kRoomC, 0.1);
  in.inject[0] = true;
  // Changes the fill figure only at the moment of injection; the hydrogen already in the loop must
  // not grow or shrink with it.
  in.loopFill[0] = injectFill;
  for (int i = 0; i < 1200; ++i) path.Step(in, kRoomC, 0.1);
  return path.IntoTube()[Gas::H2];
}

TEST(DetectorRealismTest, ALoopHoldsItsGasAtTheValveOvensTemperatureAndPressure) {
  // The factor is about 0.795, so the 0.5 ml loop delivers about 0.397 ml of hydrogen counted at 0
  // ℃ and 1 atm.
  const double at100C110kPa = NormalMlPerMl(100.0, 110.0);
  EXPECT_NEAR(at100C110kPa, 110.0 / 101.325 * 273.15 / 373.15, 1e-12);
  EXPECT_NEAR(InjectedHydrogenMl(at100C110kPa, at100C110kPa), 0.5 * at100C110kPa, 1e-4);
  EXPECT_NEAR(InjectedHydrogenMl(at100C110kPa, NormalMlPerMl(100.0, 115.0)), 0.5 * at100C110kPa,
              1e-4)
      << "compressed on the way, the loop's gas all goes on";
  EXPECT_NEAR(InjectedHydrogenMl(1.0, 1.0), 0.5, 1e-4) << "at 0 ℃ and 1 atm";
}

TEST(DetectorRealismTest, TheInstrumentFillsItsLoopsAtZoneBAndTheLoopGasPressure) {
  for (bool loopConditions : {true, false}) {
    PhysicsConfig config;
    config.realism.loopConditions = loopConditions;
    InstrumentPhysics physics(config);
    SimState s;
    s.flows[0] = Channel(kArgon, 100, 30);
    s.flows[2] = Channel(kHydrogen, 10, 20);
    s.zones[1] = {true, 100};
    for (int i = 0; i < 10 * 600; ++i) physics.Advance(s, 0.1);  // ten minutes
    // Uses the temperature and pressure the model has reached, not the setpoint of 100, and reads
    // them before the valve switches.
    const double fill = NormalMlPerMl(physics.Zones().Temperature(1), physics.Flows().Pressure(1));
    // IntoTube is a running total, so its value before the injection has to be subtracted.
    const double before = physics.GasPath().IntoTube()[Gas::H2];
    s.portValveInject[0] = true;
    for (int i = 0; i < 10 * 120; ++i) physics.Advance(s, 0.1);
    s.portValveInject[0] = false;
    const double pulse = physics.GasPath().IntoTube()[Gas::H2] - before;
    // The loop holds 0.5 ml with 10 percent hydrogen: with loop conditions off the fill counts as
    // 1, giving 0.05 ml, and the check allows 0.2 percent either way.
    const double expected = 0.5 * 0.10 * (loopConditions ? fill : 1.0);
    EXPECT_NEAR(pulse, expected, 0.002 * expected) << "loop conditions " << loopConditions;
  }
}

}  // namespace
}  // namespace kivsim
