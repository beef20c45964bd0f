#include "HeatingMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CKIVDoc.h"
#include "FakeFrameHooks.h"
#include "LiveReadings.h"
#include "ManualProgram.h"
#include "TimerIds.h"

namespace {
class HeatingMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.m_heatSegCount = 2;
    doc.m_heatTemp[0] = 200;
    doc.m_heatTemp[1] = 500;
    doc.m_programRunning = 1;
    hooks.running[timer_id::kHeatMonitor] = kStepTickMs;
  }
  void TickAt(float bed) {
    readings.bedTemp = bed;
    HeatingMonitorTick(doc, readings, watch, hooks, [this] { ++dialogActions; });
  }
  // Ticks the monitor with the bed of each second until the program is over;
  // returns that second, or 0 when it never ends within `seconds`.
  int RunUntilOver(const std::function<float(int)>& bedAt, int seconds) {
    for (int t = 1; t <= seconds; ++t) {
      TickAt(bedAt(t));
      if (reachedAt == 0 && doc.m_heatReached == 1) reachedAt = t;
      if (doc.m_programRunning == 0) return t;
    }
    return 0;
  }
  void SetManualProgram(const std::vector<std::array<int, 3>>& segments) {
    ::SetManualProgram(doc, segments);
  }
  CKIVDoc doc;
  LiveReadings readings;
  FakeFrameHooks hooks;
  HeatingWatch watch;
  int dialogActions = 0;
  int reachedAt = 0;
};
}  // namespace

TEST_F(HeatingMonitor, ReachedAt499AndOverBelow490) {
  TickAt(498.9f);
  EXPECT_EQ(watch.target, 500);
  EXPECT_EQ(doc.m_heatReached, 0);
  TickAt(499.0f);
  EXPECT_EQ(doc.m_heatReached, 1);
  TickAt(490.0f);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_TRUE(hooks.TimerActive(timer_id::kHeatMonitor));
  TickAt(489.9f);
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_EQ(doc.m_heatReached, 0);
  EXPECT_FALSE(hooks.TimerActive(timer_id::kHeatMonitor));
}

TEST_F(HeatingMonitor, WithTheHeatingDialogOpenItsStartStopActionDecides) {
  doc.m_heatDlgOpen = 1;
  TickAt(500.0f);
  TickAt(400.0f);
  EXPECT_EQ(dialogActions, 1);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_TRUE(hooks.TimerActive(timer_id::kHeatMonitor));
}

TEST_F(HeatingMonitor, AUserProgrammedRunKeepsTheTargetItSet) {
  doc.m_uaeRunning = 1;
  watch.target = 300;
  TickAt(299.5f);
  EXPECT_EQ(watch.target, 300);
  EXPECT_EQ(doc.m_heatReached, 1);
}

// 500 ℃ at 10 ℃/min, no hold, from 25 ℃: the program's own time is 2850 s.
// The bed lags at 9 ℃/min, tops out at 497 ℃ on second 3148, stands there
// until second 3267 and then cools by 0.05 ℃/s, below 490 ℃ after 3407.
TEST_F(HeatingMonitor, ABedThatTopsOutThreeDegreesShortEndsOnceItHasCooled) {
  SetManualProgram({{500, 10, 0}});
  auto bed = [](int t) {
    const double rising = 25.0 + 0.15 * (t - 1);
    if (rising < 497.0) return static_cast<float>(rising);
    if (t < 3267) return 497.0f;
    return static_cast<float>(497.0 - 0.05 * (t - 3267));
  };
  const int overAt = RunUntilOver(bed, 6000);
  EXPECT_GE(reachedAt, 3148);  // not while the bed still rose past the program's time
  EXPECT_LE(reachedAt, 3148 + kHeatTopTicks);
  EXPECT_EQ(overAt, 3408);  // the first second below 490 ℃
  EXPECT_FALSE(hooks.TimerActive(timer_id::kHeatMonitor));
  EXPECT_EQ(doc.m_heatReached, 0);
}

// 300 ℃ held for an hour, then 500 ℃, from a bed that stands at 297 ℃ all
// along: 4818 s of program. Standing still during the hold ends nothing; a bed
// still far short once the program's time is over ends it at once.
TEST_F(HeatingMonitor, ABedStandingStillBeforeTheProgramsTimeIsNotOver) {
  SetManualProgram({{300, 10, 60}, {500, 10, 0}});
  EXPECT_EQ(RunUntilOver([](int) { return 297.0f; }, 4818), 0);
  EXPECT_EQ(doc.m_heatReached, 0);
  EXPECT_TRUE(hooks.TimerActive(timer_id::kHeatMonitor));
  EXPECT_EQ(RunUntilOver([](int) { return 297.0f; }, 10), 1);
}

// The runner hands its own program over; the manual one does not count then.
TEST_F(HeatingMonitor, ARunnersProgramIsWatchedFromItsStart) {
  doc.m_uaeRunning = 1;
  HeatSegments step;
  step.count = 1;
  step.temp[0] = 400;
  step.rate[0] = 20;
  watch = WatchProgram(step);
  EXPECT_EQ(watch.target, 400);
  // From 100 ℃: 900 s of program; the bed stops at 395 ℃ on second 591.
  auto bed = [](int t) { return t < 1000 ? std::min(100.0f + 0.5f * (t - 1), 395.0f) : 385.0f; };
  EXPECT_EQ(RunUntilOver(bed, 2000), 1000);
  EXPECT_EQ(reachedAt, 901);
  EXPECT_EQ(watch.target, 400);
}

TEST(HeatProgramTime, RampsFromThePreviousTemperatureAtTheirRatesPlusHolds) {
  struct Case {
    std::vector<std::array<int, 3>> segments;
    float start;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {{{500, 10, 0}}, 25.0f, 2850},
      {{{300, 10, 60}, {500, 10, 0}}, 297.0f, 4818},
      {{{500, 10, 0}, {200, 5, 10}}, 25.0f, 7050},  // cooling counts at its rate too
      {{{100, 0, 0}}, 40.0f, 3600},                 // a rate of 0 from a damaged file: 1 ℃/min
      {{}, 25.0f, 0},
  };
  for (const Case& c : cases) {
    HeatSegments program;
    program.count = static_cast<int>(c.segments.size());
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
      program.temp[i] = c.segments[i][0];
      program.rate[i] = c.segments[i][1];
      program.hold[i] = c.segments[i][2];
    }
    EXPECT_EQ(ProgramSeconds(program, c.start), c.seconds) << c.seconds;
  }
}

TEST(HeatMonitor, NotesTheTargetOneDegreeBelowAndEndsTenDegreesBelow) {
  struct Step {
    float furnace;
    int reachedAfter;
    bool over;
  };
  // A program whose last segment targets 500 ℃.
  const Step steps[] = {{300.0f, 0, false}, {489.0f, 0, false}, {498.9f, 0, false},
                        {499.0f, 1, false}, {520.0f, 1, false}, {490.0f, 1, false},
                        {489.9f, 1, true}};
  std::int32_t reached = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.furnace);
    EXPECT_EQ(HeatMonitorTick(reached, 500, s.furnace), s.over);
    EXPECT_EQ(reached, s.reachedAfter);
  }
}

TEST(HeatMonitor, TargetIsTheLastManualSegmentAndNoneWithoutSegments) {
  CKIVDoc doc;
  EXPECT_FALSE(ManualHeatTarget(doc).has_value());
  doc.m_heatSegCount = 2;
  doc.m_heatTemp = {300, 500};
  EXPECT_EQ(ManualHeatTarget(doc), 500);
  doc.m_heatSegCount = 99;  // from a damaged file: never read past the ten segments
  doc.m_heatTemp[9] = 800;
  EXPECT_EQ(ManualHeatTarget(doc), 800);
}

// What the runner's "升温结束后" asks: over once stopped, or once the
// program's own time has passed with the bed standing still, not before.
TEST_F(HeatingMonitor, TheEndOfAProgramIsKnownOnceItsTimeIsOverAndTheBedStandsStill) {
  doc.m_uaeRunning = 1;
  HeatSegments step;
  step.count = 1;
  step.temp[0] = 400;
  step.rate[0] = 20;
  watch = WatchProgram(step);
  // From 100 ℃: 900 s of program; the bed stops at 395 ℃ on second 591.
  for (int t = 1; t <= 900; ++t) TickAt(std::min(100.0f + 0.5f * (t - 1), 395.0f));
  EXPECT_FALSE(HeatingProgramEnded(doc, watch));
  TickAt(395.0f);
  EXPECT_TRUE(HeatingProgramEnded(doc, watch));
  EXPECT_EQ(doc.m_programRunning, 1);  // the monitor itself waits for the fall

  HeatingWatch fresh = WatchProgram(step);
  EXPECT_FALSE(HeatingProgramEnded(doc, fresh));
  doc.m_programRunning = 0;  // stopped by the user or an alarm
  EXPECT_TRUE(HeatingProgramEnded(doc, fresh));
}
