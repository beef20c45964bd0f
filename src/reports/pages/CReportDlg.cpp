#include "CReportDlg.h"

#include <QTabBar>

#include "CConcentrationReportDlg.h"
#include "CDissorptionReportDlg.h"
#include "CHeatReportDlg.h"
#include "CRationReportDlg.h"
#include "CSorptionReportDlg.h"
#include "DialogUnits.h"

namespace {
constexpr QSize kContainerDlu{473, 532};
constexpr QRect kTabControlDlu{7, 7, 459, 518};
constexpr int kTabRowHeight = 22;  // the page starts below the tab row
constexpr int kShrunkTabMargin = 60;

const char* const kTabCaptions[CReportDlg::kTabCount] = {
    QT_TRANSLATE_NOOP("CReportDlg", "金属分散度"), QT_TRANSLATE_NOOP("CReportDlg", "程序升温"),
    QT_TRANSLATE_NOOP("CReportDlg", "脉冲峰定量"), QT_TRANSLATE_NOOP("CReportDlg", "标物拟合定量"),
    QT_TRANSLATE_NOOP("CReportDlg", "浓度拟合定量")};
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
  for (const char* caption : kTabCaptions) m_tabBar->addTab(tr(caption));
  m_tabBar->setGeometry(0, 0, m_tabControl->width(), kTabRowHeight);

  // The order of creation is part of the behaviour (see above).
  m_sorption = new CSorptionReportDlg(context, m_tabControl);
  m_heat = new CHeatReportDlg(context, m_tabControl);
  m_desorption = new CDissorptionReportDlg(context, m_tabControl);
  m_fit = new CRationReportDlg(context, m_tabControl);
  m_concentration = new CConcentrationReportDlg(context, m_tabControl);
  m_pages = {m_sorption, m_heat, m_desorption, m_fit, m_concentration};

  connect(m_tabBar, &QTabBar::currentChanged, this, &CReportDlg::SelectTab);
  const int first = (initialTab >= 0 && initialTab < kTabCount) ? initialTab : kSorptionTab;
  m_tabBar->setCurrentIndex(first);
  SelectTab(first);
}

void CReportDlg::ShrinkToScreen(int screenClientHeight) {
  if (screenClientHeight >= height()) return;
  resize(width(), screenClientHeight);
  m_tabControl->resize(m_tabControl->width(), screenClientHeight - kShrunkTabMargin);
}

void CReportDlg::SelectTab(int tab) {
  if (tab < 0 || tab >= kTabCount) return;
  LayOutPages();
  for (int i = 0; i < kTabCount; ++i) m_pages[i]->setVisible(i == tab);
}

void CReportDlg::LayOutPages() {
  const QRect client = m_tabControl->rect();
  const QRect place(client.left() + 1, client.top() + kTabRowHeight, client.width() - 5,
                    client.height() - 27);
  for (QWidget* page : m_pages) page->setGeometry(place);
}
