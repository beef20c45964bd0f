/*
 * Drives the heating step dialog through its widgets and checks what reaches the document: the
 * heating records, the program's step codes and the shared edit fields such as m_uaeSegCount and
 * m_uaeTemp. Segments go from the nested heating dialog into those edit fields, and only OK turns
 * them into a record and a code. Opening the dialog changes the edit fields too, clearing the
 * count in add mode and loading the step in view mode. A test therefore sets up the program before
 * Open, but puts unusual edit values in after it.
 */
#include "CUAEHeatDlg.h"
#include "StepSeams.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "CHeatDlg.h"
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
#include "UaeProgramEdit.h"
#include "WireRecorder.h"

namespace {

// A heating step of one segment at the temperature, with the condition and
// the furnace position.
HeatStepRecord Step(std::int32_t temp, std::int32_t nextStep = kNextAfterHeatStart,
                    std::int32_t furnace = kFurnacePosition1) {
  HeatStepRecord step;
  step.segmentCount = 1;
  step.temperature[0] = temp;
  // Rate 10 and hold 30 are also what the tests type as {temp, 10, 30}, so a stored step compares
  // equal to Step(temp).
  step.rate[0] = 10;
  step.hold[0] = 30;
  step.nextStep = nextStep;
  step.furnacePosition = furnace;
  return step;
}

class UAEHeatDlgTest : public ::testing::Test, protected StepSeams {
 protected:
  void TearDown() override {
    // A dialog that has already deleted itself leaves a null QPointer, and deleting null does
    // nothing, so none is deleted twice. The rest go while the context and the counter they refer
    // to still exist.
    for (QPointer<CUAEHeatDlg>& d : dialogs) delete d.data();
  }

  CUAEHeatDlg& Open(CUAEHeatDlg::Mode mode, int index = -1) {
    auto* dlg = new CUAEHeatDlg(mode, index, context);
    // The callback captures the fixture, so the dialog must not outlive it; TearDown sees to that.
    dlg->stepAdded = [this] { ++stepsAdded; };
    dlg->show();
    dialogs.emplace_back(dlg);
    return *dlg;
  }

  // The heating program of the step, entered as the user does: through the
  // heating dialog that "程序升温" opens, closed with its "确定".
  static void EnterProgram(CUAEHeatDlg& dlg, const std::vector<std::array<int, 3>>& segments) {
    dlg.HeatButton()->click();
    CHeatDlg* heat = dlg.HeatDialog();
    // A fatal assertion leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_NE(heat, nullptr);
    for (const auto& [temp, rate, hold] : segments) {
      heat->TempEdit()->setText(QString::number(temp));
      heat->RateEdit()->setText(QString::number(rate));
      heat->HoldEdit()->setText(QString::number(hold));
      heat->AddButton()->click();
    }
    heat->StartButton()->click();
  }

  int stepsAdded = 0;
  std::vector<QPointer<CUAEHeatDlg>> dialogs;
};

TEST_F(UAEHeatDlgTest, OkStoresTheEditedProgramWithItsConditionAndFurnace) {
  doc.m_uaeSegCount = 3;  // left over from an earlier step
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kAddMode);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("程序升温"));
  // The 3 left from the earlier step is gone: add mode starts with no segments.
  EXPECT_EQ(doc.m_uaeSegCount, 0);
  EXPECT_EQ(dlg.NextStepList()->currentText(), QStringLiteral("升温启动后"));
  EXPECT_EQ(dlg.FurnaceList()->currentText(), QStringLiteral("1号"));

  EnterProgram(dlg, {{300, 10, 30}, {500, 5, 60}});
  // The segments are in the edit fields as soon as the heating dialog is closed, before this
  // dialog's OK makes a record of them.
  EXPECT_EQ(doc.m_uaeSegCount, 2);
  // The lists are read by position: row 2 is stored as kNextAfterHeatEnd, and row 1 of the
  // furnaces as kFurnacePosition2.
  dlg.NextStepList()->setCurrentIndex(2);
  dlg.FurnaceList()->setCurrentIndex(1);
  dlg.OkButton()->click();

  HeatStepRecord expected = Step(300, kNextAfterHeatEnd, kFurnacePosition2);
  expected.segmentCount = 2;
  expected.temperature[1] = 500;
  expected.rate[1] = 5;
  expected.hold[1] = 60;
  EXPECT_EQ(doc.m_uaeHeatSteps, std::vector<HeatStepRecord>{expected});
  // The code of a heating step is 100 plus its number among the heating steps, so the first one is
  // 101.
  EXPECT_EQ(doc.m_uaeProgram, std::vector<std::int32_t>{101});
  // Storing empties the edit fields' count again, so the next step does not inherit these two
  // segments.
  EXPECT_EQ(doc.m_uaeSegCount, 0);
  EXPECT_EQ(stepsAdded, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(wire.events.empty());
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(UAEHeatDlgTest, HeatingButtonBringsBackTheOpenHeatingDialog) {
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kAddMode);
  dlg.HeatButton()->click();
  CHeatDlg* first = dlg.HeatDialog();
  ASSERT_NE(first, nullptr);
  dlg.HeatButton()->click();
  EXPECT_EQ(dlg.HeatDialog(), first);
  // The same pointer alone would not reveal a second dialog created and left behind as a child.
  EXPECT_EQ(dlg.findChildren<CHeatDlg*>().size(), 1);
}

// The user is told why nothing was added and can still enter the program.
TEST_F(UAEHeatDlgTest, OkWithoutASegmentSaysWhyAndStaysOpen) {
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kAddMode);
  dlg.OkButton()->click();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("请先在“程序升温”中添加升温段！"));
  EXPECT_TRUE(doc.m_uaeProgram.empty());
  EXPECT_TRUE(doc.m_uaeHeatSteps.empty());
  EXPECT_EQ(stepsAdded, 0);
}

// The heating edit fields can hold what the heating dialog never accepts
// (put there from elsewhere): the step is not made of them.
TEST_F(UAEHeatDlgTest, ASegmentOutsideTheLimitsIsNotAdded) {
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kAddMode);
  // Set after Open, which would put the count back to 0 and lead to the message about missing
  // segments instead.
  doc.m_uaeSegCount = 1;
  doc.m_uaeTemp[0] = 5000;
  doc.m_uaeRate[0] = 10;
  dlg.OkButton()->click();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("第1段 温度 5000 ℃ 超出范围 0～1200 ℃"));
  EXPECT_TRUE(doc.m_uaeHeatSteps.empty());
}

// Codes 101, 102 and a new heating step at position 1: the new step takes
// code 102 and record index 1, the old second step becomes 103.
TEST_F(UAEHeatDlgTest, InsertingAtPositionOneOfTwoHeatingStepsRenumbersTheLaterOne) {
  doc.m_uaeProgram = {101, 102};
  doc.m_uaeHeatSteps = {Step(100), Step(200)};
  doc.m_uaeInsert = 1;
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kAddMode, 1);
  EnterProgram(dlg, {{150, 10, 30}});
  dlg.OkButton()->click();
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{101, 102, 103}));
  // Records stay in the order of their codes: 101, 102 and 103 belong to indexes 0, 1 and 2, so
  // Step(200) moves up together with its code.
  EXPECT_EQ(doc.m_uaeHeatSteps, (std::vector<HeatStepRecord>{Step(100), Step(150), Step(200)}));
}

TEST_F(UAEHeatDlgTest, AHundredthHeatingStepIsRefusedAndNothingIsAdded) {
  doc.m_uaeHeatSteps.assign(kUaeMaxStepsPerType, Step(100));
  // Codes run from 101 to 199, which uses up the 99 steps allowed for the type.
  for (int k = 1; k <= kUaeMaxStepsPerType; ++k) doc.m_uaeProgram.push_back(100 + k);
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kAddMode);
  // The segment itself is within the limits, so the full type is the only reason left to refuse
  // the step.
  EnterProgram(dlg, {{150, 10, 30}});
  dlg.OkButton()->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, UaeTypeFullText());
  EXPECT_EQ(doc.m_uaeHeatSteps.size(), static_cast<std::size_t>(kUaeMaxStepsPerType));
  EXPECT_EQ(doc.m_uaeProgram.back(), 199);
  EXPECT_EQ(stepsAdded, 0);
}

TEST_F(UAEHeatDlgTest, ViewModeShowsTheStepInTheHeatingFieldsAndListsAndStoresNothing) {
  HeatStepRecord shown = Step(400, kNextAfterPeakTemp, kFurnacePosition2);
  shown.segmentCount = 2;
  shown.temperature[1] = 600;
  // The viewed step is the second one, so a dialog that loaded the first record would show 100 and
  // fail.
  doc.m_uaeHeatSteps = {Step(100), shown};
  doc.m_uaeProgram = {101, 102};
  CUAEHeatDlg& dlg = Open(CUAEHeatDlg::kViewMode, 1);
  EXPECT_EQ(doc.m_uaeSegCount, 2);
  EXPECT_EQ(doc.m_uaeTemp[0], 400);
  EXPECT_EQ(doc.m_uaeTemp[1], 600);
  EXPECT_EQ(dlg.NextStepList()->currentText(), QStringLiteral("到达最高温后"));
  EXPECT_EQ(dlg.FurnaceList()->currentText(), QStringLiteral("2号"));
  EXPECT_FALSE(dlg.OkButton()->isEnabled());

  dlg.HeatButton()->click();
  ASSERT_NE(dlg.HeatDialog(), nullptr);
  EXPECT_EQ(dlg.HeatDialog()->SegmentList()->count(), 3);  // header and two segments

  // A click on the disabled button would do nothing, so the handler is called directly: it must
  // store nothing in view mode by itself.
  dlg.OnOK();
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(doc.m_uaeHeatSteps.size(), 2u);
  EXPECT_EQ(stepsAdded, 0);
}

}  // namespace
