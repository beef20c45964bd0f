#pragma once
// The quantification fit page ("标物拟合定量"): calibration points (x a peak
// area, y a known amount) typed in or cut on the chart, the line fitted
// through them with its plot, an equation file to keep a line, and a
// calculator that turns x into y or y into x on the fitted line or on one
// read from a file.
//
// Main thread only. The members are the page's data; the controls show them
// through UpdateData.

#include <QCoreApplication>
#include <QImage>
#include <cstdint>
#include <vector>

#include "QuantFit.h"
#include "ReportKinds.h"
#include "ReportPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

inline QString EquationFilter() {
  return QCoreApplication::translate("CRationReportDlg", "方程文件(*.eqt)|*.eqt||");
}
inline const QString kEquationName = QStringLiteral("equation1");
inline const QString kEquationExtension =
    QString::fromLatin1(ReportKindInfo<ReportKind::Equation>::kExtension);

class CRationReportDlg : public ReportPage {
  Q_OBJECT
 public:
  enum Mode { kFittedLine = 0, kLoadedLine = 1 };

  explicit CRationReportDlg(const ReportContext& context, QWidget* parent = nullptr);

  void UpdateData(bool save);

  QListWidget* PointList() const { return m_pointList; }
  QLineEdit* XEdit() const { return m_xEdit; }
  QLineEdit* YEdit() const { return m_yEdit; }
  QPushButton* CutXButton() const { return m_cutX; }
  QPushButton* CutYButton() const { return m_cutY; }
  QPushButton* AddPointButton() const { return m_add; }
  QPushButton* DeletePointButton() const { return m_delete; }
  QPushButton* ClearPointsButton() const { return m_clear; }
  QPushButton* FitButton() const { return m_fitButton; }
  QLabel* FitTextLabel() const { return m_fitText; }
  QComboBox* ModeCombo() const { return m_mode; }
  QLabel* CalcTextLabel() const { return m_calcText; }
  QLineEdit* XcEdit() const { return m_xcEdit; }
  QLineEdit* YcEdit() const { return m_ycEdit; }
  QPushButton* CalcYButton() const { return m_calcY; }
  QPushButton* CalcXButton() const { return m_calcX; }
  QPushButton* OpenButton() const { return m_open; }
  QPushButton* SaveButton() const { return m_save; }
  QLabel* PlotFrame() const { return m_plot; }
  // The last drawn plot, of the frame's client size.
  const QImage& PlotBitmap() const { return m_bitmap; }

  std::vector<float> m_pointX;
  std::vector<float> m_pointY;
  float m_x = 0.0f;  // the next point
  float m_y = 0.0f;
  // k, b, R², normal length and state of the fit. A failed fit keeps the
  // last fitted k and b.
  QuantFit m_fit;
  float m_kc = 0.0f;  // the calculator's line
  float m_bc = 0.0f;
  float m_xc = 0.0f;
  float m_yc = 0.0f;
  // A chart cut is to deliver its value to x, to y.
  bool m_pendingX = false;
  bool m_pendingY = false;

 public slots:
  void OnAdd();
  void OnDelete();
  void OnClear();
  void OnFit();
  void OnCutX();
  void OnCutY();
  void OnModeChanged();
  void OnCalcY();
  void OnCalcX();
  void OnOpen();
  void OnSave();
  // The chart's completed cut (peak area / 1000) for the pending field(s).
  void TakeCutValue(std::int32_t value);
  // The chart left its cut mode without a cut: nothing is pending any more.
  void CancelCut();

 private:
  void CreateControls();
  void CreatePointControls();
  void CreateCalcControls();
  void TakeDocumentPoints();
  void AppendPoint(float x, float y);
  void BeginCut(bool& pending);
  // The fit and calc texts and the plot, after a change of the points or
  // the fit.
  void Refresh();
  void ShowFitText();
  void ShowCalcText();
  void Redraw();

  QLabel* m_plot = nullptr;
  QImage m_bitmap;
  QListWidget* m_pointList = nullptr;
  QLineEdit* m_xEdit = nullptr;
  QLineEdit* m_yEdit = nullptr;
  QPushButton* m_cutX = nullptr;
  QPushButton* m_cutY = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_clear = nullptr;
  QPushButton* m_fitButton = nullptr;
  QLabel* m_fitText = nullptr;
  QComboBox* m_mode = nullptr;
  QLabel* m_calcText = nullptr;
  QLineEdit* m_xcEdit = nullptr;
  QLineEdit* m_ycEdit = nullptr;
  QPushButton* m_calcY = nullptr;
  QPushButton* m_calcX = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_save = nullptr;
};
