/*
 * Drives the six-way pulse dialog in its three modes: standalone starts the pulse loop, add mode
 * stores a pulse step in the program, and view mode only shows a step. The document, timers,
 * prompts and recorded wire traffic come from the StepSeams base, and a test prepares them before
 * it opens the dialog. After OK the tests look at all the places a press could reach, so that a
 * mode which should only store is also shown to start no timer and send nothing. Refused input
 * must leave the dialog open with a notice.
 */
#include "CSixWayPulseSetDlg.h"
#include "StepSeams.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FakeFrameHooks.h"
#include "FixedClock.h"
#include "LiveReadings.h"
#include "QStringPrinter.h"
#include "RunCounters.h"
#include "SampledReadings.h"
#include "ScriptedPrompts.h"
#include "StepContext.h"
#include "TimerIds.h"
#include "UaeProgramEdit.h"
#include "WireRecorder.h"

namespace {

using Mode = CSixWayPulseSetDlg::Mode;

// The dialogs work on the context of the StepSeams base, so TearDown deletes them before that base
// is destroyed.
class SixWayPulseSetDlgTest : public ::testing::Test, protected StepSeams {
 protected:
  void TearDown() override {
    for (QPointer<CSixWayPulseSetDlg>& d : dialogs) delete d.data();
  }

  // The index is the selected program row: the place to insert at in add mode, the step to show in
  // view mode. -1 means that no row is selected.
  CSixWayPulseSetDlg& Open(Mode mode, int index = -1) {
    auto* dlg = new CSixWayPulseSetDlg(mode, index, context);
    // The dialog reports a stored step through this callback. Counting the calls shows that one OK
    // reports one step and a rejected or empty entry none.
    dlg->stepAdded = [this] { ++stepsAdded; };
    dlg->show();
    dialogs.emplace_back(dlg);
    return *dlg;
  }

  // Presses OK whatever the texts are. Whether the dialog accepted them is left for the caller to
  // check.
  static void Enter(CSixWayPulseSetDlg& dlg, const QString& count, const QString& interval) {
    dlg.CountEdit()->setText(count);
    dlg.IntervalEdit()->setText(interval);
    dlg.OkButton()->click();
  }

  bool LoopStarted() const { return frame.TimerActive(timer_id::kPulseLoop); }

  int stepsAdded = 0;
  std::vector<QPointer<CSixWayPulseSetDlg>> dialogs;
};

TEST_F(SixWayPulseSetDlgTest, AddModeStoresThePulseStepAndCloses) {
  // A pulse step's code is 400 plus its number among the pulse steps, counted from 1, so 401
  // belongs to the first record and the step added next becomes 402.
  doc.m_uaeProgram = {401};
  doc.m_uaePulseSteps = {{3, 2}};
  CSixWayPulseSetDlg& dlg = Open(CSixWayPulseSetDlg::kAddMode);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("六通阀脉冲设置"));
  Enter(dlg, QStringLiteral("5"), QStringLiteral("1"));
  EXPECT_EQ(doc.m_pulseEdit, (PulseStepRecord{5, 1}));
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{401, 402}));
  EXPECT_EQ(doc.m_uaePulseSteps, (std::vector<PulseStepRecord>{{3, 2}, {5, 1}}));
  EXPECT_EQ(stepsAdded, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(LoopStarted());
  EXPECT_TRUE(wire.events.empty());
}

// The new step goes to row 1, behind one pulse step, so it takes code 402 and the second record.
// The old 402 becomes 403, and its record {4, 2} moves along to third place. The gas step with
// code 1 keeps its number.
TEST_F(SixWayPulseSetDlgTest, AddModeInsertsAtTheSelectionInInsertMode) {
  doc.m_uaeProgram = {401, 1, 402};
  doc.m_uaePulseSteps = {{3, 2}, {4, 2}};
  // Code 1 in the program refers to the first gas record, so that record has to exist.
  doc.m_uaeGasSteps.resize(1);
  doc.m_uaeInsert = 1;
  Enter(Open(CSixWayPulseSetDlg::kAddMode, 1), QStringLiteral("5"), QStringLiteral("1"));
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{401, 402, 1, 403}));
  EXPECT_EQ(doc.m_uaePulseSteps, (std::vector<PulseStepRecord>{{3, 2}, {5, 1}, {4, 2}}));
}

// A count of zero or less is taken as nothing to do: the dialog closes without a notice, unlike a
// count above the limit, which keeps it open.
TEST_F(SixWayPulseSetDlgTest, ACountOfZeroOrLessClosesWithoutAddingOrStarting) {
  for (Mode mode : {CSixWayPulseSetDlg::kStandaloneMode, CSixWayPulseSetDlg::kAddMode}) {
    for (const char* count : {"0", "-2"}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " count " << count);
      CSixWayPulseSetDlg& dlg = Open(mode);
      Enter(dlg, QString::fromUtf8(count), QStringLiteral("1"));
      EXPECT_FALSE(dlg.isVisible());
      EXPECT_TRUE(doc.m_uaeProgram.empty());
      EXPECT_TRUE(doc.m_uaePulseSteps.empty());
      EXPECT_EQ(stepsAdded, 0);
      EXPECT_FALSE(LoopStarted());
      EXPECT_TRUE(frame.timerCalls.empty());
      EXPECT_TRUE(wire.events.empty());
      EXPECT_TRUE(prompts.shown.empty());
    }
  }
}

// A negative interval would return the valve at once; a count past the
// limit would keep the loop busy for days. Both say why and stay open.
TEST_F(SixWayPulseSetDlgTest, AnIntervalOrCountOutsideTheLimitsIsRefused) {
  // 5 and 1 are accepted as a pair by the add test above, so in each row the other value is the
  // one refused. The upper limits are probed from just outside, with 61 and 101.
  const struct {
    const char* count;
    const char* interval;
    const char* notice;
  } cases[] = {{"5", "-1", "等待时间 无效！"},
               {"5", "0", "等待时间 无效！"},
               {"5", "61", "等待时间 无效！"},
               {"101", "1", "次数 无效！"}};
  for (Mode mode : {CSixWayPulseSetDlg::kStandaloneMode, CSixWayPulseSetDlg::kAddMode}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " " << c.count << "/" << c.interval);
      prompts.shown.clear();
      CSixWayPulseSetDlg& dlg = Open(mode);
      Enter(dlg, QString::fromUtf8(c.count), QString::fromUtf8(c.interval));
      EXPECT_TRUE(dlg.isVisible());
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.notice));
      EXPECT_TRUE(doc.m_uaePulseSteps.empty());
      EXPECT_FALSE(LoopStarted());
      EXPECT_TRUE(wire.events.empty());
    }
  }
}

// The runner and the pulse loop share their counters: neither starts while
// the other runs, nor the loop a second time.
TEST_F(SixWayPulseSetDlgTest, StandaloneRefusesWhileAnAutomaticRunIsActive) {
  // The two rounds cover two signs of a busy instrument: the running flag in the document and an
  // active pulse loop timer.
  for (const bool userRun : {true, false}) {
    SCOPED_TRACE(userRun ? "user-programmed run" : "pulse loop");
    doc.m_uaeRunning = userRun ? 1 : 0;
    frame.running.clear();
    if (!userRun) frame.running[timer_id::kPulseLoop] = kStepTickMs;
    // In the second round the loop timer is active from the start, so its state could not show a
    // wrong start. An empty list of timer calls can, provided it is emptied before the press.
    frame.timerCalls.clear();
    prompts.shown.clear();
    CSixWayPulseSetDlg& dlg = Open(CSixWayPulseSetDlg::kStandaloneMode);
    Enter(dlg, QStringLiteral("3"), QStringLiteral("2"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("请先停止正在进行的自动化实验！"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(frame.timerCalls.empty());
    EXPECT_EQ(doc.m_pulseCount, 0);
    EXPECT_TRUE(wire.events.empty());
  }
}

TEST_F(SixWayPulseSetDlgTest, StandaloneStartsTheLoopWhileOnlyAManualHeatingProgramRuns) {
  // A heating program started by hand is no automatic run. It must neither block the loop nor be
  // stopped by it, so the flag has to be 1 afterwards too.
  doc.m_programRunning = 1;
  CSixWayPulseSetDlg& dlg = Open(CSixWayPulseSetDlg::kStandaloneMode);
  Enter(dlg, QStringLiteral("3"), QStringLiteral("2"));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(LoopStarted());
  EXPECT_EQ(frame.running.at(timer_id::kPulseLoop), kStepTickMs);
  // The loop begins with the loop valve in its loading position.
  const std::vector<std::uint8_t> loopValveBack{0x38, 0x21, 0xFF, 0xFC};
  // The comparison is with the full list of frames, so a second frame to the instrument would fail
  // here as well.
  EXPECT_EQ(wire.FramesTo(Peer::Instrument), std::vector<std::vector<std::uint8_t>>{loopValveBack});
  EXPECT_EQ(doc.m_pulseCount, 3);
  EXPECT_EQ(doc.m_pulseInterval, 2);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(doc.m_uaeProgram.empty());
}

// The loop opens on its last count and interval, a new step on the pulse
// step made last, a view on its step.
TEST_F(SixWayPulseSetDlgTest, EachModeOpensOnWhatItLastUsed) {
  // Each source holds a different pair of numbers, so the texts tell which one filled the edits.
  // For the view, row 1 holds code 402, which leads to the second record, {9, 6}.
  doc.m_pulseCount = 7;
  doc.m_pulseInterval = 3;
  doc.m_pulseEdit = {5, 1};
  doc.m_uaePulseSteps = {{2, 4}, {9, 6}};
  doc.m_uaeProgram = {401, 402};
  struct Case {
    Mode mode;
    int index;
    const char* count;
    const char* interval;
    bool okEnabled;
  };
  const Case cases[] = {{CSixWayPulseSetDlg::kStandaloneMode, -1, "7", "3", true},
                        {CSixWayPulseSetDlg::kAddMode, -1, "5", "1", true},
                        {CSixWayPulseSetDlg::kViewMode, 1, "9", "6", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    CSixWayPulseSetDlg& dlg = Open(c.mode, c.index);
    EXPECT_EQ(dlg.CountEdit()->text(), QString::fromUtf8(c.count));
    EXPECT_EQ(dlg.IntervalEdit()->text(), QString::fromUtf8(c.interval));
    EXPECT_EQ(dlg.OkButton()->isEnabled(), c.okEnabled);
  }
}

TEST_F(SixWayPulseSetDlgTest, ViewModeStoresNothingAndStartsNothing) {
  doc.m_uaePulseSteps = {{2, 4}};
  doc.m_uaeProgram = {401};
  CSixWayPulseSetDlg& dlg = Open(CSixWayPulseSetDlg::kViewMode, 0);
  // OK is disabled in view mode and a click on a disabled button does nothing, so the handler is
  // called directly to show that it refuses by itself.
  dlg.OnOK();
  EXPECT_EQ(doc.m_uaeProgram, std::vector<std::int32_t>{401});
  EXPECT_FALSE(LoopStarted());
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(SixWayPulseSetDlgTest, AnEditWithoutANumberIsRefusedAndTheDialogStays) {
  CSixWayPulseSetDlg& dlg = Open(CSixWayPulseSetDlg::kStandaloneMode);
  // The null string empties the interval edit. A missing number gets this notice, not the one for
  // a value outside the limits.
  Enter(dlg, QStringLiteral("3"), QString());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("请输入一个整数。"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(LoopStarted());
}

}  // namespace
