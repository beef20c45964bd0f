#pragma once
// "报告": the report container. A tab control holds the five report pages,
// one for each report kind (ReportKinds.h), all created when the container
// is made, in a fixed order: the pulse chemisorption page stores the
// document's peak area before the temperature-programmed and desorption
// pages read it.
//
// Modeless; create it with new: it deletes itself when closed. Main thread
// only; what the context names outlives the container.

#include <QDialog>
#include <array>

#include "ReportContext.h"
#include "ReportKinds.h"

class CDissorptionReportDlg;
class CConcentrationReportDlg;
class CHeatReportDlg;
class CRationReportDlg;
class CSorptionReportDlg;
class QTabBar;

class CReportDlg : public QDialog {
  Q_OBJECT
 public:
  enum Tab : int {
    kSorptionTab = 0,
    kHeatTab = 1,
    kDesorptionTab = 2,
    kFitTab = 3,
    kConcentrationTab = 4,
    kTabCount = static_cast<int>(kReportKindCount)  // a tab for each report kind
  };

  CReportDlg(const ReportContext& context, int initialTab = kSorptionTab,
             QWidget* parent = nullptr);

  QTabBar* TabBar() const { return m_tabBar; }
  QWidget* TabControl() const { return m_tabControl; }
  QWidget* Page(int tab) const { return m_pages.at(tab); }
  // The tab of the kind's page.
  static int TabOf(ReportKind kind);
  CSorptionReportDlg* SorptionPage() const;
  CHeatReportDlg* HeatPage() const;
  CDissorptionReportDlg* DesorptionPage() const;
  CRationReportDlg* FitPage() const;
  CConcentrationReportDlg* ConcentrationPage() const;

  // Shows the page of the tab and hides the others.
  void SelectTab(int tab);

 private:
  void ShrinkToScreen(int screenClientHeight);
  void LayOutPages();

  QWidget* m_tabControl = nullptr;
  QTabBar* m_tabBar = nullptr;
  std::array<QWidget*, kTabCount> m_pages{};
};
