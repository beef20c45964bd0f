#pragma once
// "金属分散度": the pulse chemisorption report page. From the calibration
// pulse, the number of pulses and the residual peak cut on the chart it
// computes the adsorbed volume and amount and, for a supported metal, the
// dispersion, active surface area and particle size; it publishes the amount
// (m_resultAmount) and the dispersion (m_dispersion) to the active document,
// shows the residual peak, and saves and reopens report files and PDFs.
//
// The constructor runs the whole initialisation, including storing the
// residual area into the document's m_peakArea, which the pages created after
// it read. Main thread only.

#include <QString>
#include <cstdint>

#include "PulseReport.h"
#include "ReportCurve.h"
#include "ReportFiles.h"
#include "ReportPage.h"

class QComboBox;
class QLineEdit;
class ReportPlotFrame;

class CSorptionReportDlg : public ReportPage {
  Q_OBJECT
 public:
  explicit CSorptionReportDlg(const ReportContext& context, QWidget* parent = nullptr);

  // The fields, as the page's members hold them.
  QString m_sampleName;
  QString m_operator;
  std::int32_t m_temperature = 0;                   // titration, ℃
  QString m_weight;                                 // W, g
  QString m_density;                                // rho, g/ml
  float m_particleSize = 0.0f;                      // d, angstrom
  float m_amountMl = 0.0f;                          // q, ml/g
  float m_amountMmol = 0.0f;                        // q, mmol/g
  std::int32_t m_stdPeakArea = 0;                   // A_p
  float m_stdPeakVolume = 0.0f;                     // V_p, ml
  QString m_pulseCount = kDefaultPulseCount;        // N
  std::int32_t m_residualArea = 0;                  // A_r
  float m_residualVolume = 0.0f;                    // V_r, ml
  float m_adsorbedVolume = 0.0f;                    // V_a, ml
  QString m_atomicMass;                             // M, g/mol
  QString m_crossSection;                           // sigma, nm2
  QString m_massFraction = kDefaultMassFraction;    // f
  QString m_stoichiometry = kDefaultStoichiometry;  // F
  float m_dispersion = 0.0f;                        // D, a ratio
  float m_surfaceArea = 0.0f;                       // S, m2/g
  ReportCurve m_curve;                              // voltage only

  // Controls and members: save = true takes what the user can type into the
  // members; false shows every member.
  void UpdateData(bool save);
  // Computes the results from the members and publishes them.
  void ComputeResults();

  // The report file of the members, and the members from a report file.
  PulseReportFile ToReportFile() const;
  void FromReportFile(const PulseReportFile& report);

  void OnTimer(int id) override;

  QLineEdit* SampleNameEdit() const { return m_sampleNameEdit; }
  QLineEdit* OperatorEdit() const { return m_operatorEdit; }
  QLineEdit* TemperatureEdit() const { return m_temperatureEdit; }
  QLineEdit* WeightEdit() const { return m_weightEdit; }
  QLineEdit* DensityEdit() const { return m_densityEdit; }
  QLineEdit* ParticleSizeEdit() const { return m_particleSizeEdit; }
  QLineEdit* AmountMlEdit() const { return m_amountMlEdit; }
  QLineEdit* AmountMmolEdit() const { return m_amountMmolEdit; }
  QLineEdit* StdPeakAreaEdit() const { return m_stdPeakAreaEdit; }
  QLineEdit* StdPeakVolumeEdit() const { return m_stdPeakVolumeEdit; }
  QLineEdit* PulseCountEdit() const { return m_pulseCountEdit; }
  QLineEdit* ResidualAreaEdit() const { return m_residualAreaEdit; }
  QLineEdit* ResidualVolumeEdit() const { return m_residualVolumeEdit; }
  QLineEdit* AdsorbedVolumeEdit() const { return m_adsorbedVolumeEdit; }
  QLineEdit* AtomicMassEdit() const { return m_atomicMassEdit; }
  QLineEdit* CrossSectionEdit() const { return m_crossSectionEdit; }
  QLineEdit* MassFractionEdit() const { return m_massFractionEdit; }
  QLineEdit* StoichiometryEdit() const { return m_stoichiometryEdit; }
  QLineEdit* DispersionEdit() const { return m_dispersionEdit; }
  QLineEdit* SurfaceAreaEdit() const { return m_surfaceAreaEdit; }
  QComboBox* MetalCombo() const { return m_metalCombo; }
  ReportPlotFrame* PlotFrame() const { return m_plotFrame; }
  QPushButton* OpenButton() const { return m_openButton; }
  QPushButton* SaveButton() const { return m_saveButton; }

 public slots:
  void OnOpen();
  void OnSave();
  // A metal chosen in the combo box: its M, sigma and rho replace the texts.
  void OnMetalChanged(int index);
  // A change of N, f, W, M, sigma, F or rho.
  void OnParameterChanged();

 private:
  void CreateControls();
  void ApplyMetal(int index);

  QLineEdit* m_sampleNameEdit = nullptr;
  QLineEdit* m_operatorEdit = nullptr;
  QLineEdit* m_temperatureEdit = nullptr;
  QLineEdit* m_weightEdit = nullptr;
  QLineEdit* m_densityEdit = nullptr;
  QLineEdit* m_particleSizeEdit = nullptr;
  QLineEdit* m_amountMlEdit = nullptr;
  QLineEdit* m_amountMmolEdit = nullptr;
  QLineEdit* m_stdPeakAreaEdit = nullptr;
  QLineEdit* m_stdPeakVolumeEdit = nullptr;
  QLineEdit* m_pulseCountEdit = nullptr;
  QLineEdit* m_residualAreaEdit = nullptr;
  QLineEdit* m_residualVolumeEdit = nullptr;
  QLineEdit* m_adsorbedVolumeEdit = nullptr;
  QLineEdit* m_atomicMassEdit = nullptr;
  QLineEdit* m_crossSectionEdit = nullptr;
  QLineEdit* m_massFractionEdit = nullptr;
  QLineEdit* m_stoichiometryEdit = nullptr;
  QLineEdit* m_dispersionEdit = nullptr;
  QLineEdit* m_surfaceAreaEdit = nullptr;
  QComboBox* m_metalCombo = nullptr;
  ReportPlotFrame* m_plotFrame = nullptr;
  QPushButton* m_openButton = nullptr;
  QPushButton* m_saveButton = nullptr;
};
