/*
 * Checks the container that holds the five report pages as tabs: their order, which page is
 * visible, how pages and window are sized, and that saving works from each kind's tab. Building
 * the container builds the pages on the active document, so a test prepares the document first.
 * The last test goes through the report kinds at compile time and joins three things that must
 * agree: the tab of a kind, the file its page saves and the decoder for that file.
 */
#include "CReportDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <set>
#include <type_traits>

#include "CConcentrationReportDlg.h"
#include "CDissorptionReportDlg.h"
#include "CHeatReportDlg.h"
#include "CRationReportDlg.h"
#include "CSorptionReportDlg.h"
#include "PageRig.h"
#include "ReportKinds.h"

namespace {
// Both ends of the cut belong to the peak: samples 10 to 20 are 11 samples, which at 100 mV each
// give the area 1100.
void CutPeak(CKIVDoc& doc) {
  doc.m_voltage.assign(40, 0);
  for (int i = 10; i <= 20; ++i) doc.m_voltage[i] = 100000;  // 100 mV
  doc.m_temperature.assign(40, 200.0f);
  doc.m_cutStart = 10;
  doc.m_cutEnd = 20;
}
}  // namespace

TEST(CReportDlgTest, FiveTabsInOrderWithTheFirstShown) {
  PageRig rig;
  CReportDlg container(rig.context);
  EXPECT_EQ(container.windowTitle(), QStringLiteral("报告"));
  const QStringList captions{"金属分散度", "程序升温", "脉冲峰定量", "标物拟合定量",
                             "浓度拟合定量"};
  ASSERT_EQ(container.TabBar()->count(), captions.size());
  for (int i = 0; i < captions.size(); ++i) EXPECT_EQ(container.TabBar()->tabText(i), captions[i]);
  EXPECT_EQ(container.Page(0), container.SorptionPage());
  EXPECT_EQ(container.Page(1), container.HeatPage());
  EXPECT_EQ(container.Page(2), container.DesorptionPage());
  EXPECT_EQ(container.Page(3), container.FitPage());
  EXPECT_EQ(container.Page(4), container.ConcentrationPage());
  EXPECT_FALSE(container.Page(0)->isHidden());
  for (int i = 1; i < CReportDlg::kTabCount; ++i) EXPECT_TRUE(container.Page(i)->isHidden()) << i;
}

TEST(CReportDlgTest, PulsePageStoresThePeakAreaBeforeTheOthersReadIt) {
  PageRig rig;
  CutPeak(rig.live);
  // Starts from a value no peak here gives, so the 1100 on the other pages shows that the area was
  // stored before they took it.
  rig.live.m_peakArea = -1;
  CReportDlg container(rig.context);
  EXPECT_EQ(rig.live.m_peakArea, 1100);  // 11 samples of 100 mV
  EXPECT_EQ(container.HeatPage()->m_peakArea, 1100);
  EXPECT_EQ(container.DesorptionPage()->m_peakArea, 1100);
}

TEST(CReportDlgTest, ChangingTabLaysTheChosenPageInsideTheTabControl) {
  PageRig rig;
  CReportDlg container(rig.context, CReportDlg::kDesorptionTab);
  EXPECT_EQ(container.TabBar()->currentIndex(), CReportDlg::kDesorptionTab);
  container.TabBar()->setCurrentIndex(CReportDlg::kHeatTab);
  const QRect client = container.TabControl()->rect();
  // The page leaves 1 pixel at the left, 22 at the top for the tabs, 4 at the right and 5 at the
  // bottom.
  EXPECT_EQ(container.Page(1)->geometry(), QRect(1, 22, client.width() - 5, client.height() - 27));
  EXPECT_FALSE(container.Page(1)->isHidden());
  EXPECT_TRUE(container.Page(2)->isHidden());
}

TEST(CReportDlgTest, ShortScreenShrinksTheContainerAndItsTabControl) {
  PageRig tall;
  CReportDlg full(tall.context);
  EXPECT_EQ(full.size(), QSize(710, 865));  // 473 x 532 dialog units
  PageRig rig(700);
  CReportDlg container(rig.context);
  EXPECT_EQ(container.size(), QSize(710, 700));
  // The tab control ends up 60 pixels lower than the container's 700; the width does not depend on
  // the screen height.
  EXPECT_EQ(container.TabControl()->height(), 640);
  EXPECT_EQ(container.TabControl()->width(), full.TabControl()->width());
}

// Each report kind has its tab, and the page there saves the kind's file:
// a name with the kind's extension gets a file that the kind reads whole.
TEST(CReportDlgTest, EveryReportKindHasATabWhosePageSavesItsFile) {
  PageRig rig;
  CutPeak(rig.live);
  QTemporaryDir folder;
  rig.live.m_dataFolder = folder.path();
  CReportDlg container(rig.context);
  std::set<int> tabs;
  ForEachReportKind([&]<ReportKind K>() {
    using Info = ReportKindInfo<K>;
    SCOPED_TRACE(Info::kToolName);
    const int tab = CReportDlg::TabOf(K);
    ASSERT_TRUE(tab >= 0 && tab < CReportDlg::kTabCount);
    // Insertion fails on a repeated number, so two kinds cannot share a tab.
    EXPECT_TRUE(tabs.insert(tab).second);
    QPushButton* save = nullptr;
    for (QPushButton* button : container.Page(tab)->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("保存")) save = button;
    ASSERT_NE(save, nullptr);
    const QString path =
        QDir(folder.path()).filePath(QStringLiteral("saved.") + QLatin1String(Info::kExtension));
    rig.prompts.files = {path};
    // A click on a disabled button does nothing, and a page without data of its own may have its
    // save button disabled.
    save->setEnabled(true);
    save->click();
    // The record of prompts is not emptied between kinds, so a message from one kind also fails
    // those after it.
    EXPECT_TRUE(rig.prompts.shown.empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ReportFileOf<K> read;
    // Some decoders return bool and others a FileDamage. The branch depends on K, so the
    // comparison that does not fit the type is never compiled.
    if constexpr (std::is_same_v<decltype(Info::Decode(QByteArrayView(), read)), bool>)
      EXPECT_TRUE(Info::Decode(file.readAll(), read));
    else
      EXPECT_EQ(Info::Decode(file.readAll(), read), FileDamage::None);
  });
}
