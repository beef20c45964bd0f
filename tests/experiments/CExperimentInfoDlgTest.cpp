/*
 * Drives the experiment information dialog against a live and an opened document, with scripted
 * prompts and a fixed clock standing in for the user and the current time. Tests put stored values
 * into the documents first, open the dialog through the fixture, edit its controls and then press
 * OK or close it. What they check is the way data flows: from documents to controls on opening,
 * and back only when OK is accepted. A refusal or a cancelled close must leave both the window and
 * the stored values as they were.
 */
#include "CExperimentInfoDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "FixedClock.h"
#include "QStringPrinter.h"
#include "ScriptedPrompts.h"

namespace {

using Info = CExperimentInfoDlg;

// The dialogs are given the fixture's own documents, prompts and clock, so TearDown destroys them
// while those members still exist.
class ExperimentInfoDlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A QPointer turns null once its dialog is destroyed, and deleting null does nothing, so a
    // dialog that is already gone is not deleted twice.
    for (QPointer<Info>& d : dialogs) delete d.data();
  }

  // The live document is passed to both pages. On the live page it is also the document being
  // edited, so there it is given twice.
  Info& Open(Info::Page page) {
    CKIVDoc& doc = page == Info::kOpenedPage ? static_cast<CKIVDoc&>(opened) : live;
    auto* dlg = new Info(page, doc, live, prompts, clock);
    dlg->show();
    dialogs.emplace_back(dlg);
    return *dlg;
  }

  static QString Text(const Info& dlg, Info::TextField field) {
    return dlg.TextEdit(field)->text();
  }

  // Setting the index from code does not emit activated(), which Qt keeps for choices made by the
  // user, so the signal is sent by hand after the index is in place.
  static void Pick(Info& dlg, int index) {
    dlg.TypeBox()->setCurrentIndex(index);
    emit dlg.TypeBox()->activated(index);
  }

  ScriptedPrompts prompts;
  // Month, day, hour, minute and second are all single digits, so the expected text also proves
  // the zero padding: 9:05:02 has to appear as 09:05:02.
  FixedClock clock{{2026, 3, 7, 9, 5, 2}};
  CKIVDoc live;
  CKIVOpenDoc opened;
  std::vector<QPointer<Info>> dialogs;
};

TEST_F(ExperimentInfoDlgTest, LivePageShowsTheModelAndTheTimeAndStoresThemOnlyOnOk) {
  Info& dlg = Open(Info::kLivePage);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("实验信息 - 主页面"));
  EXPECT_EQ(Text(dlg, Info::kModel), QStringLiteral("KIV-7000(V2)"));
  EXPECT_EQ(Text(dlg, Info::kTime), QStringLiteral("2026-03-07 09:05:02"));
  EXPECT_EQ(Text(dlg, Info::kFileName), QStringLiteral("实验"));
  // The model and the time are only proposals while the dialog is open. Opening it must not write
  // them into the document.
  EXPECT_TRUE(live.m_infoModel.isEmpty());
  EXPECT_TRUE(live.m_infoTime.isEmpty());

  dlg.TextEdit(Info::kSample)->setText(QStringLiteral("Pt/Al2O3"));
  dlg.TextEdit(Info::kOperator)->setText(QStringLiteral("李工"));
  dlg.TextEdit(Info::kFileName)->setText(QStringLiteral("run7"));
  // A mass above zero has to be there before OK, or the press would be refused and nothing below
  // would be stored.
  dlg.WeightEdit()->setText(QStringLiteral("0.105"));
  dlg.OkButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(live.m_infoModel, QStringLiteral("KIV-7000(V2)"));
  EXPECT_EQ(live.m_infoTime, QStringLiteral("2026-03-07 09:05:02"));
  EXPECT_EQ(live.m_infoSample, QStringLiteral("Pt/Al2O3"));
  EXPECT_EQ(live.m_infoOperator, QStringLiteral("李工"));
  EXPECT_EQ(live.m_fileName, QStringLiteral("run7"));
  // 0.105 has no exact binary form, so the stored float is compared within rounding distance.
  EXPECT_FLOAT_EQ(live.m_sampleWeight, 0.105f);
}

TEST_F(ExperimentInfoDlgTest, LivePageKeepsStoredModelAndTime) {
  // Neither text is one the dialog would propose, so seeing them shows that stored values win.
  // "yesterday" would be refused as a time on OK, which this test never presses.
  live.m_infoModel = QStringLiteral("other");
  live.m_infoTime = QStringLiteral("yesterday");
  Info& dlg = Open(Info::kLivePage);
  EXPECT_EQ(Text(dlg, Info::kModel), QStringLiteral("other"));
  EXPECT_EQ(Text(dlg, Info::kTime), QStringLiteral("yesterday"));
}

// The opened document gets the information; the file name is the live
// document's all the same.
TEST_F(ExperimentInfoDlgTest, OpenedPageEditsTheOpenedDocumentAndTheLiveFileName) {
  opened.m_infoSample = QStringLiteral("CuO");
  opened.m_infoReviewer = QStringLiteral("王");
  opened.m_sampleWeight = 0.25f;
  // The two documents get different names so that the edit shows which one it was filled from.
  opened.m_fileName = QStringLiteral("opened name");
  live.m_fileName = QStringLiteral("live name");
  Info& dlg = Open(Info::kOpenedPage);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("实验信息 - 打开页面"));
  // The opened page proposes no model and no time for empty fields: today's time would be wrong
  // for a run recorded earlier.
  EXPECT_TRUE(Text(dlg, Info::kModel).isEmpty());
  EXPECT_TRUE(Text(dlg, Info::kTime).isEmpty());
  EXPECT_EQ(Text(dlg, Info::kSample), QStringLiteral("CuO"));
  EXPECT_EQ(Text(dlg, Info::kReviewer), QStringLiteral("王"));
  EXPECT_EQ(dlg.WeightEdit()->text(), QStringLiteral("0.25"));
  EXPECT_EQ(Text(dlg, Info::kFileName), QStringLiteral("live name"));

  dlg.TextEdit(Info::kUnit)->setText(QStringLiteral("研究所"));
  dlg.TextEdit(Info::kFileName)->setText(QStringLiteral("new name"));
  // OK goes through with the time left empty, because an empty text counts as an analysis time.
  dlg.OkButton()->click();
  EXPECT_EQ(opened.m_infoUnit, QStringLiteral("研究所"));
  EXPECT_EQ(opened.m_infoSample, QStringLiteral("CuO"));
  EXPECT_TRUE(opened.m_infoModel.isEmpty());
  // The checks run both ways: the opened document keeps its own name, and the live one receives
  // none of the information.
  EXPECT_EQ(opened.m_fileName, QStringLiteral("opened name"));
  EXPECT_EQ(live.m_fileName, QStringLiteral("new name"));
  EXPECT_TRUE(live.m_infoUnit.isEmpty());
}

TEST_F(ExperimentInfoDlgTest, TypeBoxShowsTheStoredTextWithNoItemPicked) {
  live.m_infoTypeText = QStringLiteral("TPD");
  // A stored position is set as well, to show that the box opens on the text and does not select
  // an item from the position.
  live.m_expType = 2;
  Info& dlg = Open(Info::kLivePage);
  QComboBox* box = dlg.TypeBox();
  EXPECT_TRUE(box->isEditable());
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(box->currentText(), QStringLiteral("TPD"));
  ASSERT_EQ(box->count(), 6);
  EXPECT_EQ(box->itemText(0), QStringLiteral("TPR"));
  EXPECT_EQ(box->itemText(5), QStringLiteral("脉冲"));

  dlg.WeightEdit()->setText(QStringLiteral("0.2"));
  dlg.OkButton()->click();
  // With no item picked the position is written as -1, so the 2 stored before is lost while the
  // text "TPD" survives.
  EXPECT_EQ(live.m_expType, -1);
  EXPECT_EQ(live.m_infoTypeText, QStringLiteral("TPD"));
}

TEST_F(ExperimentInfoDlgTest, APickedTypeStoresItsPositionAndATypedTextItsText) {
  // The mass goes into the document and not into an edit, so both dialogs opened below start with
  // a valid one.
  live.m_sampleWeight = 0.2f;
  Info& picked = Open(Info::kLivePage);
  Pick(picked, 4);
  picked.OkButton()->click();
  EXPECT_EQ(live.m_expType, 4);
  EXPECT_EQ(live.m_infoTypeText, QStringLiteral("NH3-TPD"));

  Info& typed = Open(Info::kLivePage);
  // The second dialog opens with index -1, and editing the text picks no item, so the position 4
  // stored by the first dialog has to give way to -1.
  typed.TypeBox()->setEditText(QStringLiteral("H2-TPR 二次"));
  typed.OkButton()->click();
  EXPECT_EQ(live.m_expType, -1);
  EXPECT_EQ(live.m_infoTypeText, QStringLiteral("H2-TPR 二次"));
}

TEST_F(ExperimentInfoDlgTest, ClosingAsksAndCancelKeepsTheTypedValues) {
  Info& dlg = Open(Info::kLivePage);
  dlg.TextEdit(Info::kSample)->setText(QStringLiteral("typed"));
  // The answer has to be in place before close(), since the question is asked and answered inside
  // that call.
  prompts.answers = {PromptAnswer::Cancel};
  dlg.close();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("提示"));
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("实验信息未保存，确定关闭窗口吗？"));
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Text(dlg, Info::kSample), QStringLiteral("typed"));

  prompts.answers = {PromptAnswer::Ok};
  dlg.reject();  // Escape
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(live.m_infoSample.isEmpty());
  EXPECT_TRUE(live.m_infoModel.isEmpty());
}

// The main window finishes every dialog when it closes; that must not ask.
TEST_F(ExperimentInfoDlgTest, FinishingFromOutsideAsksNothing) {
  Info& dlg = Open(Info::kLivePage);
  // done() ends the dialog directly, without the question that close() and reject() lead to.
  dlg.done(QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(prompts.shown.empty());
}

// The mass divides every result per gram, and the time is printed in the
// report: neither may be what no sample or calendar has.
TEST_F(ExperimentInfoDlgTest, AMassNotAboveZeroAndADateNoCalendarHasAreRefused) {
  // Each row has one bad value beside a good one, so the notice must name the right field. 2026 is
  // not a leap year, which makes 29 February the bad part of the fourth row.
  const struct {
    const char* weight;
    const char* time;
    const char* notice;
  } cases[] = {{"-1", "2026-03-07 09:05:02", "样品质量 无效！"},
               {"0", "2026-03-07 09:05:02", "样品质量 无效！"},
               {"0.2", "2026年13月45日", "分析时间 无效！"},
               {"0.2", "2026-02-29", "分析时间 无效！"},
               {"0.2", "2026-03-07 25:00", "分析时间 无效！"},
               {"0.2", "yesterday", "分析时间 无效！"}};
  for (const auto& c : cases) {
    // Refused dialogs stay open until TearDown, but the prompt record is shared, so it is emptied
    // for the count of one to hold in each round.
    prompts.shown.clear();
    Info& dlg = Open(Info::kLivePage);
    dlg.TextEdit(Info::kSample)->setText(QStringLiteral("typed"));
    dlg.WeightEdit()->setText(QString::fromUtf8(c.weight));
    dlg.TextEdit(Info::kTime)->setText(QString::fromUtf8(c.time));
    dlg.OkButton()->click();
    ASSERT_EQ(prompts.shown.size(), 1u) << c.time;
    EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.notice));
    EXPECT_TRUE(dlg.isVisible());
    // The sample was valid, yet it is not stored: one bad field holds back the whole form.
    EXPECT_TRUE(live.m_infoSample.isEmpty());
  }
}

TEST_F(ExperimentInfoDlgTest, RealDatesInTheUsualFormsAreAnalysisTimes) {
  // 2028 is a leap year, so its 29 February exists. The time of day may be missing or lack its
  // seconds, and month and day need no leading zero.
  for (const char* text : {"", "2026-03-07 09:05:02", "2026/3/7", "2026年3月7日", "2028-02-29",
                           "2026年3月7日 9:05", "2026.03.07 23:59:59"})
    EXPECT_TRUE(Info::IsAnalysisTime(QString::fromUtf8(text))) << text;
  // Month 0, a 31st of April, minute 60 and a text that does not begin with the year: each breaks
  // one rule.
  for (const char* text : {"2026-00-10", "2026-04-31", "2026-03-07 12:60", "07-03-2026"})
    EXPECT_FALSE(Info::IsAnalysisTime(QString::fromUtf8(text))) << text;
}

TEST_F(ExperimentInfoDlgTest, AWeightThatIsNotANumberIsRefusedAndNothingIsStored) {
  Info& dlg = Open(Info::kLivePage);
  dlg.TextEdit(Info::kSample)->setText(QStringLiteral("typed"));
  // This text cannot be read as a number, which has its own notice, unlike -1 or 0, which are
  // numbers outside the range.
  dlg.WeightEdit()->setText(QStringLiteral("0,1g"));
  dlg.OkButton()->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("请输入一个数字。"));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(live.m_infoSample.isEmpty());
}

}  // namespace
