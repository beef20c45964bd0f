#pragma once
// The standard peak dialog: the area of one calibration pulse from the peak
// cut on the chart (divided by the number of pulses the cut holds) and the
// gas volume of one pulse, stored in the active document for the pulse
// chemisorption report. Modeless; it deletes itself when closed.
//
// Main thread only. The documents and prompts of the context outlive it.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "ReportContext.h"
#include "ReportCurve.h"

class QLineEdit;
class QPushButton;
class ReportPlotFrame;

class CRationPeakReportDlg : public QDialog {
  Q_OBJECT
 public:
  // redrawView: lets the active page's chart show the new standard peak.
  CRationPeakReportDlg(const ReportContext& context, std::function<void()> redrawView,
                       QWidget* parent = nullptr);

  // Controls <-> members. Taking the controls fails, with a notice, when the
  // volume is not a number.
  bool UpdateData(bool save);

  QLineEdit* AreaEdit() const { return m_areaEdit; }
  QLineEdit* VolumeEdit() const { return m_volumeEdit; }
  QLineEdit* CountEdit() const { return m_countEdit; }
  QPushButton* OkButton() const { return m_okButton; }
  ReportPlotFrame* PlotFrame() const { return m_plot; }
  const ReportCurve& Curve() const { return m_curve; }

  std::int32_t m_area = -1;  // area of one pulse, mV × samples
  float m_volume = 0.0f;     // ml
  QString m_count = QStringLiteral("1");

 public slots:
  void OnCountChanged();
  void OnOK();

 private:
  void BuildControls();

  ReportContext m_context;
  std::function<void()> m_redrawView;
  ReportCurve m_curve;
  // The whole cut's area as the dialog opened; the pulse count divides it.
  float m_peakArea = -1.0f;
  ReportPlotFrame* m_plot = nullptr;
  QLineEdit* m_areaEdit = nullptr;
  QLineEdit* m_volumeEdit = nullptr;
  QLineEdit* m_countEdit = nullptr;
  QPushButton* m_okButton = nullptr;
};
