// What the main window gives the step machines through FrameHooks: furnace
// positioning, the heating monitor's start, the run counters and the flow
// check, driven through the hooks as the runner will drive them.

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "CMainFrame.h"
#include "FrameFixture.h"
#include "TimerIds.h"

namespace {
class StepHooks : public FrameFixture {
 protected:
  FrameHooks& Hooks() { return *frame; }
  // Calls once per tick until the furnace is there; the number of calls.
  int Position(int target) {
    for (int call = 1; call <= 200; ++call)
      if (Hooks().PositionFurnace(target)) return call;
    return 0;
  }
};
}  // namespace

TEST_F(StepHooks, TheFurnaceCanBePositionedRunAfterRun) {
  liveDoc.m_furnaceUp = 1;  // at rest
  EXPECT_EQ(Position(1), 78);
  EXPECT_EQ(Position(0), 78);
  wire.Clear();
  EXPECT_EQ(Position(1), 78);
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 6u);  // three movements, each sent twice
  EXPECT_EQ(liveDoc.m_furnaceForward, 1);
  EXPECT_EQ(liveDoc.m_furnaceUp, 1);
}

// Each program started is watched from its own start: the time a previous
// program ran does not count towards the next one.
TEST_F(StepHooks, EachHeatingProgramIsWatchedFromItsOwnStart) {
  liveDoc.m_uaeRunning = 1;
  liveDoc.m_programRunning = 1;
  HeatStepRecord first;
  first.segmentCount = 1;
  first.temperature[0] = 200;
  first.rate[0] = 10;
  Hooks().StartHeatingMonitor(first);
  EXPECT_TRUE(frame->TimerActive(timer_id::kHeatMonitor));
  readings.bedTemp = 25.0f;
  for (int t = 0; t < 100; ++t) frame->OnTimer(timer_id::kHeatMonitor);
  EXPECT_EQ(frame->Heating().ticks, 100);
  EXPECT_EQ(frame->Heating().target, 200);

  HeatStepRecord second = first;
  second.temperature[0] = 350;
  Hooks().StartHeatingMonitor(second);
  EXPECT_EQ(frame->Heating().ticks, 0);
  EXPECT_EQ(frame->Heating().target, 350);
  frame->OnTimer(timer_id::kHeatMonitor);
  EXPECT_EQ(frame->Heating().ticks, 1);
  EXPECT_EQ(frame->Heating().startTemp, 25.0f);
}

TEST_F(StepHooks, ResetRunCountersClearsTheReachedStateAndFlowOkReadsTheSampledFlow) {
  liveDoc.m_heatReached = 1;
  Hooks().ResetRunCounters();
  EXPECT_EQ(liveDoc.m_heatReached, 0);
  EXPECT_EQ(frame->Counters(), RunCounters{});

  liveDoc.m_panelGas[0].flow = 30;
  readings.flow[0] = 31.4f;
  EXPECT_FALSE(Hooks().FlowOk(1));  // nothing sampled yet
  link.alive = true;
  frame->OnTimer(timer_id::kMainTick);
  EXPECT_TRUE(Hooks().FlowOk(1));
  EXPECT_TRUE(Hooks().FlowOk(2));  // no setpoint
}
