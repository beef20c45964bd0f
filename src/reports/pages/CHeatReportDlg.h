#pragma once
// The temperature-programmed report page ("程序升温"): the report curve with
// its temperature, Tm marks placed by clicking and listed in a list box, the
// standard peak area, the peak area and the amount per gram that the page
// computes from them with the calibration volume and the sample weight;
// saved as a report file or a PDF, and reopened from report files.
//
// Main thread only. The members are the page's data; the controls show them
// through UpdateData.

#include <QCoreApplication>
#include <QPoint>
#include <cstdint>

#include "ReportCurve.h"
#include "ReportFiles.h"
#include "ReportPage.h"
#include "TmMarks.h"

class QLabel;
class QLineEdit;
class QListWidget;
class ReportPlotFrame;

inline const QString kHeatReportName = QStringLiteral("hReport1");
inline QString HeatSaveFilter() {
  return QCoreApplication::translate("CHeatReportDlg",
                                     "报告文件(*.rept)|*.rept|PDF(*.pdf)|*.pdf||");
}

class CHeatReportDlg : public ReportPage {
  Q_OBJECT
 public:
  explicit CHeatReportDlg(const ReportContext& context, QWidget* parent = nullptr);

  void UpdateData(bool save);
  void OnTimer(int id) override;
  // The report as a report file holds it.
  HeatReportFile ToReportFile() const;

  ReportPlotFrame* PlotFrame() const { return m_plot; }
  QListWidget* TmList() const { return m_tmList; }
  QLabel* AmountCaption() const { return m_amountLabel; }
  QLineEdit* StdPeakAreaEdit() const { return m_stdPeakAreaEdit; }
  QLineEdit* PeakAreaEdit() const { return m_peakAreaEdit; }
  QLineEdit* AmountEdit() const { return m_amountEdit; }
  QLabel* AmountMlCaption() const { return m_amountMlLabel; }
  QLineEdit* AmountMlEdit() const { return m_amountMlEdit; }
  QLineEdit* StdPeakVolumeEdit() const { return m_stdPeakVolumeEdit; }
  QLineEdit* WeightEdit() const { return m_weightEdit; }
  QPushButton* OpenButton() const { return m_open; }
  QPushButton* SaveButton() const { return m_save; }
  QPushButton* DeleteButton() const { return m_delete; }
  QPushButton* ClearButton() const { return m_clear; }

  ReportCurve m_curve;
  TmMarks m_marks;
  std::int32_t m_expType = -1;     // the active document's, as the page opened
  std::int32_t m_stdPeakArea = 0;  // A_p
  std::int32_t m_peakArea = 0;     // A
  float m_stdPeakVolume = 0.0f;    // V_p, ml
  QString m_weight;                // W, g
  float m_amount = 0.0f;           // mmol/g, the number the report file keeps
  double m_xScale = 0.0;           // plot pixels per sample, set by every redraw

 public slots:
  void OnOpen();
  void OnSave();
  void OnDelete();
  void OnClear();
  void OnPlotClicked(QPoint at);
  // A typed area: the amount follows.
  void OnAreaChanged();
  // Rebuilds the plot and, from the marks, the Tm list box.
  void Redraw();

 private:
  void CreateControls();
  void TakeReportFile(HeatReportFile file);
  void Compute();

  ReportPlotFrame* m_plot = nullptr;
  QListWidget* m_tmList = nullptr;
  QLabel* m_amountLabel = nullptr;
  QLineEdit* m_stdPeakAreaEdit = nullptr;
  QLineEdit* m_peakAreaEdit = nullptr;
  QLineEdit* m_amountEdit = nullptr;
  QLabel* m_amountMlLabel = nullptr;
  QLineEdit* m_amountMlEdit = nullptr;
  QLineEdit* m_stdPeakVolumeEdit = nullptr;
  QLineEdit* m_weightEdit = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_clear = nullptr;
};
