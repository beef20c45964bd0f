// "报告": the reports open on what was cut, or the cut range goes to the
// selection dialog first.
#include <QApplication>
#include <QTabBar>

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>
#include "CCompareView.h"
#include "CKIVView.h"
#include "CRationReportDlg.h"
#include "CReportDlg.h"
#include "CSelectDlg.h"
#include "CStyleDlg.h"
#include "CTemLineHandleDlg.h"
#include "CommandIds.h"
#include "FrameFixture.h"
#include "ReportSettings.h"

namespace {
class ReportCommand : public FrameFixture {
 protected:
  // Gives a flat curve, enough where only the sample count matters; a test that needs to recognise
  // samples overwrites the temperatures.
  void Fill(CKIVDoc& doc, int samples) {
    doc.m_voltage.assign(samples, 2000);
    doc.m_temperature.assign(samples, 100.0f);
  }
  // Searches the frame's whole object tree, so a dialog counts as long as it exists, visible or
  // not.
  int SelectDialogs() const { return static_cast<int>(frame->findChildren<CSelectDlg*>().size()); }
};
}  // namespace

TEST_F(ReportCommand, WithoutACutTheContainerOpensOnItsFirstTab) {
  Fill(liveDoc, 50);
  frame->OnCommand(cmd::kReport);
  ASSERT_NE(frame->ReportDialog(), nullptr);
  EXPECT_EQ(frame->ReportDialog()->TabBar()->currentIndex(), CReportDlg::kSorptionTab);
  EXPECT_EQ(SelectDialogs(), 0);
}

TEST_F(ReportCommand, AnInvalidCutEndsWithTheRangeNotice) {
  Fill(liveDoc, 50);
  liveDoc.m_peakMode = 1;
  // Equal ends hold no samples, which makes the range invalid although index 10 lies inside the 50
  // samples.
  liveDoc.m_cutStart = liveDoc.m_cutEnd = 10;
  frame->OnCommand(cmd::kReport);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("所选区域无效！"));
  EXPECT_EQ(frame->ReportDialog(), nullptr);
  EXPECT_EQ(SelectDialogs(), 0);
}

TEST_F(ReportCommand, AValidCutOpensTheSelectionDialogWithTheRangeOrdered) {
  Fill(liveDoc, 50);
  liveDoc.m_peakMode = 1;
  liveDoc.m_cutStart = 30;
  liveDoc.m_cutEnd = 10;
  frame->OnCommand(cmd::kReport);
  EXPECT_EQ(SelectDialogs(), 1);
  // The ends are swapped in the document itself, from 30 and 10 to 10 and 30, so whatever reads
  // the cut later finds start below end.
  EXPECT_EQ(liveDoc.m_cutStart, 10);
  EXPECT_EQ(liveDoc.m_cutEnd, 30);
  EXPECT_EQ(frame->ReportDialog(), nullptr);
}

TEST_F(ReportCommand, OpenedPageShowingAConcentrationGoesStraightToTheContainer) {
  frame->ShowOpenedPage();
  // Handles the events pending from the page switch before the command acts on the active page.
  QApplication::processEvents();
  Fill(openDoc, 50);
  openDoc.m_peakMode = 1;
  openDoc.m_cutStart = 5;
  openDoc.m_cutEnd = 20;
  openDoc.m_concUnit = kUnitPpm;
  frame->OnCommand(cmd::kReport);
  EXPECT_NE(frame->ReportDialog(), nullptr);
  EXPECT_EQ(SelectDialogs(), 0);
  // The cut 5 to 20 and the peak mode stay as they were, so the unit alone turns the command from
  // the container to the selection dialog.
  openDoc.m_concUnit = kUnitVoltage;
  frame->OnCommand(cmd::kReport);
  EXPECT_EQ(SelectDialogs(), 1);
}

TEST_F(ReportCommand, PdfTextsCarryTheHotlineOfTheSettingsOrTheDefaults) {
  // Only the hotline is written, so the e-mail line below shows the fallback for a missing key.
  settings->setValue("Report/Hotline", "010-1234");
  const ReportTexts texts = ReportTextsFrom(*settings);
  EXPECT_EQ(texts.hotline, QStringLiteral("技术热线：010-1234"));
  EXPECT_EQ(texts.email, QStringLiteral("企业邮箱：support@ostrel.example"));
}

TEST_F(ReportCommand, FitPageCutHidesTheReportsAndTheCutValueComesBack) {
  Fill(liveDoc, 50);
  frame->show();
  frame->OnCommand(cmd::kReport);
  CReportDlg* reports = frame->ReportDialog();
  ASSERT_NE(reports, nullptr);
  // Asking for an X cut hides the container to free the chart, and sets both the peak mode and
  // m_cutToFit on the live document.
  reports->FitPage()->OnCutX();
  EXPECT_FALSE(reports->isVisible());
  EXPECT_EQ(liveDoc.m_peakMode, 1);
  EXPECT_EQ(liveDoc.m_cutToFit, 1);

  // Calls the chart's callback directly in place of a cut made with the mouse. The value ends up
  // as text in the X field, and the pending flag is cleared so that a later cut does not overwrite
  // it.
  frame->LiveChart()->onCutToFit(42);
  EXPECT_TRUE(reports->isVisible());
  EXPECT_EQ(reports->FitPage()->XEdit()->text(), QStringLiteral("42"));
  EXPECT_FALSE(reports->FitPage()->m_pendingX);

  // Leaving cut mode without a cut brings the reports back with nothing pending.
  reports->FitPage()->OnCutY();
  EXPECT_FALSE(reports->isVisible());
  frame->LiveChart()->onCutToFitCancelled();
  EXPECT_TRUE(reports->isVisible());
  EXPECT_FALSE(reports->FitPage()->m_pendingY);
}

// One container: a second "报告" brings back the open one (hidden while its
// fit page waits for a cut), and the cut goes to that page; a new sample peak
// replaces it by one on the new cut.
TEST_F(ReportCommand, ReportRaisesTheOneOpenContainerAndTheCutGoesToIt) {
  Fill(liveDoc, 50);
  frame->show();
  frame->OnCommand(cmd::kReport);
  CReportDlg* reports = frame->ReportDialog();
  ASSERT_NE(reports, nullptr);
  reports->FitPage()->OnCutX();
  ASSERT_FALSE(reports->isVisible());
  // OnCutX switched this on; left at 1, it would make the command look at the cut range instead of
  // bringing the container back.
  liveDoc.m_peakMode = 0;  // the user leaves the cut for the moment
  frame->OnCommand(cmd::kReport);
  EXPECT_EQ(frame->ReportDialog(), reports);
  EXPECT_TRUE(reports->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(frame->findChildren<CReportDlg*>().size(), 1);
  // The X request made before the container was hidden is still pending after it was raised again,
  // so 42 reaches the same field.
  frame->LiveChart()->onCutToFit(42);
  EXPECT_EQ(reports->FitPage()->XEdit()->text(), QStringLiteral("42"));

  liveDoc.m_peakMode = 1;
  liveDoc.m_cutStart = 10;
  liveDoc.m_cutEnd = 30;
  frame->OnCommand(cmd::kReport);
  auto selects = frame->findChildren<CSelectDlg*>();
  ASSERT_EQ(selects.size(), 1);
  selects[0]->ChoiceButton(CSelectDlg::kSamplePeak)->setChecked(true);
  selects[0]->OnOK();
  // Objects given to deleteLater go only when their DeferredDelete event is delivered, and no
  // event loop runs here to do that. Without this line a replaced container could still be a child
  // of the frame and the count below would be 2.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(frame->ReportDialog(), nullptr);
  EXPECT_EQ(frame->findChildren<CReportDlg*>().size(), 1);
}

TEST_F(ReportCommand, TemperatureLineOpensOnTheOpenedPageOnly) {
  // The frame starts on the live page, where this command opens nothing.
  frame->OnCommand(cmd::kTempLine);
  EXPECT_TRUE(frame->findChildren<CTemLineHandleDlg*>().isEmpty());
  frame->ShowOpenedPage();
  QApplication::processEvents();
  frame->OnCommand(cmd::kTempLine);
  EXPECT_EQ(frame->findChildren<CTemLineHandleDlg*>().size(), 1);
}

// The comparison page: there from start-up, behind the live page; a cut range
// joins it through the selection dialog, and its Save writes the spreadsheet.
TEST_F(ReportCommand, CutRangeJoinsTheComparisonPage) {
  Fill(liveDoc, 50);
  // One degree per sample makes the index readable from the value: sample 10 has 110.0.
  for (int i = 0; i < 50; ++i) liveDoc.m_temperature[i] = 100.0f + i;
  frame->show();
  ASSERT_NE(frame->CompareChart(), nullptr);
  EXPECT_EQ(frame->ActivePageIndex(), 0);
  liveDoc.m_peakMode = 1;
  liveDoc.m_cutStart = 10;
  liveDoc.m_cutEnd = 30;
  frame->OnCommand(cmd::kReport);
  auto selects = frame->findChildren<CSelectDlg*>();
  ASSERT_EQ(selects.size(), 1);
  // setChecked also works on a disabled button, so the test has to check separately that a user
  // could choose this.
  ASSERT_TRUE(selects[0]->ChoiceButton(CSelectDlg::kCompare)->isEnabled());
  selects[0]->ChoiceButton(CSelectDlg::kCompare)->setChecked(true);
  selects[0]->OnOK();
  ASSERT_EQ(compareDoc.CurveCount(), 1);
  // The end is exclusive: 10 to 30 gives samples 10 to 29, which are 20, and the first has 110.0.
  EXPECT_EQ(compareDoc.m_curveVolt[0].size(), 20u);
  EXPECT_FLOAT_EQ(compareDoc.m_curveTemp[0][0], 110.0f);
  EXPECT_EQ(frame->findChildren<CStyleDlg*>().size(), 1);

  // The chart shows the curve under its style as soon as the dialog closes.
  CCompareView& chart = *frame->CompareChart();
  // A deep copy keeps the old pixels whatever is drawn into the buffer afterwards.
  const QImage before = chart.BackBuffer().copy();
  CStyleDlg& style = *frame->findChildren<CStyleDlg*>()[0];
  style.NameEdit()->setText(QStringLiteral("样品A"));
  style.SetColor(QColor(0, 160, 0));
  style.OnOK();
  ASSERT_FALSE(chart.BackBuffer().isNull());
  EXPECT_NE(chart.BackBuffer(), before);
  // A changed buffer could still be half updated, so the chart is drawn again from scratch and
  // must match it pixel for pixel. QImage also compares the format, hence RGB32 here.
  QImage fresh(chart.BackBuffer().size(), QImage::Format_RGB32);
  chart.DrawChartOn(fresh);
  EXPECT_EQ(chart.BackBuffer(), fresh);
}

TEST_F(ReportCommand, ComparisonSaveWritesTheSpreadsheetUnderItsOwnExtension) {
  compareDoc.AddCurve({1, 2, 3}, {20.0f, 21.0f, 22.0f});
  frame->show();
  frame->PageArea()->setActiveSubWindow(
      qobject_cast<QMdiSubWindow*>(frame->CompareChart()->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(frame->ActivePageIndex(), 2);
  const QString chosen = dir.filePath("compare.xls");
  prompts.files.push_back(chosen);
  // The point interval dialog is modal: it is closed as soon as it shows.
  QTimer::singleShot(0, frame.get(), [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  frame->OnCommand(cmd::kSaveData);
  EXPECT_EQ(prompts.lastProposedName, "compare");
  // The written name is the chosen one plus "x": compare.xls becomes compare.xlsx, and no file
  // appears under the name chosen.
  EXPECT_TRUE(QFile::exists(chosen + "x"));
  EXPECT_FALSE(QFile::exists(chosen));
}

// The save dialog asked about the ".xls" it was given, not about the ".xlsx"
// that is written: that one is asked about before it is replaced.
TEST_F(ReportCommand, AnXlsChoiceAsksBeforeReplacingAnExistingXlsx) {
  compareDoc.AddCurve({1, 2, 3}, {20.0f, 21.0f, 22.0f});
  frame->show();
  frame->PageArea()->setActiveSubWindow(
      qobject_cast<QMdiSubWindow*>(frame->CompareChart()->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(frame->ActivePageIndex(), 2);
  const QString written = dir.filePath("compare.xlsx");
  struct Case {
    const char* chosen;
    PromptAnswer answer;
    bool asked, replaced;
  };
  // With compare.xls the question comes up, and No keeps the old file while Yes replaces it. With
  // compare.xlsx the save dialog was already asked about that very file, so no second question
  // comes and the prepared No goes unused.
  for (const Case& c : {Case{"compare.xls", PromptAnswer::No, true, false},
                        Case{"compare.xls", PromptAnswer::Yes, true, true},
                        Case{"compare.xlsx", PromptAnswer::No, false, true}}) {
    SCOPED_TRACE(c.chosen);
    // Written anew in each round, because the Yes round leaves a real spreadsheet behind.
    QFile old(written);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    prompts.shown.clear();
    prompts.answers = {c.answer};
    prompts.files = {dir.filePath(c.chosen)};
    // Only a save that goes ahead reaches the modal interval dialog; after a No there is nothing
    // to close.
    if (c.replaced) {
      QTimer::singleShot(0, frame.get(), [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      });
    }
    frame->OnCommand(cmd::kSaveData);
    ASSERT_EQ(prompts.shown.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(prompts.shown[0].text, written + QStringLiteral(" 已存在。\n要替换它吗？"));
      EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
    }
    QFile now(written);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive and begins with "PK", which the placeholder "old" does not,
    // so the first bytes tell whether it was replaced.
    EXPECT_EQ(now.readAll().startsWith("PK"), c.replaced);
    EXPECT_FALSE(QFile::exists(dir.filePath("compare.xls")));
  }
}
