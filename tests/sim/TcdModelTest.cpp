// The detector: what it reads off, on a steady baseline, and for a
// difference of gas between its two cells.

#include "TcdModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "InstrumentPhysics.h"
#include "LiveReadings.h"
#include "ProgramDecoding.h"
#include "SimFrames.h"

namespace kivsim {
namespace {

struct Spread {
  double mean = 0;
  double deviation = 0;
};

// The deviation is the root of the mean square less the squared mean: 1 and 3 give 5 - 4 = 1.
// Rounding can push that difference just below zero for equal values, hence the clamp before the
// root. The list must not be empty, since its size is the divisor.
Spread Of(const std::vector<double>& values) {
  double sum = 0, squares = 0;
  for (double v : values) {
    sum += v;
    squares += v * v;
  }
  const double mean = sum / values.size();
  return {mean, std::sqrt(std::max(0.0, squares / values.size() - mean * mean))};
}

GasMix HydrogenInArgon(double share) {
  // The shares add up to 1: a share of 0.01 gives 0.99 argon and 0.01 hydrogen.
  GasMix mix = GasMix::Pure(Gas::Ar, 1.0 - share);
  mix[Gas::H2] = share;
  return mix;
}

TEST(TcdModelTest, TheSignalFollowsTheConductivityDifferenceAndTheBridgeVoltage) {
  const GasMix argon = GasMix::Pure(Gas::Ar);
  const double pulse = TcdModel::GasSignal(8, argon, HydrogenInArgon(0.01));
  EXPECT_LT(pulse, -1000.0) << "hydrogen in argon conducts better: negative, µV";
  // Passing false as the last argument selects the linear rule; the other calls leave the choice
  // to the function's default.
  constexpr bool kLinear = false;
  EXPECT_NEAR(TcdModel::GasSignal(8, argon, HydrogenInArgon(0.02), kLinear),
              2 * TcdModel::GasSignal(8, argon, HydrogenInArgon(0.01), kLinear), 1e-6)
      << "linear in the share with the linear rule";
  EXPECT_GT(TcdModel::GasSignal(8, HydrogenInArgon(0.10), HydrogenInArgon(0.08)), 1000.0)
      << "hydrogen used up reads positive";
  // The signal grows with the square of the voltage, so half of 8 V leaves a quarter.
  EXPECT_NEAR(TcdModel::GasSignal(4, argon, HydrogenInArgon(0.01)), pulse / 4, 1e-6);
  EXPECT_EQ(TcdModel::GasSignal(0, argon, HydrogenInArgon(0.01)), 0.0);
  EXPECT_EQ(TcdModel::GasSignal(8, argon, argon), 0.0);
}

TEST(TcdModelTest, OffItReadsNothingOnItShowsABaselineWithAFewMicrovoltsOfNoise) {
  InstrumentPhysics physics({});
  SimState s;
  std::vector<double> off;
  // Fifty steps with ten samples each give 500 values for the statistics.
  for (int i = 0; i < 50; ++i) {
    physics.Advance(s, 0.2);
    for (double v : physics.Instrument(s, 0, 10).signalMicroVolts) off.push_back(v);
  }
  EXPECT_NEAR(Of(off).mean, 0.0, 0.5);
  EXPECT_LT(Of(off).deviation, 1.0);

  s.tcdOn = true;
  physics.Advance(s, 0.2);
  // Taken one step after switching on, while the drift is still large, to compare with the value
  // ten minutes later.
  const double warming = physics.SignalMicroVolts(s);
  for (int i = 0; i < 5 * 600; ++i) physics.Advance(s, 0.2);  // ten minutes
  EXPECT_LT(physics.SignalMicroVolts(s), warming - 100) << "the warm-up drift fades";
  std::vector<double> on;
  for (int i = 0; i < 50; ++i) {
    physics.Advance(s, 0.2);
    for (double v : physics.Instrument(s, 0, 10).signalMicroVolts) on.push_back(v);
  }
  const Spread baseline = Of(on);
  EXPECT_NEAR(baseline.mean, 35.0 * kPowerOnBridgeVolts, 15.0) << "the bridge offset";
  // The lower bound matters too: a baseline without noise would fail here.
  EXPECT_GT(baseline.deviation, 0.5);
  EXPECT_LT(baseline.deviation, 5.0);
}

TEST(TcdModelTest, EachPollAnswerCarriesItsSamplesAsTheProgramDecodesThem) {
  InstrumentPhysics physics({});
  SimState s;
  s.tcdOn = true;
  physics.Advance(s, 0.2);
  const InstrumentReadings r = physics.Instrument(s, 0, 10);
  ASSERT_EQ(r.signalMicroVolts.size(), 10u);
  LiveReadings live;
  testing::DecodeInstrumentStream(live, EncodeInstrumentAnswer(r));
  EXPECT_EQ(live.signalRingPos.load(), 10);
  // The answer carries whole microvolts, so the model's values are rounded before comparing.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(live.signalRing[i].load(), std::lround(r.signalMicroVolts[i]));
  EXPECT_NEAR(live.bedTemp.load(), kRoomC, 0.2);
}

}  // namespace
}  // namespace kivsim
