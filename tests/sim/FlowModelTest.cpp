// The flow module's controllers and the pressures that follow them.

#include "FlowModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kivsim {
namespace {

// The tests step the flow model in fixed slices of 10 ms and compare flows, noisy readings and
// line pressures with their expected steady values. SimState carries the setpoints and valve
// positions, and a change to it takes effect only through later steps. Flow gives the true value,
// Reading the same value with noise, so exact limits are put on Flow and statistical ones on
// Reading.
constexpr double kStep = 0.01;

// The small margin stops rounding in the summed t from adding a step: 0.2 s is meant to be exactly
// 20 steps.
void RunFor(FlowModel& m, const SimState& s, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += kStep) m.Step(s, kStep);
}

TEST(FlowModelTest, AFlowApproachesItsSetpointCycleByCycle) {
  FlowModel m(1);
  SimState s;
  s.flows[0] = {3, 100, 5, 0, 30, 0, false};
  RunFor(m, s, 0.2);
  EXPECT_EQ(m.Flow(0), 0.0) << "nothing before the first control cycle";
  // This brings the total to 0.3 s, just past the first control cycle, which should close between
  // two thirds and five sixths of the gap to 30.
  RunFor(m, s, 0.1);
  const double first = m.Flow(0);
  EXPECT_GT(first, 20.0);
  EXPECT_LT(first, 25.0);
  RunFor(m, s, 0.25);
  EXPECT_GT(m.Flow(0), 28.5);
  RunFor(m, s, 2.0);
  EXPECT_NEAR(m.Flow(0), 30.0, 0.01);

  double sum = 0;
  double squares = 0;
  constexpr int kReadings = 2000;
  for (int i = 0; i < kReadings; ++i) {
    const double r = m.Reading(0);
    sum += r;
    squares += r * r;
  }
  const double mean = sum / kReadings;
  // Standard deviation as the root of the mean square less the squared mean.
  const double spread = std::sqrt(squares / kReadings - mean * mean);
  EXPECT_NEAR(mean, 30.0, 0.01);
  EXPECT_GT(spread, 0.01) << "a little noise";
  EXPECT_LT(spread, 0.2);

  s.flows[0] = {1, 100, 2, 0, 0, 0, false};  // FlowOff
  RunFor(m, s, 2.0);
  EXPECT_LT(m.Flow(0), 0.01);
  // Noise around a flow of nearly zero must not produce a negative reading.
  for (int i = 0; i < 100; ++i) EXPECT_GE(m.Reading(0), 0.0);
}

TEST(FlowModelTest, RangePurgeAndRelayedChannels) {
  FlowModel m(2);
  SimState s;
  s.flows[1] = {1, 100, 1, 0, 150, 100, false};  // beyond a full scale of 100
  s.flows[2] = {1, 100, 1, 0, 10, 0, true};      // purging opens it fully
  s.relayedFlows[1] = {2, 100, 2, 0, 45, 0, false};
  RunFor(m, s, 3.0);
  EXPECT_NEAR(m.Flow(1), 100.0, 0.05);
  EXPECT_NEAR(m.Flow(2), kFactoryFullScaleMlMin, 0.1);
  // Relayed channels are numbered after the module's own, so relayedFlows[1] is read at this
  // index.
  EXPECT_NEAR(m.Flow(kFlowModuleChannels + 1), 45.0, 0.05);
  s.flows[2].purging = false;
  RunFor(m, s, 3.0);
  EXPECT_NEAR(m.Flow(2), 10.0, 0.05);
}

TEST(FlowModelTest, PressuresFollowTheFlows) {
  FlowModel m(3);
  SimState s;
  RunFor(m, s, 1.0);
  const double idle = m.Pressure(0);
  EXPECT_NEAR(idle, kAmbientKPa, 0.01);
  s.flows[0] = {2, 100, 2, 0, 40, 0, false};
  s.flows[2] = {4, 10, 2, 90, 20, 0, false};
  RunFor(m, s, 15.0);
  EXPECT_NEAR(m.Pressure(0), kAmbientKPa + 10.0, 0.1) << "carrier line, 0.25 kPa per ml/min";
  EXPECT_NEAR(m.Pressure(1), kAmbientKPa + 2.4, 0.1) << "loop gas line";
  s.valveOpen[kLoopGasToCarrierOutput] = true;  // MFC-3 joins the carrier
  RunFor(m, s, 15.0);
  // Both flows now share the carrier line: (40 + 20) ml/min × 0.25 kPa gives 15 kPa.
  EXPECT_NEAR(m.Pressure(0), kAmbientKPa + 15.0, 0.1);
  EXPECT_NEAR(m.Pressure(1), kAmbientKPa, 0.1);
  EXPECT_LT(m.Pressure(3), 120.0);
}

}  // namespace
}  // namespace kivsim
