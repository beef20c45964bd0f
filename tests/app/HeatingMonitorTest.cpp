/*
 * Drives HeatingMonitorTick with hand-set bed temperatures to check when a segment counts as
 * reached and when the program ends. The ticks of a test share one doc, target and hooks, so their
 * order matters.
 */
#include "HeatingMonitor.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "LiveReadings.h"
#include "RecordingHooks.h"

namespace {
class HeatingMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.m_heatSegCount = 2;
    doc.m_heatTemp[0] = 200;
    doc.m_heatTemp[1] = 500;
    doc.m_programRunning = 1;
    // Put in by hand, so a later TimerActive of false shows that the tick itself stopped it.
    hooks.running.insert(kHeatingMonitorTimer);
  }
  void TickAt(float bed) {
    readings.bedTemp = bed;
    HeatingMonitorTick(doc, readings, target, hooks, [this] { ++dialogActions; });
  }
  CKIVDoc doc;
  LiveReadings readings;
  RecordingHooks hooks;
  std::int32_t target = 0;
  int dialogActions = 0;
};
}  // namespace

TEST_F(HeatingMonitor, ReachedAt499AndOverBelow490) {
  TickAt(498.9f);
  EXPECT_EQ(target, 500);
  EXPECT_EQ(doc.m_heatReached, 0);
  TickAt(499.0f);
  EXPECT_EQ(doc.m_heatReached, 1);
  TickAt(490.0f);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_TRUE(hooks.TimerActive(kHeatingMonitorTimer));
  TickAt(489.9f);
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_EQ(doc.m_heatReached, 0);
  EXPECT_FALSE(hooks.TimerActive(kHeatingMonitorTimer));
}

TEST_F(HeatingMonitor, WithTheHeatingDialogOpenItsStartStopActionDecides) {
  doc.m_heatDlgOpen = 1;
  TickAt(500.0f);
  TickAt(400.0f);
  EXPECT_EQ(dialogActions, 1);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_TRUE(hooks.TimerActive(kHeatingMonitorTimer));
}

TEST_F(HeatingMonitor, AUserProgrammedRunKeepsTheTargetItSet) {
  doc.m_uaeRunning = 1;
  target = 300;
  // Past 299 but far below the 500 of m_heatTemp[1], so the flag can only come from the preset
  // 300.
  TickAt(299.5f);
  EXPECT_EQ(target, 300);
  EXPECT_EQ(doc.m_heatReached, 1);
}
