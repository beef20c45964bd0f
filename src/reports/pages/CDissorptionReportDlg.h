#pragma once
// The desorption report page "脉冲峰定量": quantifies a desorption peak
// against the calibration pulse (desorbed volume, and per gram of sample in
// ml/g and mmol/g), shows the report curve's signal, saves a report file or
// a PDF and reopens report files. Its results stay on the page; the
// document's results are left to the pulse chemisorption page.
//
// Main thread only.

#include <QString>
#include <cstdint>

#include "ReportCurve.h"
#include "ReportFiles.h"
#include "ReportPage.h"

class QLineEdit;
class QPushButton;
class ReportPlotFrame;

class CDissorptionReportDlg : public ReportPage {
  Q_OBJECT
 public:
  // Runs the page's whole initialisation: the active document's weight,
  // calibration and peak area, the results, the refresh timer and the curve.
  explicit CDissorptionReportDlg(const ReportContext& context, QWidget* parent = nullptr);

  // Controls <-> members. Taking the controls reads only what the user can
  // change (name, operator, temperature) and the weight text; the results
  // shown in read-only fields stay at full precision in their members.
  void UpdateData(bool save);
  // Applies the results whose steps ran; the others keep their values.
  void Compute();
  // The members as a report file holds them.
  DesorptionReportFile ReportFile() const;

  void OnTimer(int id) override;

  QLineEdit* SampleNameEdit() const { return m_sampleNameEdit; }
  QLineEdit* OperatorEdit() const { return m_operatorEdit; }
  QLineEdit* TemperatureEdit() const { return m_temperatureEdit; }
  QLineEdit* WeightEdit() const { return m_weightEdit; }
  QLineEdit* AmountMmolEdit() const { return m_amountMmolEdit; }
  QLineEdit* AmountMlEdit() const { return m_amountMlEdit; }
  QLineEdit* StdPeakAreaEdit() const { return m_stdPeakAreaEdit; }
  QLineEdit* StdPeakVolumeEdit() const { return m_stdPeakVolumeEdit; }
  QLineEdit* PeakAreaEdit() const { return m_peakAreaEdit; }
  QLineEdit* DesorbedVolumeEdit() const { return m_desorbedVolumeEdit; }
  ReportPlotFrame* PlotFrame() const { return m_plot; }
  QPushButton* OpenButton() const { return m_open; }
  QPushButton* SaveButton() const { return m_save; }

  QString m_sampleName;
  QString m_operatorName;
  std::int32_t m_temperature = 0;          // desorption, ℃
  QString m_weight = QStringLiteral("1");  // W, g
  float m_amountMmol = 0.0f;               // mmol/g
  float m_amountMl = 0.0f;                 // ml/g
  std::int32_t m_stdPeakArea = 0;          // A_p
  float m_stdPeakVolume = 0.0f;            // V_p, ml
  std::int32_t m_peakArea = 0;             // A_d
  float m_desorbedVolume = 0.0f;           // V_d, ml
  ReportCurve m_curve;                     // signal only

 public slots:
  void OnOpen();
  void OnSave();
  void OnWeightChanged();

 private:
  void CreateControls();
  void Initialise();
  void ApplyReportFile(const DesorptionReportFile& file);

  QLineEdit* m_sampleNameEdit = nullptr;
  QLineEdit* m_operatorEdit = nullptr;
  QLineEdit* m_temperatureEdit = nullptr;
  QLineEdit* m_weightEdit = nullptr;
  QLineEdit* m_amountMmolEdit = nullptr;
  QLineEdit* m_amountMlEdit = nullptr;
  QLineEdit* m_stdPeakAreaEdit = nullptr;
  QLineEdit* m_stdPeakVolumeEdit = nullptr;
  QLineEdit* m_peakAreaEdit = nullptr;
  QLineEdit* m_desorbedVolumeEdit = nullptr;
  ReportPlotFrame* m_plot = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_save = nullptr;
};
