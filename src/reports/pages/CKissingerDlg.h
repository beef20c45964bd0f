#pragma once
// The result of the Kissinger analysis of the comparison page: the
// activation energy with its standard error, R², each curve's heating rate
// and Tm, and a small plot of ln(β / Tm²) against 1 / Tm with the fitted
// line. Modeless; it deletes itself when closed. It only shows: the page's
// data stay as they are.
//
// Main thread only.

#include <QDialog>
#include <QImage>
#include <QPointF>

#include "Kissinger.h"

class CCompareDoc;
class Prompts;
class QLabel;
class QTableWidget;

class CKissingerDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr QSize kPlotSize{360, 240};
  static constexpr QRgb kPointColor = qRgb(0, 90, 200);
  static constexpr QRgb kLineColor = qRgb(220, 0, 0);

  // result must be ok.
  explicit CKissingerDlg(KissingerResult result, QWidget* parent = nullptr);

  // Analyses the curves of doc and shows the result, or tells in a notice
  // why the curves do not qualify and returns null.
  static CKissingerDlg* Open(const CCompareDoc& doc, Prompts& prompts, QWidget* parent);

  const KissingerResult& Result() const { return m_result; }
  QLabel* EnergyLabel() const { return m_energyLabel; }
  QLabel* FitLabel() const { return m_fitLabel; }
  QTableWidget* PointTable() const { return m_table; }
  const QImage& PlotImage() const { return m_plot; }
  // Where (1 / Tm, ln(β / Tm²)) lies on the plot image.
  QPointF PlotPosition(double x, double y) const;

 private:
  void ChooseBounds();
  void BuildControls();
  void FillTable();
  QImage DrawPlot() const;

  KissingerResult m_result;
  double m_xLo = 0, m_xHi = 1, m_yLo = 0, m_yHi = 1;
  QImage m_plot;
  QLabel* m_energyLabel = nullptr;
  QLabel* m_fitLabel = nullptr;
  QTableWidget* m_table = nullptr;
};
