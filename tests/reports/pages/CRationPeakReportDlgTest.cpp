/*
 * Drives the standard peak dialog from opening to OK. The dialog measures the active document's
 * cut when it is built, divides that area by the typed peak count, and on OK writes area and
 * volume to the document, calls the redraw callback and closes. The rig therefore cuts the
 * document before creating the dialog, and the tests change the document or the active pointer
 * afterwards to show which values were already taken. A refused OK leaves the document, the redraw
 * count and the window as they were.
 */
#include "CRationPeakReportDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "DialogUnits.h"
#include "PageRig.h"
#include "ReportPlotFrame.h"

namespace {

// A peak whose cut 0..8 holds nine samples in its area (27 mV·samples) and
// eight in its curve.
void CutTwentySevenMillivoltSamples(CKIVDoc& doc) {
  // Samples 0 to 8 add up to 27000, or 27 after division by 1000. The area includes the sample at
  // the cut end, the curve stops before it, and the tenth sample belongs to neither.
  doc.m_voltage = {1000, 2000, 3000, 4000, 5000, 4000, 3000, 3000, 2000, 1000};
  doc.m_temperature.assign(10, 25.0f);
  doc.m_cutStart = 0;
  doc.m_cutEnd = 8;
}

// Looks for pure red only, so a blended edge pixel does not count.
bool HasRed(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(255, 0, 0)) return true;
  return false;
}

// A window deleted on close goes through a posted DeferredDelete event. No event loop runs in
// these tests, so the event is delivered by hand; until then the QPointer would still be set.
void DeleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct StandardPeakRig : PageRig {
  StandardPeakRig() {
    // Must come before the dialog is created, since the area is measured in its constructor.
    CutTwentySevenMillivoltSamples(live);
    dialog = new CRationPeakReportDlg(context, [this] { ++redraws; });
    dialog->show();
  }
  // Runs before the members and the PageRig base are destroyed, so the dialog goes before the
  // context it was given. If it has already deleted itself the pointer is null and delete does
  // nothing.
  ~StandardPeakRig() { delete dialog.data(); }
  QPointer<CRationPeakReportDlg> dialog;
  int redraws = 0;
};

TEST(CRationPeakReportDlgTest, ShowsTheCutAndItsAreaPerPeak) {
  StandardPeakRig rig;
  CRationPeakReportDlg& dialog = *rig.dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("标准峰"));
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.PlotFrame()->geometry(), QRect(QPoint(DluX(7), DluY(7)), DluSize(441, 223)));
  EXPECT_EQ(dialog.Curve().Size(), 8);
  EXPECT_TRUE(HasRed(dialog.PlotFrame()->Bitmap()));
  EXPECT_EQ(dialog.AreaEdit()->text(), "27");
  EXPECT_FALSE(dialog.AreaEdit()->isEnabled());
  EXPECT_EQ(dialog.CountEdit()->text(), "1");

  // Typed counts: 2 or more divides the whole cut's area, anything else is
  // one peak; a count typed by mistake is undone by the right one.
  struct Step {
    const char* count;
    const char* area;
  };
  // The order matters: 1 after 3 must bring back 27, which works only if each count divides the
  // measured area and not the 9 on show. "2 peaks" counts as 2 by its leading number, and 27 / 2
  // is cut to 13.
  const Step steps[] = {{"3", "9"}, {"1", "27"}, {"", "27"},   {"2 peaks", "13"}, {"x5", "27"},
                        {"3", "9"}, {"0", "27"}, {"-2", "27"}, {"2", "13"},       {"1", "27"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.count);
    dialog.CountEdit()->setText(QString::fromUtf8(s.count));
    EXPECT_EQ(dialog.AreaEdit()->text(), QString::fromUtf8(s.area));
    // The typed text is not rewritten, even when it is taken as one peak.
    EXPECT_EQ(dialog.CountEdit()->text(), QString::fromUtf8(s.count));
  }
}

TEST(CRationPeakReportDlgTest, OkStoresAreaAndVolumeAndRedrawsTheView) {
  StandardPeakRig rig;
  rig.dialog->CountEdit()->setText("3");
  // Spaces around the number are accepted.
  rig.dialog->VolumeEdit()->setText(" 0.25 ");
  rig.dialog->OkButton()->click();
  EXPECT_EQ(rig.live.m_stdPeakArea, 9);
  EXPECT_EQ(rig.live.m_stdPeakVolume, 0.25f);
  EXPECT_EQ(rig.redraws, 1);
  EXPECT_TRUE(rig.prompts.shown.empty());
  DeleteClosedWindows();
  EXPECT_TRUE(rig.dialog.isNull());
}

TEST(CRationPeakReportDlgTest, VolumeThatIsNoNumberIsRefused) {
  StandardPeakRig rig;
  // "inf" is refused along with plain text and an empty field, so a volume has to be finite.
  for (const char* text : {"abc", "", "inf"}) {
    SCOPED_TRACE(text);
    rig.dialog->VolumeEdit()->setText(QString::fromUtf8(text));
    rig.dialog->OnOK();
    ASSERT_FALSE(rig.prompts.shown.empty());
    EXPECT_EQ(rig.prompts.shown.back().text, QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(rig.prompts.shown.back().title, NoticeTitle());
  }
  // -1 is the document's value before any standard peak has been stored.
  EXPECT_EQ(rig.live.m_stdPeakArea, -1);
  EXPECT_EQ(rig.redraws, 0);
  DeleteClosedWindows();
  ASSERT_FALSE(rig.dialog.isNull());
  EXPECT_TRUE(rig.dialog->isVisible());
}

TEST(CRationPeakReportDlgTest, NoRangeGivesAreaMinusOneAndAnEmptyPlot) {
  PageRig rig;
  CutTwentySevenMillivoltSamples(rig.live);
  rig.live.m_cutEnd = 0;
  // OK is not pressed in this test, so an empty redraw callback will do.
  CRationPeakReportDlg dialog(rig.context, {});
  dialog.show();
  EXPECT_EQ(dialog.AreaEdit()->text(), "-1");
  EXPECT_TRUE(dialog.Curve().Empty());
  EXPECT_FALSE(HasRed(dialog.PlotFrame()->Bitmap()));
  // Divided, the -1 becomes 0 (truncated toward zero).
  dialog.CountEdit()->setText("3");
  EXPECT_EQ(dialog.AreaEdit()->text(), "0");
}

// On the comparison page there is no document to measure or to store into.
TEST(CRationPeakReportDlgTest, WithoutActiveDocumentNothingIsStored) {
  StandardPeakRig rig;
  // Cleared only after the dialog has measured 27, as when the user switches pages while it is
  // open. OK then stores nothing and keeps the window, so the typed volume survives for the second
  // try.
  rig.active = nullptr;
  rig.dialog->VolumeEdit()->setText("1.5");
  rig.dialog->OnOK();
  EXPECT_EQ(rig.live.m_stdPeakArea, -1);
  EXPECT_EQ(rig.redraws, 0);
  DeleteClosedWindows();
  ASSERT_FALSE(rig.dialog.isNull());
  // Back on a run's page, OK stores the area measured when it opened.
  rig.active = &rig.live;
  // With the cut gone a new measurement would give -1, so a stored 27 proves that OK uses the area
  // from opening.
  rig.live.m_cutEnd = 0;
  rig.dialog->OnOK();
  EXPECT_EQ(rig.live.m_stdPeakArea, 27);
  EXPECT_EQ(rig.live.m_stdPeakVolume, 1.5f);

  // Opened with no document at all, the dialog shows the same -1 and empty curve as for a missing
  // range.
  PageRig none;
  none.active = nullptr;
  CRationPeakReportDlg dialog(none.context, {});
  EXPECT_EQ(dialog.AreaEdit()->text(), "-1");
  EXPECT_TRUE(dialog.Curve().Empty());
}

}  // namespace
