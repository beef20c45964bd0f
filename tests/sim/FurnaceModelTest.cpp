// The furnace and its controller, driven in simulated time.

#include "FurnaceModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LiveReadings.h"
#include "ProgramDecoding.h"
#include "SimFrames.h"

namespace kivsim {
namespace {

// The tests run heating programs on the furnace model in steps of 0.2 s and check the bed
// temperature, the program phase and the lowered-furnace alarm. Program builds a state with a run
// already started, and RunUntil steps the model until a condition holds. The model keeps its
// temperatures and its place in the program between calls, so successive runs on one furnace
// continue each other, and a test that needs a cold start makes a new one. State changes are seen
// at the next step.
constexpr double kStep = 0.2;  // s

// A state whose program the controller takes up as a new run.
SimState Program(const std::vector<HeatSegmentSetting>& segments, int suppression = 10) {
  SimState s;
  s.overshootSuppression = suppression;
  for (std::size_t i = 0; i < segments.size(); ++i) s.heatSegments[i] = segments[i];
  s.heatRunning = true;
  s.heatStarts = 1;
  return s;
}

// Runs until done() or the time is up; returns the simulated seconds taken.
template <typename Done>
double RunUntil(FurnaceModel& f, const SimState& s, double limitS, Done done) {
  double t = 0;
  // The condition is checked before each step, so it can also serve to sample the model, as the
  // tests that track extremes do. If it already holds, no step is taken and the result is 0.
  for (; t < limitS && !done(f); t += kStep) f.Step(s, kStep);
  return t;
}

void RunFor(FurnaceModel& f, const SimState& s, double seconds) {
  RunUntil(f, s, seconds, [](const FurnaceModel&) { return false; });
}

struct RampCase {
  int targetC;
  int rateCPerMin;
};

TEST(FurnaceModelTest, RampsReachTheirTargetsAtTheProgrammedRate) {
  for (const RampCase& c :
       {RampCase{500, 10}, RampCase{1000, 30}, RampCase{150, 1}, RampCase{1200, 20}}) {
    FurnaceModel f;
    const SimState s = Program({{true, c.targetC, c.rateCPerMin, 60}});
    // The rate is taken over the middle of the rise, away from the lag at the start and the
    // approach to the target. For 500 °C the limits are 120 and 405 °C, so at 10 °C/min the
    // stretch takes 28.5 minutes.
    const double low = kRoomC + 0.2 * (c.targetC - kRoomC);
    const double high = kRoomC + 0.8 * (c.targetC - kRoomC);
    const double tLow = RunUntil(f, s, 1e6, [&](const FurnaceModel& m) { return m.BedC() >= low; });
    const double tHigh =
        tLow + RunUntil(f, s, 1e6, [&](const FurnaceModel& m) { return m.BedC() >= high; });
    const double rate = (high - low) / (tHigh - tLow) * 60.0;
    EXPECT_NEAR(rate, c.rateCPerMin, 0.02 * c.rateCPerMin) << c.targetC << " °C";

    // The time to target counts from room temperature, so it needs a furnace that has not been
    // heated yet.
    FurnaceModel fresh;
    const double reached =
        RunUntil(fresh, s, 1e6, [&](const FurnaceModel& m) { return m.BedC() >= c.targetC - 1.0; });
    // For 500 °C at 10 °C/min this is 475 / 10 × 60 = 2850 s.
    const double ideal = (c.targetC - kRoomC) / c.rateCPerMin * 60.0;
    EXPECT_NEAR(reached, ideal, 0.02 * ideal) << c.targetC << " °C";
  }
}

TEST(FurnaceModelTest, AHeldSegmentHoldsThenTheNextOneRuns) {
  FurnaceModel f;
  const SimState s = Program({{true, 300, 10, 30}, {true, 400, 5, 0}});
  const double ramp = RunUntil(f, s, 1e6, [](const FurnaceModel& m) {
    return m.ProgramPhase() == FurnaceModel::Phase::Hold;
  });
  EXPECT_NEAR(ramp, 275.0 / 10 * 60, 1.0);
  RunFor(f, s, 180);  // the bed catches up with the setpoint
  double lowest = 1e9;
  double highest = -1e9;
  // The 180 s above already belong to the hold, so segment 2 should begin after about 1620 s,
  // inside this limit of 1800 s.
  RunUntil(f, s, 30 * 60, [&](const FurnaceModel& m) {
    lowest = std::min(lowest, m.BedC());
    highest = std::max(highest, m.BedC());
    return m.Segment() == 2;
  });
  EXPECT_NEAR(lowest, 300.0, 0.5);
  EXPECT_NEAR(highest, 300.0, 0.5);
  EXPECT_EQ(f.Segment(), 2) << "the hold of 30 min counts from the setpoint's arrival";
  EXPECT_EQ(f.ProgramPhase(), FurnaceModel::Phase::Ramp);
  RunUntil(f, s, 1e6,
           [](const FurnaceModel& m) { return m.ProgramPhase() == FurnaceModel::Phase::Finished; });
  // The second segment has no hold, so the program finishes as soon as the setpoint arrives at 400
  // °C.
  EXPECT_NEAR(f.SetpointC(), 400.0, 0.01);
}

TEST(FurnaceModelTest, OvershootShrinksWithTheSuppressionValue) {
  std::vector<double> overshoot;
  for (int v : {1, 5, 10}) {
    FurnaceModel f;
    const SimState s = Program({{true, 500, 20, 30}}, v);
    double highest = 0;
    RunUntil(f, s, 3000, [&](const FurnaceModel& m) {
      highest = std::max(highest, m.BedC());
      // Never ending early makes the run last the full 3000 s: 1425 s of ramp, then most of the 30
      // min hold, where the overshoot shows.
      return false;
    });
    overshoot.push_back(highest - 500.0);
  }
  EXPECT_GT(overshoot[0], 3.0);
  EXPECT_LT(overshoot[0], 15.0);
  EXPECT_GT(overshoot[0], overshoot[1]);
  EXPECT_GT(overshoot[1], overshoot[2]);
  EXPECT_LT(overshoot[2], 0.1) << "10 suppresses it";
}

TEST(FurnaceModelTest, CoolsTowardRoomTemperatureWhenStoppedOrFinished) {
  FurnaceModel f;
  SimState s = Program({{true, 500, 30, 0}});
  RunUntil(f, s, 1e6,
           [](const FurnaceModel& m) { return m.ProgramPhase() == FurnaceModel::Phase::Finished; });
  const double atEnd = f.BedC();
  // The state still says heatRunning here, so the cooling comes from the finished program and not
  // from a stop.
  RunFor(f, s, 600);
  EXPECT_LT(f.BedC(), atEnd - 80) << "the heater is off after the last segment";
  s.heatRunning = false;  // HeatStop
  double previous = f.BedC();
  for (int minute = 0; minute < 240; ++minute) {
    RunFor(f, s, 60);
    EXPECT_LE(f.BedC(), previous + 1e-9);
    previous = f.BedC();
  }
  EXPECT_NEAR(f.BedC(), kRoomC, 3.0);
  EXPECT_NEAR(f.OuterC(), kRoomC, 3.0);
}

TEST(FurnaceModelTest, ALoweredFurnaceLeavesTheBedAndRaisesAlarm4WhileHeating) {
  FurnaceModel f;
  SimState s = Program({{true, 600, 20, 0}});
  s.furnaceLift = FurnaceLift::Down;
  // One second short of the delay, heating with the furnace down must not yet count as an alarm.
  RunFor(f, s, FurnaceModel::kLoweredAlarmS - 1);
  EXPECT_FALSE(f.ThermocoupleOutOfFurnace());
  RunFor(f, s, 300);
  EXPECT_TRUE(f.ThermocoupleOutOfFurnace());
  EXPECT_GT(f.BodyC(), 100.0);
  EXPECT_LT(f.BedC(), 40.0) << "the bed is out of the furnace";
  s.heatRunning = false;
  // A single step without heating is enough to withdraw the condition; no delay applies in this
  // direction.
  RunFor(f, s, kStep);
  EXPECT_FALSE(f.ThermocoupleOutOfFurnace());
}

TEST(FurnaceModelTest, ColdTrapTakesTheBedBelowZeroAndTheProgramDecodesIt) {
  FurnaceModel f;
  SimState s;
  s.coldTrap = {true, -120};
  RunFor(f, s, 30 * 60);
  EXPECT_NEAR(f.BedC(), -120.0, 1.0);

  // Only the bed temperature is filled in, as the point is that a value below zero keeps its sign
  // through encoding and decoding.
  InstrumentReadings r;
  r.bedC = f.BedC();
  LiveReadings live;
  testing::DecodeInstrumentStream(live, EncodeInstrumentAnswer(r));
  EXPECT_NEAR(live.bedTemp.load(), -120.0, 1.0);

  s.coldTrap.on = false;
  RunFor(f, s, 3600);
  EXPECT_GT(f.BedC(), -60.0) << "warms up toward room temperature";
}

TEST(FurnaceModelTest, ANewRunStartsFromTheFirstDefinedSegmentAndAStopEndsIt) {
  FurnaceModel f;
  // The first entry is marked undefined. Segments are counted from 1, so the one at index 1 is
  // reported as segment 2.
  SimState s = Program({{false}, {true, 200, 30, 0}});
  RunFor(f, s, kStep);
  EXPECT_EQ(f.Segment(), 2) << "undefined segments are skipped";
  RunFor(f, s, 60);
  s.heatRunning = false;
  RunFor(f, s, kStep);
  EXPECT_EQ(f.ProgramPhase(), FurnaceModel::Phase::Idle);
  const double stoppedAt = f.BodyC();
  RunFor(f, s, 600);
  EXPECT_LT(f.BodyC(), stoppedAt);
}

// The program declares a finished program over by itself and starts the next
// heating step without a stop in between: that start must heat again, while
// the repeat it sends of every start must not restart the run.
TEST(FurnaceModelTest, AStartAfterTheProgramHasFinishedRunsItAgain) {
  FurnaceModel f;
  SimState s = Program({{true, 100, 10, 0}});
  // heatStarts stays at 1 for the whole test, so the later start is announced by this frame count
  // alone.
  s.heatStartFrames = 2;  // the start and its repeat
  RunUntil(f, s, 3600,
           [](const FurnaceModel& m) { return m.ProgramPhase() == FurnaceModel::Phase::Finished; });
  RunFor(f, s, 600);
  const double cooled = f.BedC();
  s.heatSegments[0] = {true, 300, 10, 0};
  // The count rises while the program is finished, which must begin a new run with the segment
  // just replaced.
  ++s.heatStartFrames;
  RunFor(f, s, kStep);
  ++s.heatStartFrames;  // the repeat, while ramping
  // 600 s at 10 °C/min is about 100 °C of ramp, so the run is still well short of 300 °C, and a
  // bed 50 °C warmer proves that it is heating again.
  RunFor(f, s, 600);
  EXPECT_EQ(f.ProgramPhase(), FurnaceModel::Phase::Ramp);
  EXPECT_GT(f.BedC(), cooled + 50);
}

}  // namespace
}  // namespace kivsim
