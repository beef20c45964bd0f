/*
 * Puts a tab bar above five pages that share one place and shows one of them at a time by
 * visibility. The kKindPages table drives the captions, the creation order and TabOf, and
 * compile-time checks tie it to the Tab enum. The constructor fits the dialog to the screen, makes
 * the pages and then selects a tab; SelectTab places the pages again before it switches.
 */
#include "CReportDlg.h"

#include <QTabBar>
#include <array>

#include "CConcentrationReportDlg.h"
#include "CDissorptionReportDlg.h"
#include "CHeatReportDlg.h"
#include "CRationReportDlg.h"
#include "CSorptionReportDlg.h"
#include "DialogUnits.h"
#include "ReportKinds.h"

namespace {
constexpr QSize kContainerDlu{473, 532};
constexpr QRect kTabControlDlu{7, 7, 459, 518};
constexpr int kTabRowHeight = 22;  // the page starts below the tab row
constexpr int kShrunkTabMargin = 60;

// The page of each report kind, in the order of the tabs, which is also the
// order the pages are made in (see CReportDlg.h).
struct KindPage {
  ReportKind kind;
  // Only marked for translation in the table; the constructor passes it through tr at run time.
  const char* caption;
  ReportPage* (*make)(const ReportContext& context, QWidget* parent);
};

template <class Page>
ReportPage* MakePage(const ReportContext& context, QWidget* parent) {
  return new Page(context, parent);
}

constexpr std::array kKindPages = {
    KindPage{ReportKind::Pulse, QT_TRANSLATE_NOOP("CReportDlg", "金属分散度"),
             MakePage<CSorptionReportDlg>},
    KindPage{ReportKind::Heat, QT_TRANSLATE_NOOP("CReportDlg", "程序升温"),
             MakePage<CHeatReportDlg>},
    KindPage{ReportKind::Desorption, QT_TRANSLATE_NOOP("CReportDlg", "脉冲峰定量"),
             MakePage<CDissorptionReportDlg>},
    // The fit page saves and opens the calibration line.
    KindPage{ReportKind::Equation, QT_TRANSLATE_NOOP("CReportDlg", "标物拟合定量"),
             MakePage<CRationReportDlg>},
    KindPage{ReportKind::Concentration, QT_TRANSLATE_NOOP("CReportDlg", "浓度拟合定量"),
             MakePage<CConcentrationReportDlg>},
};
static_assert(CoversEveryReportKind(kKindPages));
static_assert(kKindPages.size() == CReportDlg::kTabCount);
// Checks the kinds, not the make functions: a wrong page type beside the right kind would still
// compile and break the casts in the page getters.
static_assert(kKindPages[CReportDlg::kSorptionTab].kind == ReportKind::Pulse &&
              kKindPages[CReportDlg::kHeatTab].kind == ReportKind::Heat &&
              kKindPages[CReportDlg::kDesorptionTab].kind == ReportKind::Desorption &&
              kKindPages[CReportDlg::kFitTab].kind == ReportKind::Equation &&
              kKindPages[CReportDlg::kConcentrationTab].kind == ReportKind::Concentration);
}  // namespace

CReportDlg::CReportDlg(const ReportContext& context, int initialTab, QWidget* parent)
    : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("报告"));
  setModal(false);
  resize(DluSize(kContainerDlu.width(), kContainerDlu.height()));
  m_tabControl = new QWidget(this);
  m_tabControl->setGeometry(DluRect(kTabControlDlu.x(), kTabControlDlu.y(), kTabControlDlu.width(),
                                    kTabControlDlu.height()));
  ShrinkToScreen(context.screenClientHeight);

  m_tabBar = new QTabBar(m_tabControl);
  for (const KindPage& page : kKindPages) m_tabBar->addTab(tr(page.caption));
  m_tabBar->setGeometry(0, 0, m_tabControl->width(), kTabRowHeight);

  // The order of creation is part of the behaviour (see above).
  for (std::size_t tab = 0; tab < kKindPages.size(); ++tab)
    m_pages[tab] = kKindPages[tab].make(context, m_tabControl);

  // Connected after the pages exist: adding the first tab already emits currentChanged, and
  // SelectTab would then reach null pages.
  connect(m_tabBar, &QTabBar::currentChanged, this, &CReportDlg::SelectTab);
  const int first = (initialTab >= 0 && initialTab < kTabCount) ? initialTab : kSorptionTab;
  // setCurrentIndex emits nothing when the tab is already current, as tab 0 is here, so SelectTab
  // is also called directly.
  m_tabBar->setCurrentIndex(first);
  SelectTab(first);
}

int CReportDlg::TabOf(ReportKind kind) {
  for (std::size_t tab = 0; tab < kKindPages.size(); ++tab)
    if (kKindPages[tab].kind == kind) return static_cast<int>(tab);
  return -1;  // every kind has its tab (checked above)
}

CSorptionReportDlg* CReportDlg::SorptionPage() const {
  return static_cast<CSorptionReportDlg*>(m_pages[kSorptionTab]);
}
CHeatReportDlg* CReportDlg::HeatPage() const {
  return static_cast<CHeatReportDlg*>(m_pages[kHeatTab]);
}
CDissorptionReportDlg* CReportDlg::DesorptionPage() const {
  return static_cast<CDissorptionReportDlg*>(m_pages[kDesorptionTab]);
}
CRationReportDlg* CReportDlg::FitPage() const {
  return static_cast<CRationReportDlg*>(m_pages[kFitTab]);
}
CConcentrationReportDlg* CReportDlg::ConcentrationPage() const {
  return static_cast<CConcentrationReportDlg*>(m_pages[kConcentrationTab]);
}

// Changes heights only. With 700 pixels available and a taller dialog, the dialog becomes 700 high
// and the tab control 640.
void CReportDlg::ShrinkToScreen(int screenClientHeight) {
  if (screenClientHeight >= height()) return;
  resize(width(), screenClientHeight);
  m_tabControl->resize(m_tabControl->width(), screenClientHeight - kShrunkTabMargin);
}

void CReportDlg::SelectTab(int tab) {
  // currentChanged sends -1 when no tab is current; such an index leaves the pages as they are.
  if (tab < 0 || tab >= kTabCount) return;
  LayOutPages();
  for (int i = 0; i < kTabCount; ++i) m_pages[i]->setVisible(i == tab);
}

void CReportDlg::LayOutPages() {
  const QRect client = m_tabControl->rect();
  // For a 400 x 300 tab control the page is 395 x 273 at (1, 22), leaving 4 pixels free at the
  // right and 5 at the bottom.
  const QRect place(client.left() + 1, client.top() + kTabRowHeight, client.width() - 5,
                    client.height() - 27);
  for (QWidget* page : m_pages) page->setGeometry(place);
}
