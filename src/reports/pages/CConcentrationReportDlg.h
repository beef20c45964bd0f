#pragma once
// The concentration report page "浓度拟合定量": the active document's
// concentration curve over the selected range in the unit the chart shows,
// the amount of gas under it above the range's lowest value and that amount
// per gram of sample; saves a data file (.conc) or a single-page PDF and
// reopens data files. A curve in mg/m3 takes the molar mass the value dialog
// set, held by the live document, as the charts and exports use it; curves
// in % and ppm need none. Without a calibration line the page says so
// instead of showing a curve of zeros.
//
// Main thread only.

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ConcFile.h"
#include "ReportPage.h"

class CKIVDoc;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportPlotFrame;

inline QString ConcFileFilter() {
  return QCoreApplication::translate("CConcentrationReportDlg", "数据文件(*.conc)|*.conc||");
}
inline QString ConcSaveFilter() {
  return QCoreApplication::translate("CConcentrationReportDlg",
                                     "数据文件(*.conc)|*.conc|PDF文件(*.pdf)|*.pdf||");
}

class CConcentrationReportDlg : public ReportPage {
  Q_OBJECT
 public:
  // Runs the page's whole initialisation: the active document's weight, its
  // concentration curve (derived when needed), the area and amount, the
  // refresh timer and the plot.
  explicit CConcentrationReportDlg(const ReportContext& context, QWidget* parent = nullptr);

  // Controls <-> members. Taking the controls reads what the user can change
  // and the weight text; the area and amount shown read-only stay in their
  // members at full precision.
  void UpdateData(bool save);
  // q from the area, gas flow and weight; kept when one of them is not
  // above 0.
  void ComputeAmount();
  // The members as a data file holds them.
  ConcFile ReportFile() const;

  void OnTimer(int id) override;

  QLineEdit* SampleNameEdit() const { return m_sampleNameEdit; }
  QLineEdit* OperatorEdit() const { return m_operatorEdit; }
  QLineEdit* WeightEdit() const { return m_weightEdit; }
  QLineEdit* YearEdit() const { return m_yearEdit; }
  QLineEdit* MonthEdit() const { return m_monthEdit; }
  QLineEdit* DayEdit() const { return m_dayEdit; }
  QLineEdit* AreaEdit() const { return m_areaEdit; }
  QLineEdit* FlowEdit() const { return m_flowEdit; }
  QLineEdit* AmountEdit() const { return m_amountEdit; }
  QLabel* UnitLabel() const { return m_unitLabelText; }
  ReportPlotFrame* PlotFrame() const { return m_plot; }
  QPushButton* OpenButton() const { return m_open; }
  QPushButton* SaveButton() const { return m_save; }

  QString m_sampleName;
  QString m_operatorName;
  QString m_weight = QStringLiteral("1");  // W, g
  std::int32_t m_year = 0;
  std::int32_t m_month = 0;
  std::int32_t m_day = 0;
  std::int32_t m_area = 0;               // A
  QString m_flow = QStringLiteral("0");  // Q, ml/min
  float m_amount = 0.0f;                 // q, mmol/g
  QString m_unitLabel;
  std::vector<float> m_curve;  // display units

 public slots:
  void OnOpen();
  void OnSave();
  // A change of the weight or gas flow text.
  void OnAmountInputChanged();

 private:
  void CreateControls();
  void CreateDateField();
  void Initialise();
  // The selected range of a document: its curve, area and amount.
  void ShowRange(CKIVDoc& doc);
  // The molar mass the area weighs the curve with: only for mg/m3.
  std::optional<float> AreaMolarMass() const;
  void ApplyReportFile(const ConcFile& file);

  QLineEdit* m_sampleNameEdit = nullptr;
  QLineEdit* m_operatorEdit = nullptr;
  QLineEdit* m_weightEdit = nullptr;
  QLineEdit* m_yearEdit = nullptr;
  QLineEdit* m_monthEdit = nullptr;
  QLineEdit* m_dayEdit = nullptr;
  QLineEdit* m_areaEdit = nullptr;
  QLineEdit* m_flowEdit = nullptr;
  QLineEdit* m_amountEdit = nullptr;
  QLabel* m_unitLabelText = nullptr;
  ReportPlotFrame* m_plot = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_save = nullptr;
};
