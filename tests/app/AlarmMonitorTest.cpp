/*
 * Feeds hand-set readings to an alarm monitor one tick at a time and checks what comes out:
 * warning boxes, frames to the instrument, run log lines and changed flags in the document. A test
 * sets an alarm slot, ticks past the sixteenth call, where the monitor acts, and then inspects the
 * recorders. The tick counters belong to the caller and go in with each call, so a test that runs
 * several cases has to zero them between cases. A fixed clock makes the logged time predictable.
 */
#include "AlarmMonitor.h"

#include <gtest/gtest.h>

#include <functional>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FixedClock.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {
// Members are constructed in the order they are declared, so the monitor has to stay below the
// five objects it is built from, and the sender below the wire.
class Alarms : public ::testing::Test {
 protected:
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) monitor.MonitorAlarms(ticks);
  }

  LiveReadings readings;
  CKIVDoc doc;
  WireRecorder wire;
  // One recorder fills both arguments, so frames to either peer land in a single list; FramesTo
  // picks out those of one peer.
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FixedClock clock{{2026, 12, 18, 9, 5, 7}};
  AlarmMonitor monitor{readings, doc, commands, prompts, clock};
  std::array<std::int32_t, kAlarmSlots> ticks{};
};

const std::vector<std::uint8_t> kHeatStop = {0x40, 0, 0, 0, 0, 0, 0, 0x31, 0xFF, 0xFC};
}  // namespace

// An alarm must stay set for 16 ticks in a row to count. Here the sixteenth call finds the slot
// clear, which puts its counter back to 0 instead of warning.
TEST_F(Alarms, AnAlarmSetFor15TicksThatClearsShowsNothing) {
  readings.alarm[3] = 1;
  Tick(15);
  readings.alarm[3] = 0;
  Tick();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(ticks[3], 0);
}

// The first warning comes on tick 16 and the next on tick 16 + 1484 = 1500. The test stops at tick
// 1499 to show that the repeat is not early by one.
TEST_F(Alarms, TheSixteenthTickWarnsOnceAndTheWarningRepeatsEvery1484Ticks) {
  readings.alarm[5] = 1;
  Tick(15);
  EXPECT_TRUE(prompts.shown.empty());
  Tick();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, "警告");
  EXPECT_EQ(prompts.shown[0].text, "可燃气体泄漏，请检查！");
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Warning);
  ASSERT_EQ(doc.m_runLog.size(), 1u);
  EXPECT_EQ(doc.m_runLog[0], "报警：可燃气体泄漏，请检查！ 09:05:07 2026-12-18");

  Tick(1483);
  EXPECT_EQ(prompts.shown.size(), 1u);
  Tick();
  EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(Alarms, TicksArrivingWhileTheWarningIsOpenDoNotShowItAgain) {
  readings.alarm[0] = 1;
  // The fixture's monitor brings the shared counter to 15, so the very first call on the second
  // monitor below is the sixteenth tick and opens the box.
  Tick(15);
  int nested = 0;
  // The box's own message loop lets further ticks through.
  class Reentrant final : public Prompts {
   public:
    Reentrant(std::function<void()> tick) : m_tick(std::move(tick)) {}
    PromptAnswer Message(const QString&, const QString&, PromptIcon, PromptButtons) override {
      ++shown;
      for (int i = 0; i < 5; ++i) m_tick();
      return PromptAnswer::Ok;
    }
    QString OpenFileName(const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override {
      return {};
    }
    int shown = 0;

   private:
    std::function<void()> m_tick;
  };
  // The boxes must exist before the monitor that uses them, yet their callback needs that monitor.
  // The pointer is filled in once both exist and before the first tick.
  AlarmMonitor* self = nullptr;
  Reentrant boxes([&] {
    ++nested;
    self->MonitorAlarms(ticks);
  });
  AlarmMonitor reentrant(readings, doc, commands, boxes, clock);
  self = &reentrant;
  reentrant.MonitorAlarms(ticks);
  EXPECT_EQ(boxes.shown, 1);
  // Shows that the five inner ticks really ran; without it, a single box would prove nothing.
  EXPECT_EQ(nested, 5);
}

TEST_F(Alarms, SafetyActionsSendTheirFramesAndLogTheirLines) {
  struct Case {
    int slot;
    std::vector<std::vector<std::uint8_t>> frames;
    QString log;  // empty: no line
    QString warning;
  };
  // Slots differ in how much they do: 0 only warns, 18 warns and logs, 3 also sends frames, and 4,
  // 14 and 26 stay silent. Where heating is stopped, the same frame is expected twice in a row.
  const std::vector<Case> cases = {
      {0, {}, "", "电炉处热电偶故障，禁止电炉升温！"},
      {3,
       {kHeatStop, kHeatStop},
       "报警：热电偶未置于炉中，禁止电炉升温！",
       "热电偶未置于炉中，禁止电炉升温！"},
      {4, {}, "", ""},
      {10,
       {kHeatStop, kHeatStop},
       "报警：电炉处热电偶故障，禁止电炉升温！",
       "电炉处热电偶故障，禁止电炉升温！"},
      {11,
       {{0x41, 0, 0, 0x31, 0xFF, 0xFC}},
       "报警：TCD恒温处热电偶故障，禁止升温！",
       "TCD恒温处热电偶故障，禁止升温！"},
      {12,
       {{0x42, 0, 0, 0x31, 0xFF, 0xFC}},
       "报警：六通阀恒温处热电偶故障，禁止升温！",
       "六通阀恒温处热电偶故障，禁止升温！"},
      {13,
       {{0x43, 0, 0, 0x31, 0xFF, 0xFC}},
       "报警：蒸汽发生器恒温处热电偶故障，禁止升温！",
       "蒸汽发生器恒温处热电偶故障，禁止升温！"},
      {14, {}, "", ""},
      {15,
       {kHeatStop, kHeatStop},
       "报警：仪器顶部处铂电阻故障，禁止电炉升温！",
       "仪器顶部处铂电阻故障，禁止电炉升温！"},
      {18, {}, "报警：3号压力传感器故障，请检查！", "3号压力传感器故障，请检查！"},
      {26, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // All slots, counters and recorders are reset, since a slot left set or a counter left at 16
    // would carry over into the next case.
    for (auto& slot : readings.alarm) slot = 0;
    readings.alarm[c.slot] = 1;
    ticks = {};
    wire.Clear();
    prompts.shown.clear();
    doc.m_runLog.clear();
    Tick(16);
    EXPECT_EQ(wire.FramesTo(Peer::Instrument), c.frames);
    EXPECT_EQ(doc.m_runLog.size(), c.log.isEmpty() ? 0u : 1u);
    // The size checks above do not end the test on failure, so the list is tested again before its
    // first element is read. The trailing space in the comparison marks where the time begins.
    if (!c.log.isEmpty() && !doc.m_runLog.empty())
      EXPECT_TRUE(doc.m_runLog[0].startsWith(c.log + " "));
    EXPECT_EQ(prompts.shown.size(), c.warning.isEmpty() ? 0u : 1u);
    if (!c.warning.isEmpty() && !prompts.shown.empty()) EXPECT_EQ(prompts.shown[0].text, c.warning);
  }
}

// After the alarm has stopped the heating or a zone, the document no longer
// says they run, so nothing offers to stop them again.
TEST_F(Alarms, WhatASafetyActionStopsIsNoLongerMarkedRunning) {
  doc.m_programRunning = 1;
  doc.m_zoneOn = {1, 1, 1, 1};
  readings.alarm[10] = 1;  // furnace thermocouple: heating stops
  readings.alarm[12] = 1;  // six-port oven thermocouple: zone 1 goes off
  // Both slots were set before the first tick, so both actions fall on the sixteenth.
  Tick(16);
  EXPECT_EQ(doc.m_programRunning, 0);
  // The zones on either side stay on: the alarm clears just the flag of the zone it stops.
  EXPECT_EQ(doc.m_zoneOn[0], 1);
  EXPECT_EQ(doc.m_zoneOn[1], 0);
  EXPECT_EQ(doc.m_zoneOn[2], 1);
}

// During a user-programmed run an alarm that stops something running ends
// the run, with its warning as the cause; one that finds nothing to stop,
// or comes with no run active, leaves the run alone.
TEST_F(Alarms, AnAlarmThatStopsSomethingDuringARunEndsTheRun) {
  struct Case {
    int slot;
    bool heating;
    int zoneOn;  // zone 1 on (1) or off (0)
    bool running;
    bool ends;
  };
  const Case cases[] = {
      {3, true, 0, true, true},    // thermocouple out of the furnace, heating
      {3, false, 0, true, false},  // the same, nothing heating
      {12, false, 1, true, true},  // six-port oven fault, its zone on
      {12, false, 0, true, false}, {5, true, 1, true, false},  // a gas leak stops nothing
      {3, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " heating " << c.heating);
    for (auto& slot : readings.alarm) slot = 0;
    ticks = {};
    doc.m_uaeRunning = c.running ? 1 : 0;
    doc.m_programRunning = c.heating ? 1 : 0;
    doc.m_zoneOn[1] = static_cast<std::uint8_t>(c.zoneOn);
    std::vector<QString> causes;
    // Installed anew for each case, because the callback holds a reference to this iteration's
    // list of causes.
    monitor.SetRunEnder([&](const QString& cause) { causes.push_back(cause); });
    readings.alarm[c.slot] = 1;
    Tick(16);
    ASSERT_EQ(causes.size(), c.ends ? 1u : 0u);
    // Boxes from earlier cases are still in the record, so the latest one is compared.
    if (c.ends) EXPECT_EQ(causes[0], prompts.shown.back().text);
  }
}
