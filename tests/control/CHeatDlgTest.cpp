/*
 * Exercises the heating dialog through its edits and buttons, with recorders in place of the
 * instrument link, the prompts and the main frame's timers. In manual mode segments are collected
 * in the dialog and reach the document when the program starts; once it runs, an added or changed
 * segment is stored and sent at once. Step mode edits the m_uae fields instead and sends nothing.
 * Several dialogs may be open on one document, whose m_programRunning flag decides whether the
 * start button starts or stops. The cold trap has its own edit, button and frame.
 */
#include "CHeatDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FakeFrameHooks.h"
#include "HeatProgram.h"
#include "ManualProgram.h"
#include "QStringPrinter.h"
#include "ScriptedPrompts.h"
#include "WireRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Start and stop differ in the eighth byte alone, 0x30 against 0x31; the segment fields before it
// stay zero.
const Bytes kHeatStart{0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC};
const Bytes kHeatStop{0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0xFF, 0xFC};

// A frame of the heating program goes twice, 100 ms apart.
void AppendTwice(std::vector<WireEvent>& events, const Bytes& frame) {
  events.push_back(FrameEvent(Peer::Instrument, frame));
  events.push_back(PauseEvent(100));
  events.push_back(FrameEvent(Peer::Instrument, frame));
}

// No pause follows the second copy, so a caller that expects more frames has to add the pause in
// between itself.
std::vector<WireEvent> Twice(const Bytes& frame) {
  std::vector<WireEvent> events;
  AppendTwice(events, frame);
  return events;
}

class HeatDlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // OpenManualDialog is static and outlives a fixture, so a dialog left alive here could still
    // be found by the next test. Pointers to dialogs already destroyed are null, and deleting null
    // does nothing.
    for (QPointer<CHeatDlg>& d : dialogs) delete d.data();
  }

  // The dialog reads the document when it opens, so a test sets up its document fields before
  // calling this.
  CHeatDlg* Open(CHeatDlg::Mode mode = CHeatDlg::kManualMode) {
    auto* dlg = new CHeatDlg(mode, doc, commands, wire, prompts, frame);
    dlg->show();
    dialogs.emplace_back(dlg);
    return dlg;
  }

  // While a segment is being modified the rate edit is disabled, and the given rate is then
  // ignored. The check is needed because setText would change even a disabled edit.
  static void Type(CHeatDlg& dlg, int temp, int rate, int hold) {
    dlg.TempEdit()->setText(QString::number(temp));
    if (dlg.RateEdit()->isEnabled()) dlg.RateEdit()->setText(QString::number(rate));
    dlg.HoldEdit()->setText(QString::number(hold));
  }

  static void Add(CHeatDlg& dlg, int temp, int rate, int hold) {
    Type(dlg, temp, rate, hold);
    dlg.AddButton()->click();
  }

  // The leading :: reaches the shared helper; without it the name would find this method, which
  // hides the helper and takes no document.
  void SetManualProgram(const std::vector<std::array<int, 3>>& segments) {
    ::SetManualProgram(doc, segments);
  }

  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FakeFrameHooks frame;
  CKIVDoc doc;
  std::vector<QPointer<CHeatDlg>> dialogs;
};

TEST_F(HeatDlgTest, RejectsOnlyTheFirstFieldOutOfRange) {
  struct Case {
    int temp, rate, hold;
    const char* message;  // nullptr: accepted
  };
  // Limits are inclusive: 1200, 30 and 9999 pass, and so do 0, 1 and 0. The last two rows have
  // several bad fields and fix the order of the checks, which is temperature, then rate, then
  // hold, with one message at most.
  const Case cases[] = {
      {1200, 30, 9999, nullptr},        {0, 1, 0, nullptr},
      {1201, 10, 0, "温度 无效！"},     {-1, 10, 0, "温度 无效！"},
      {500, 0, 0, "升温速率 无效！"},   {500, 31, 0, "升温速率 无效！"},
      {500, 10, -1, "恒温时间 无效！"}, {500, 10, 10000, "恒温时间 无效！"},
      {1201, 0, -1, "温度 无效！"},     {500, 31, -1, "升温速率 无效！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.temp << " " << c.rate << " " << c.hold);
    // A new dialog per case starts with no segments, because an add to an idle program is not
    // written to the document.
    CHeatDlg& dlg = *Open();
    prompts.shown.clear();
    Add(dlg, c.temp, c.rate, c.hold);
    if (c.message == nullptr) {
      EXPECT_TRUE(prompts.shown.empty());
      EXPECT_EQ(dlg.Segments().count, 1);
      continue;
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(dlg.Segments().count, 0);
    EXPECT_EQ(dlg.SegmentList()->count(), 1);  // the header only
  }
  EXPECT_TRUE(wire.events.empty());
}

// The range labels are made from the table of limits; these are their texts.
TEST_F(HeatDlgTest, LabelsEachEditWithTheRangeItTakes) {
  QStringList labels;
  for (const QLabel* label : Open()->findChildren<QLabel*>()) labels << label->text();
  // The whole text must match, so a changed unit or spacing fails as well as a changed limit.
  for (const char* range : {"℃(0-1200)", "℃/min(1-30)", "min(0-9999)", "℃(0 ~ -160)"})
    EXPECT_TRUE(labels.contains(QString::fromUtf8(range))) << range;
}

TEST_F(HeatDlgTest, RefusesAnEditWithoutANumber) {
  CHeatDlg& dlg = *Open();
  // All edits are filled first, so the cleared hold time is the only reason for the refusal.
  Type(dlg, 100, 10, 0);
  dlg.HoldEdit()->clear();
  dlg.AddButton()->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("请输入一个整数。"));
  EXPECT_EQ(dlg.Segments().count, 0);
}

TEST_F(HeatDlgTest, AddsUpToTenSegmentsAndListsThem) {
  CHeatDlg& dlg = *Open();
  EXPECT_EQ(dlg.SegmentLabelText()->text(), QStringLiteral("第1段"));
  // Segment 3 thus gets 300, rate 3 and hold 4. Row 0 of the list is the header, which puts
  // segment n at row n and makes eleven rows for ten segments.
  for (int i = 1; i <= 10; ++i) Add(dlg, 100 * i, i, i + 1);
  EXPECT_EQ(dlg.Segments().count, 10);
  EXPECT_EQ(dlg.SegmentList()->count(), 11);
  EXPECT_EQ(dlg.SegmentList()->item(0)->text(), SegmentListHeader());
  EXPECT_EQ(dlg.SegmentList()->item(3)->text(), SegmentRow(3, 300, 3, 4));
  // The label would name the next segment, but it is held at 10 when the program is full.
  EXPECT_EQ(dlg.SegmentLabelText()->text(), QStringLiteral("第10段"));

  // An eleventh add does nothing at all, not even a check of the edits.
  Add(dlg, 5000, 0, 0);
  EXPECT_EQ(dlg.Segments().count, 10);
  EXPECT_EQ(dlg.SegmentList()->count(), 11);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(doc.m_heatSegCount, 0);  // an idle program is stored when it is started
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(HeatDlgTest, StartSendsEverySegmentThenStartsAndTheMonitor) {
  CHeatDlg& dlg = *Open();
  Add(dlg, 300, 5, 10);
  Add(dlg, 500, 10, 30);
  // Left over from an earlier run; starting has to reset it to 0.
  doc.m_heatReached = 1;
  dlg.StartButton()->click();

  std::vector<WireEvent> expected;
  // After 0x40 come the segment number, the temperature as two bytes with the high one first, the
  // rate and the hold time as two bytes. Here 300 is 0x012C, the rate is 5 and the hold time 10 is
  // 0x000A.
  AppendTwice(expected, {0x40, 0x01, 0x01, 0x2C, 0x05, 0x00, 0x0A, 0x00, 0xFF, 0xFC});
  // A pause also separates one segment's pair from the next, and the last segment from the start
  // command. None follows the start.
  expected.push_back(PauseEvent(100));
  AppendTwice(expected, {0x40, 0x02, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC});
  expected.push_back(PauseEvent(100));
  AppendTwice(expected, kHeatStart);
  EXPECT_EQ(wire.events, expected);

  // One timer call in all: adding segments before the start must not touch the timer.
  EXPECT_EQ(frame.timerCalls, (std::vector{TimerStarted(2009, 1000)}));
  ASSERT_EQ(frame.heatingPrograms.size(), 1u);  // the monitor watches this program
  EXPECT_EQ(frame.heatingPrograms[0].segmentCount, 2);
  EXPECT_EQ(frame.heatingPrograms[0].temperature[1], 500);
  EXPECT_EQ(frame.heatingPrograms[0].rate[0], 5);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_EQ(doc.m_heatReached, 0);
  // The program enters the document at the start, not while segments are being added.
  EXPECT_EQ(doc.m_heatSegCount, 2);
  EXPECT_EQ(doc.m_heatTemp[1], 500);
  EXPECT_EQ(doc.m_heatRate[1], 10);
  EXPECT_EQ(doc.m_heatHold[1], 30);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("停止升温"));
  EXPECT_FALSE(dlg.ClearButton()->isEnabled());

  // The same button now stops the program. The recorder is emptied first so that only the stop
  // frames are compared.
  wire.Clear();
  dlg.StartButton()->click();
  EXPECT_EQ(wire.events, Twice(kHeatStop));
  EXPECT_EQ(frame.timerCalls.back(), TimerStopped(2009));
  EXPECT_EQ(doc.m_programRunning, 0);
  // Stopping keeps the segments, so the program can be started again.
  EXPECT_EQ(doc.m_heatSegCount, 2);
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("开始升温"));
  EXPECT_TRUE(dlg.ClearButton()->isEnabled());
}

TEST_F(HeatDlgTest, StartWithAnEmptyListStops) {
  CHeatDlg& dlg = *Open();
  // With no segments there is nothing to run, so the button goes the stop way: the stop frame is
  // sent and the timer stopped, although nothing was running.
  dlg.StartButton()->click();
  EXPECT_EQ(wire.events, Twice(kHeatStop));
  EXPECT_EQ(frame.timerCalls, (std::vector{TimerStopped(2009)}));
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_FALSE(dlg.Running());
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("开始升温"));
}

TEST_F(HeatDlgTest, ModifyKeepsTheRateAndSendsAtOnceOnlyWhileRunning) {
  CHeatDlg& dlg = *Open();
  Add(dlg, 300, 5, 10);
  Add(dlg, 500, 10, 30);

  // Row 2 is segment 2, as the header takes row 0. Selecting it loads its values and turns the add
  // button into a modify button.
  dlg.SegmentList()->setCurrentRow(2);
  EXPECT_EQ(dlg.AddButton()->text(), QStringLiteral("修改"));
  EXPECT_EQ(dlg.SegmentLabelText()->text(), QStringLiteral("第2段"));
  EXPECT_FALSE(dlg.RateEdit()->isEnabled());
  EXPECT_EQ(dlg.TempEdit()->text(), QStringLiteral("500"));
  EXPECT_EQ(dlg.RateEdit()->text(), QStringLiteral("10"));
  EXPECT_EQ(dlg.HoldEdit()->text(), QStringLiteral("30"));

  Add(dlg, 450, 25, 20);  // idle: stored only
  EXPECT_TRUE(wire.events.empty());
  // The rate stays 10 although 25 was passed, because its edit was disabled.
  EXPECT_EQ(dlg.SegmentList()->item(2)->text(), SegmentRow(2, 450, 10, 20));
  EXPECT_EQ(dlg.AddButton()->text(), QStringLiteral("添加"));
  EXPECT_TRUE(dlg.RateEdit()->isEnabled());
  // Back in add mode, the label names the segment that would come next.
  EXPECT_EQ(dlg.SegmentLabelText()->text(), QStringLiteral("第3段"));

  dlg.StartButton()->click();
  // Drops the frames of the start, so the list below holds what the change alone sends.
  wire.Clear();
  dlg.SegmentList()->setCurrentRow(1);
  Add(dlg, 350, 7, 15);
  // 350 is 0x015E and 15 is 0x0F, while the rate is still the stored 5 and not the 7 passed in.
  // The changed segment goes out by itself, with no new start command.
  EXPECT_EQ(wire.events, Twice({0x40, 0x01, 0x01, 0x5E, 0x05, 0x00, 0x0F, 0x00, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_heatTemp[0], 350);
  EXPECT_EQ(doc.m_heatRate[0], 5);
  EXPECT_EQ(doc.m_heatHold[0], 15);
  EXPECT_EQ(doc.m_heatSegCount, 2);
  EXPECT_EQ(dlg.Segments().count, 2);
}

TEST_F(HeatDlgTest, AddWhileRunningExtendsTheLiveProgramAtOnce) {
  CHeatDlg& dlg = *Open();
  Add(dlg, 300, 5, 10);
  dlg.StartButton()->click();
  wire.Clear();
  Add(dlg, 600, 20, 0);
  // The new segment is number 2, with 600 as 0x0258 and 20 as 0x14. It joins the running program
  // without a second start command.
  EXPECT_EQ(wire.events, Twice({0x40, 0x02, 0x02, 0x58, 0x14, 0x00, 0x00, 0x00, 0xFF, 0xFC}));
  EXPECT_EQ(doc.m_heatSegCount, 2);
  EXPECT_EQ(doc.m_heatTemp[1], 600);
  EXPECT_EQ(dlg.SegmentList()->count(), 3);
}

TEST_F(HeatDlgTest, ClearEmptiesTheProgramItEdits) {
  SetManualProgram({{300, 5, 10}, {500, 10, 30}});
  CHeatDlg& manual = *Open();
  manual.SegmentList()->setCurrentRow(1);  // modifying when cleared
  manual.ClearButton()->click();
  EXPECT_EQ(manual.Segments().count, 0);
  EXPECT_EQ(manual.SegmentList()->count(), 1);
  EXPECT_EQ(manual.SegmentLabelText()->text(), QStringLiteral("第1段"));
  EXPECT_EQ(manual.AddButton()->text(), QStringLiteral("添加"));
  EXPECT_EQ(doc.m_heatSegCount, 0);

  // The step editor's clear leaves the manual program alone, running or not.
  SetManualProgram({{300, 5, 10}});
  // The manual dialog disables its clear button while a program runs. The step editor's must still
  // work, since it touches m_uaeSegCount and not the running program.
  doc.m_programRunning = 1;
  doc.m_uaeSegCount = 1;
  CHeatDlg& step = *Open(CHeatDlg::kStepMode);
  step.ClearButton()->click();
  EXPECT_EQ(step.SegmentList()->count(), 1);
  EXPECT_EQ(doc.m_uaeSegCount, 0);
  EXPECT_EQ(doc.m_heatSegCount, 1);
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(HeatDlgTest, ShowsTheRunningProgramAndColdTrapOfTheDocument) {
  SetManualProgram({{300, 5, 10}, {500, 10, 30}, {200, 1, 0}});
  doc.m_programRunning = 1;
  doc.m_coldOn = 1;
  doc.m_coldTemp = -120;
  CHeatDlg& dlg = *Open();
  EXPECT_TRUE(dlg.Running());
  EXPECT_EQ(dlg.SegmentList()->count(), 4);
  EXPECT_EQ(dlg.SegmentList()->item(3)->text(), SegmentRow(3, 200, 1, 0));
  // Three segments are loaded, so the label offers the fourth.
  EXPECT_EQ(dlg.SegmentLabelText()->text(), QStringLiteral("第4段"));
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("停止升温"));
  EXPECT_FALSE(dlg.ClearButton()->isEnabled());
  EXPECT_EQ(dlg.ColdButton()->text(), QStringLiteral("停止"));
  EXPECT_EQ(dlg.ColdEdit()->text(), QStringLiteral("-120"));
  EXPECT_EQ(doc.m_heatDlgOpen, 1);
}

TEST_F(HeatDlgTest, DamagedSegmentCountIsHeldToTen) {
  // A count beyond the limit is cut to ten when it is read, the same limit that adding keeps.
  // Otherwise the dialog would go on to read a thousand segments.
  doc.m_heatSegCount = 1000;
  CHeatDlg& dlg = *Open();
  EXPECT_EQ(dlg.Segments().count, 10);
  EXPECT_EQ(dlg.SegmentList()->count(), 11);
}

TEST_F(HeatDlgTest, StepModeStoresTheStepProgramAndSendsNothing) {
  doc.m_uaeSegCount = 1;
  doc.m_uaeTemp[0] = 250;
  doc.m_uaeRate[0] = 5;
  doc.m_uaeHold[0] = 3;
  CHeatDlg& dlg = *Open(CHeatDlg::kStepMode);
  // In step mode the start button is an OK button: it stores the program and accepts the dialog
  // instead of starting a run.
  EXPECT_EQ(dlg.StartButton()->text(), QStringLiteral("确定"));
  EXPECT_FALSE(dlg.ColdButton()->isEnabled());
  // The flag counts manual dialogs alone, so a step editor leaves it at 0.
  EXPECT_EQ(doc.m_heatDlgOpen, 0);
  EXPECT_EQ(dlg.SegmentList()->count(), 2);

  Add(dlg, 700, 15, 60);
  dlg.StartButton()->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_uaeSegCount, 2);
  EXPECT_EQ(doc.m_uaeTemp[1], 700);
  EXPECT_EQ(doc.m_uaeRate[1], 15);
  EXPECT_EQ(doc.m_uaeHold[1], 60);
  EXPECT_EQ(doc.m_heatSegCount, 0);
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_TRUE(frame.timerCalls.empty());
}

TEST_F(HeatDlgTest, ColdTrapSendsTheMagnitudeOnceAndChecksTheRange) {
  struct Case {
    int setpoint;
    Bytes sent;  // empty: rejected
  };
  // The sign is dropped on the wire: -80 is sent as 0x50 and -160 as 0xA0. Both ends of the range
  // are accepted, while 1 and -161 lie just outside. Unlike the heating frames, this one goes
  // once.
  const Case cases[] = {{-80, {0x47, 0x00, 0x50, 0x30, 0xFF, 0xFC}},
                        {-160, {0x47, 0x00, 0xA0, 0x30, 0xFF, 0xFC}},
                        {0, {0x47, 0x00, 0x00, 0x30, 0xFF, 0xFC}},
                        {1, {}},
                        {-161, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setpoint);
    // The trap must be off, or the button would stop it instead of starting it. The setpoint -50
    // is not among the cases, so a rejected entry that was stored anyway would be noticed.
    doc.m_coldOn = 0;
    doc.m_coldTemp = -50;
    wire.Clear();
    prompts.shown.clear();
    CHeatDlg& dlg = *Open();
    dlg.ColdEdit()->setText(QString::number(c.setpoint));
    dlg.ColdButton()->click();
    if (c.sent.empty()) {
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_EQ(prompts.shown[0].text, QStringLiteral("温度 无效！"));
      EXPECT_TRUE(wire.events.empty());
      EXPECT_EQ(doc.m_coldOn, 0);
      EXPECT_EQ(doc.m_coldTemp, -50);
      continue;
    }
    EXPECT_EQ(wire.events, (std::vector{FrameEvent(Peer::Instrument, c.sent)}));
    EXPECT_EQ(doc.m_coldOn, 1);
    EXPECT_EQ(doc.m_coldTemp, c.setpoint);
    EXPECT_EQ(dlg.ColdButton()->text(), QStringLiteral("停止"));
  }
}

TEST_F(HeatDlgTest, ColdTrapStopsWithTheOffFrame) {
  doc.m_coldOn = 1;
  doc.m_coldTemp = -100;
  CHeatDlg& dlg = *Open();
  dlg.ColdButton()->click();
  // The off frame carries zero in place of the setpoint, so -100 does not appear in it.
  EXPECT_EQ(wire.events,
            (std::vector{FrameEvent(Peer::Instrument, {0x47, 0x00, 0x00, 0x31, 0xFF, 0xFC})}));
  EXPECT_EQ(doc.m_coldOn, 0);
  EXPECT_EQ(dlg.ColdButton()->text(), QStringLiteral("开始"));
}

TEST_F(HeatDlgTest, ClosingLeavesTheProgramRunningAndTracksOpenDialogs) {
  CHeatDlg* first = Open();
  Add(*first, 300, 5, 10);
  first->StartButton()->click();
  CHeatDlg* second = Open();  // e.g. from the gas path panel
  // The dialog opened last is the one returned; once it closes, the earlier one takes its place.
  EXPECT_EQ(CHeatDlg::OpenManualDialog(), second);
  EXPECT_TRUE(second->Running());

  wire.Clear();
  second->close();
  // One manual dialog is still open, so the flag falls to 0 only with the second close.
  EXPECT_EQ(doc.m_heatDlgOpen, 1);
  EXPECT_EQ(CHeatDlg::OpenManualDialog(), first);
  first->close();
  EXPECT_EQ(doc.m_heatDlgOpen, 0);
  EXPECT_EQ(CHeatDlg::OpenManualDialog(), nullptr);
  // Closing is not stopping: the run goes on and no frame is sent.
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(HeatDlgTest, StoppingFromOneDialogResetsTheOthers) {
  CHeatDlg& first = *Open();
  Add(first, 300, 5, 10);
  // Opened before the start, so its caption can change only if the first dialog's start reaches
  // it.
  CHeatDlg& second = *Open();
  first.StartButton()->click();
  EXPECT_EQ(second.StartButton()->text(), QStringLiteral("停止升温"));
  first.StartButton()->click();
  EXPECT_EQ(second.StartButton()->text(), QStringLiteral("开始升温"));
  EXPECT_TRUE(second.ClearButton()->isEnabled());
}

// The monitor ends a program that another part of the program started while
// this dialog stood idle: it must stop it, never start the dialog's own.
TEST_F(HeatDlgTest, MonitorStopNeverStartsAProgram) {
  CHeatDlg& dlg = *Open();
  Add(dlg, 300, 5, 10);
  doc.m_programRunning = 1;  // started by a user-programmed run
  // The dialog holds a segment of its own, so treating this call as a press of a start button
  // could launch that segment. It must send the stop frames whatever the list contains.
  dlg.StopProgram();
  EXPECT_EQ(wire.events, Twice(kHeatStop));
  EXPECT_EQ(frame.timerCalls, (std::vector{TimerStopped(2009)}));
  EXPECT_EQ(doc.m_programRunning, 0);

  // The same through the button: the document's flag decides.
  wire.Clear();
  // Set behind the dialog's back once more. A button that went by the dialog's own earlier state
  // would start the program here.
  doc.m_programRunning = 1;
  dlg.StartButton()->click();
  EXPECT_EQ(wire.events, Twice(kHeatStop));
}

}  // namespace
