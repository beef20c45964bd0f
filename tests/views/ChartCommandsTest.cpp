// The chart commands work on a page's document without a chart shown; the
// range timers stop while they work, since a box their work shows lets
// further ticks through.

#include "ChartCommands.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "FakeFrameHooks.h"
#include "ScriptedPrompts.h"
#include "TimerIds.h"

namespace {

class ChartCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 30; ++i) {
      doc.m_voltage.push_back(i * 10);
      doc.m_temperature.push_back(25.0f);
    }
  }
  CKIVDoc doc;
  FakeFrameHooks timers;
  ScriptedPrompts prompts;
};

TEST_F(ChartCommands, DeletionStopsItsTimerWhileItDeletesAndWaitsForTheNextRange) {
  StartDeletion(doc, timers);
  ASSERT_EQ(timers.timerCalls, (std::vector{TimerStarted(timer_id::kRangeDelete, kRangeTimerMs)}));
  timers.timerCalls.clear();
  RangeDeletionTick(&doc, nullptr, timers);  // no range yet
  EXPECT_TRUE(timers.timerCalls.empty());

  doc.m_cutStart = 10;
  doc.m_cutEnd = 20;
  RangeDeletionTick(&doc, nullptr, timers);
  EXPECT_EQ(doc.m_voltage.size(), 20u);
  EXPECT_EQ(timers.timerCalls, (std::vector{TimerStopped(timer_id::kRangeDelete),
                                            TimerStarted(timer_id::kRangeDelete, kRangeTimerMs)}));

  RestoreDeletion(doc, nullptr);
  EXPECT_EQ(doc.m_voltage.size(), 30u);
  EXPECT_EQ(doc.m_voltage[15], 150);

  // A right click ended the mode; a page without a curve ends the timer too.
  doc.m_deleteMode = 0;
  RangeDeletionTick(&doc, nullptr, timers);
  EXPECT_FALSE(timers.TimerActive(timer_id::kRangeDelete));
  StartSmoothing(doc, timers);
  RangeSmoothingTick(nullptr, nullptr, timers, prompts);
  EXPECT_FALSE(timers.TimerActive(timer_id::kRangeSmooth));
}

TEST_F(ChartCommands, ARefusedRangeIsToldAndChangesNothingAndTheTimerWaitsOn) {
  StartSmoothing(doc, timers);
  doc.m_cutStart = 40;  // past the curve
  doc.m_cutEnd = 50;
  const auto before = doc.m_voltage;
  timers.timerCalls.clear();
  RangeSmoothingTick(&doc, nullptr, timers, prompts);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "所选区域无效！");
  EXPECT_EQ(doc.m_voltage, before);
  EXPECT_EQ(timers.timerCalls, (std::vector{TimerStopped(timer_id::kRangeSmooth),
                                            TimerStarted(timer_id::kRangeSmooth, kRangeTimerMs)}));
}

}  // namespace
