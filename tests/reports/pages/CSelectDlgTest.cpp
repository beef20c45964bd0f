/*
 * Tests the small dialog that asks what to do with a cut: open the standard peak dialog, open the
 * report container or export the measurement as text. SelectRig makes the opened document active
 * and counts calls of the two callbacks, one for the container and one for redrawing. The dialogs
 * are children of a stand-alone window and delete themselves once closed, which takes effect when
 * DeleteClosedWindows delivers the pending deletions. Until then the QPointer to a closed dialog
 * is still set.
 */
#include "CSelectDlg.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QValidator>

#include "CRationPeakReportDlg.h"
#include "FileBytes.h"
#include "PageRig.h"
#include "TextExports.h"

namespace {

void DeleteClosedWindows() {
  // The tests run no event loop, so a deletion asked for with deleteLater would stay queued.
  // Naming the event type delivers it here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The opened page is shown: its document is cut, the live one holds the
// data folder.
struct SelectRig : PageRig {
  SelectRig() {
    live.m_dataFolder = folder.path();
    // With the cut 1 to 7 the samples 2000 to 8000 count and the first one, 1000, stays out.
    opened.m_voltage = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    opened.m_temperature.assign(8, 30.0f);
    opened.m_cutStart = 1;
    opened.m_cutEnd = 7;
    active = &opened;
    dialog = new CSelectDlg(
        context, opened, [this] { ++containers; }, [this] { ++redraws; }, &window);
    dialog->show();
  }
  void Choose(CSelectDlg::Choice choice) { dialog->ChoiceButton(choice)->setChecked(true); }
  QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir folder;
  CKIVDoc opened;
  // Declared after the document, so the window and the dialogs it owns are destroyed before the
  // document they work on.
  QWidget window;  // the main window
  // Does not own the dialog; it turns null when the dialog is deleted, which is how the tests see
  // that it is gone.
  QPointer<CSelectDlg> dialog;
  int containers = 0;
  int redraws = 0;
};

TEST(CSelectDlgTest, OffersTheStandardPeakFirstAndNoComparisonYet) {
  SelectRig rig;
  EXPECT_EQ(rig.dialog->windowTitle(), QStringLiteral("选择"));
  EXPECT_FALSE(rig.dialog->isModal());
  EXPECT_TRUE(rig.dialog->ChoiceButton(CSelectDlg::kStandardPeak)->isChecked());
  EXPECT_EQ(rig.dialog->ChoiceButton(CSelectDlg::kExport)->text(),
            QStringLiteral("导出，取点间隔："));
  EXPECT_FALSE(rig.dialog->ChoiceButton(CSelectDlg::kCompare)->isEnabled());
  EXPECT_EQ(rig.dialog->IntervalEdit()->text(), "0");
}

// The standard peak dialog outlives the selection dialog and reads the cut
// of the page shown; its OK redraws through the callback given here.
TEST(CSelectDlgTest, StandardPeakOpensItsDialogBesideTheMainWindow) {
  SelectRig rig;
  // No choice is made first: the standard peak is already checked when the dialog opens.
  rig.dialog->OkButton()->click();
  DeleteClosedWindows();
  EXPECT_TRUE(rig.dialog.isNull());
  auto* peak = rig.window.findChild<CRationPeakReportDlg*>();
  ASSERT_NE(peak, nullptr);
  EXPECT_TRUE(peak->isVisible());
  EXPECT_EQ(peak->AreaEdit()->text(), "35");  // 2 + 3 + ... + 8 mV
  // The curve leaves out the sample at the end of the cut, 7 - 1 = 6, while the area above counts
  // all seven.
  EXPECT_EQ(peak->Curve().Size(), 6);
  peak->VolumeEdit()->setText("0.5");
  peak->OnOK();
  // Area and volume go together into the opened document, and the redraw follows once.
  EXPECT_EQ(rig.opened.m_stdPeakVolume, 0.5f);
  EXPECT_EQ(rig.opened.m_stdPeakArea, 35);
  EXPECT_EQ(rig.redraws, 1);
  EXPECT_EQ(rig.containers, 0);
}

TEST(CSelectDlgTest, SamplePeakOpensTheContainer) {
  SelectRig rig;
  rig.Choose(CSelectDlg::kSamplePeak);
  rig.dialog->OnOK();
  EXPECT_EQ(rig.containers, 1);
  DeleteClosedWindows();
  EXPECT_TRUE(rig.dialog.isNull());
  EXPECT_EQ(rig.window.findChild<CRationPeakReportDlg*>(), nullptr);
}

TEST(CSelectDlgTest, ExportWritesTheMeasurementTextAtTheInterval) {
  SelectRig rig;
  const QString path = rig.folder.filePath("run.txt");
  rig.prompts.files.push_back(path);
  rig.Choose(CSelectDlg::kExport);
  // An interval of 2 skips two samples between rows, so the step is 3: from 1 to 4 to 7.
  rig.dialog->IntervalEdit()->setText("2");
  rig.dialog->OnOK();

  EXPECT_EQ(rig.opened.m_pointInterval, 2);
  EXPECT_EQ(rig.prompts.lastFolder, rig.folder.path());
  EXPECT_EQ(rig.prompts.lastProposedName, "text1");
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("文本文件(*.txt)|*.txt||"));
  QBuffer expected;
  expected.open(QIODevice::WriteOnly);
  ASSERT_TRUE(WriteMeasurementText(rig.opened, expected));
  // Compares with the writer's own output for the same document. This needs the interval already
  // stored there, and says nothing about the rows themselves, which are spelled out next.
  EXPECT_EQ(FileBytes(path), expected.data());
  // Samples 1, 4 and 7 of the cut 1..7.
  const QString rows = QStringLiteral(
      "\r\n0.2\t\t2000\t        30.0\r\n0.8\t\t5000\t        30.0\r\n1.4\t\t8000\t        "
      "30.0\r\n");
  // The text is UTF-16, two bytes for each code unit. The times are the sample index times 0.2:
  // samples 1, 4 and 7 give 0.2, 0.8 and 1.4.
  EXPECT_TRUE(FileBytes(path).endsWith(
      QByteArray(reinterpret_cast<const char*>(rows.utf16()), rows.size() * 2)));
  EXPECT_TRUE(rig.prompts.shown.empty());
  DeleteClosedWindows();
  EXPECT_TRUE(rig.dialog.isNull());
}

TEST(CSelectDlgTest, CancelledExportWritesNothing) {
  SelectRig rig;
  rig.Choose(CSelectDlg::kExport);
  rig.dialog->IntervalEdit()->setText("3");
  rig.dialog->OnOK();  // no file chosen
  // The interval is stored before the file is asked for, so it stays changed even when the export
  // is cancelled, and the dialog closes as well.
  EXPECT_EQ(rig.opened.m_pointInterval, 3);
  EXPECT_TRUE(rig.Files().isEmpty());
  EXPECT_TRUE(rig.prompts.shown.empty());
  DeleteClosedWindows();
  EXPECT_TRUE(rig.dialog.isNull());
}

TEST(CSelectDlgTest, ExportThatCannotBeWrittenSaysSo) {
  SelectRig rig;
  rig.prompts.files.push_back(rig.folder.filePath("missing/run.txt"));
  rig.Choose(CSelectDlg::kExport);
  rig.dialog->OnOK();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("保存失败！文件夹不存在"));
  // This message offers OK alone, unlike the report pages, whose failure message for their own
  // files also has Cancel.
  EXPECT_EQ(rig.prompts.shown[0].buttons, PromptButtons::Ok);
  EXPECT_TRUE(rig.Files().isEmpty());
}

// An empty interval is no number: the dialog says so and stays, asking for
// no file.
TEST(CSelectDlgTest, ExportWithoutIntervalIsRefused) {
  SelectRig rig;
  // Set after the dialog was built, so the document's 7 differs from the 0 in the field and any
  // write to it would show.
  rig.opened.m_pointInterval = 7;
  rig.Choose(CSelectDlg::kExport);
  rig.dialog->IntervalEdit()->setText("");
  rig.prompts.files.push_back(rig.folder.filePath("run.txt"));
  rig.dialog->OnOK();
  ASSERT_EQ(rig.prompts.shown.size(), 1u);
  EXPECT_EQ(rig.prompts.shown[0].text, QStringLiteral("请输入一个整数。"));
  // The queued name was not taken, so the refusal comes before the file prompt.
  EXPECT_EQ(rig.prompts.files.size(), 1u);
  EXPECT_EQ(rig.opened.m_pointInterval, 7);
  DeleteClosedWindows();
  ASSERT_FALSE(rig.dialog.isNull());
  EXPECT_TRUE(rig.dialog->isVisible());
  // Typing is limited to digits: no sign can make the interval negative.
  QString typed = QStringLiteral("-4");
  int cursor = 0;
  // Invalid, not Intermediate, means that a line edit refuses the keystroke at once.
  EXPECT_EQ(rig.dialog->IntervalEdit()->validator()->validate(typed, cursor), QValidator::Invalid);
}

}  // namespace
