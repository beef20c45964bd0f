/*
 * Tests the baseline-zeroing step dialog through its widgets, against a real document and scripted
 * message boxes. Each test opens the dialog in make or view mode, enters values where needed,
 * presses OK, and then compares the document's program codes and zeroing records. The two lists
 * must agree: a code is 300 plus the step's place among the zeroings, so 302 stands for the second
 * record in m_uaeZeroSteps.
 */
#include "CAZDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "CKIVDoc.h"
#include "IntegerEdits.h"
#include "QStringPrinter.h"
#include "ScriptedPrompts.h"
#include "UaeProgramEdit.h"

namespace {

class AZDlgTest : public ::testing::Test {
 protected:
  // A QPointer turns null once its dialog is destroyed, so the delete is harmless whether or not
  // the dialog still exists. The dialogs go before the document and prompts they were given, which
  // are fixture members and outlive this call.
  void TearDown() override {
    for (QPointer<CAZDlg>& d : dialogs) delete d.data();
  }

  CAZDlg& Open(CAZDlg::Mode mode, int index = -1) {
    auto* dlg = new CAZDlg(mode, index, doc, prompts);
    dlg->stepAdded = [this] { ++stepsAdded; };
    dlg->show();
    dialogs.emplace_back(dlg);
    return *dlg;
  }

  // Both fields are filled whichever criterion is chosen, so a test can see what happens to the
  // value that is not checked. The radio button is clicked rather than set, as a user would do it.
  static void Enter(CAZDlg& dlg, std::int32_t criterion, const QString& count,
                    const QString& band) {
    (criterion == kZeroByBand ? dlg.BandRadio() : dlg.CountRadio())->click();
    dlg.CountEdit()->setText(count);
    dlg.BandEdit()->setText(band);
  }

  ScriptedPrompts prompts;
  CKIVDoc doc;
  int stepsAdded = 0;
  std::vector<QPointer<CAZDlg>> dialogs;
};

// The captions name the dialog's own minimums (at least 3 zeroings, a band
// of at least 6 µV).
TEST_F(AZDlgTest, CaptionsNameTheLeastCountAndBand) {
  CAZDlg& dlg = Open(CAZDlg::kMakeMode);
  EXPECT_EQ(dlg.CountRadio()->text(), QStringLiteral("调零次数(>2)："));
  EXPECT_EQ(dlg.BandRadio()->text(), QStringLiteral("电压变动范围(>5)：±"));
}

// Only the value of the chosen criterion is checked; the other is stored as
// typed.
TEST_F(AZDlgTest, OkStoresAValidStepAndRefusesTheChosenCriterionOutsideItsLimits) {
  struct Case {
    std::int32_t criterion;
    const char* count;
    const char* band;
    const char* refusal;  // nullptr: stored
  };
  // The rows sit on either side of the limits: a band of 6 is stored and 5 refused, a count of 3
  // is stored and 2 refused. The row with count 3 and band 0 shows that a band below its minimum
  // does no harm while the count is chosen.
  const Case cases[] = {
      {kZeroByBand, "0", "6", nullptr},
      {kZeroByBand, "100", "5", "电压变动范围不能小于6uv！"},
      {kZeroByCount, "2", "50", "调零次数不能少于3次！"},
      {kZeroByCount, "3", "0", nullptr},
      {kZeroByCount, "", "10", "请输入一个整数。"},
      // Too many to mean anything: 9999999 zeroings would take 57 years.
      {kZeroByCount, "9999999", "0", "调零次数 无效！"},
      {kZeroByCount, "100", "0", nullptr},
      {kZeroByBand, "0", "10001", "电压变动范围 无效！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.criterion << " " << c.count << " " << c.band);
    // The rows share one fixture, so the program, the boxes shown and the counter are reset;
    // otherwise a stored row would make the next one see code 302 instead of 301.
    ClearUaeProgram(doc);
    prompts.shown.clear();
    stepsAdded = 0;
    CAZDlg& dlg = Open(CAZDlg::kMakeMode);
    Enter(dlg, c.criterion, QString::fromUtf8(c.count), QString::fromUtf8(c.band));
    dlg.OkButton()->click();
    if (c.refusal) {
      // This one must be an ASSERT, as the lines below read the first box shown.
      ASSERT_EQ(prompts.shown.size(), 1u);
      EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
      EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.refusal));
      EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_TRUE(doc.m_uaeProgram.empty());
      EXPECT_EQ(stepsAdded, 0);
    } else {
      // The record takes the band before the count, the reverse of the order in the table.
      const ZeroStepRecord stored{c.criterion, QString::fromUtf8(c.band).toInt(),
                                  QString::fromUtf8(c.count).toInt()};
      EXPECT_TRUE(prompts.shown.empty());
      EXPECT_FALSE(dlg.isVisible());
      EXPECT_EQ(doc.m_uaeProgram, std::vector<std::int32_t>{301});
      EXPECT_EQ(doc.m_uaeZeroSteps, std::vector<ZeroStepRecord>{stored});
      EXPECT_EQ(doc.m_zeroEdit, stored);
      EXPECT_EQ(stepsAdded, 1);
    }
  }
}

// The new step goes in at position 1, between 301 and 101. It is the second zeroing in program
// order, so it becomes 302 and the old 302 becomes 303; its record likewise goes between the two
// old ones. The heating code 101 keeps its number.
TEST_F(AZDlgTest, InsertModePutsTheStepAtTheSelectionAndMovesLaterZeroingsUp) {
  const ZeroStepRecord first{kZeroByCount, 0, 3};
  const ZeroStepRecord second{kZeroByCount, 0, 4};
  doc.m_uaeProgram = {301, 101, 302};
  doc.m_uaeZeroSteps = {first, second};
  // Gives code 101 a heating record to refer to.
  doc.m_uaeHeatSteps.resize(1);
  doc.m_uaeInsert = 1;
  CAZDlg& dlg = Open(CAZDlg::kMakeMode, 1);
  Enter(dlg, kZeroByBand, QStringLiteral("0"), QStringLiteral("10"));
  dlg.OkButton()->click();
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{301, 302, 101, 303}));
  EXPECT_EQ(doc.m_uaeZeroSteps, (std::vector<ZeroStepRecord>{first, {kZeroByBand, 10, 0}, second}));
}

// The program is filled with codes 301 to 399. One more zeroing would need 400, which no longer
// lies in the range of the zeroing codes.
TEST_F(AZDlgTest, AHundredthZeroingIsRefusedAndNothingIsAdded) {
  doc.m_uaeZeroSteps.resize(kUaeMaxStepsPerType);
  for (int k = 1; k <= kUaeMaxStepsPerType; ++k) doc.m_uaeProgram.push_back(300 + k);
  CAZDlg& dlg = Open(CAZDlg::kMakeMode);
  Enter(dlg, kZeroByCount, QStringLiteral("5"), QStringLiteral("0"));
  dlg.OkButton()->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, UaeTypeFullText());
  EXPECT_EQ(doc.m_uaeProgram.size(), static_cast<std::size_t>(kUaeMaxStepsPerType));
  EXPECT_EQ(doc.m_uaeProgram.back(), 399);
  EXPECT_EQ(stepsAdded, 0);
}

TEST_F(AZDlgTest, ViewModeShowsTheStoredStepAndStoresNothing) {
  doc.m_uaeZeroSteps = {{kZeroByCount, 0, 5}, {kZeroByBand, 8, 0}};
  doc.m_uaeProgram = {301, 302};
  // The index is a position in the program: position 1 holds 302, hence the second record, with
  // the band of 8.
  CAZDlg& dlg = Open(CAZDlg::kViewMode, 1);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("基线调零"));
  EXPECT_TRUE(dlg.BandRadio()->isChecked());
  EXPECT_FALSE(dlg.CountRadio()->isChecked());
  EXPECT_EQ(dlg.BandEdit()->text(), QStringLiteral("8"));
  EXPECT_EQ(dlg.CountEdit()->text(), QStringLiteral("0"));
  EXPECT_FALSE(dlg.OkButton()->isEnabled());
  // OnOK is called directly because a disabled button ignores clicks; the handler itself must also
  // refuse to store or close in view mode.
  dlg.OnOK();
  EXPECT_EQ(doc.m_uaeProgram, (std::vector<std::int32_t>{301, 302}));
  EXPECT_EQ(doc.m_uaeZeroSteps.size(), 2u);
  EXPECT_TRUE(dlg.isVisible());
}

// The opening zeros are below both minimums, so the user has to enter a value before OK can store
// a step.
TEST_F(AZDlgTest, MakeModeOpensOnTheCountCriterionWithZeros) {
  CAZDlg& dlg = Open(CAZDlg::kMakeMode);
  EXPECT_TRUE(dlg.CountRadio()->isChecked());
  EXPECT_EQ(dlg.CountEdit()->text(), QStringLiteral("0"));
  EXPECT_EQ(dlg.BandEdit()->text(), QStringLiteral("0"));
  EXPECT_TRUE(dlg.OkButton()->isEnabled());
}

}  // namespace
