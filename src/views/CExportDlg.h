#pragma once
// The value dialog: asks for one number for one of ten purposes, chosen by
// the mode it is created with (ValueMode.h). The mode sets the captions and
// the hint, decides which values are taken and what "确定" does with the
// value. Wait and loop steps are appended, or inserted at the step index;
// the show modes display the step at the step index and cannot be confirmed.
//
// A value the mode does not take gives "数值 无效！" and the dialog stays
// open; a taken value closes it. Modal, main thread. The dialog owns nothing:
// the documents, charts and prompts are the caller's and outlive it.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "ValueMode.h"

class CCompareDoc;
class CKIVDoc;
class ChartAxes;
class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;

class CExportDlg : public QDialog {
  Q_OBJECT
 public:
  // What the modes act on. The charts are needed by modes 2 to 5 only and
  // may be null otherwise; refreshEditor, when set, is called after a step
  // has been added (modes 6 and 8) so the open editor lists it.
  struct Targets {
    CKIVDoc& doc;
    CCompareDoc& compare;
    Prompts& prompts;
    ChartAxes* activeChart = nullptr;
    ChartAxes* liveChart = nullptr;
    std::function<void()> refreshEditor;
  };

  CExportDlg(ValueMode mode, std::int32_t stepIndex, Targets targets, QWidget* parent = nullptr);

  // save = true: the edit into m_value, false when it holds no number;
  // save = false: the members into the controls.
  bool UpdateData(bool save);
  // The "确定" button (and Enter in the edit).
  void OnOK();

  // Whether the mode takes the value. Besides the stated ranges, values that
  // would not fit the integer they are truncated to are refused, and so are
  // signal steps finer than the chart can show (ChartLimits.h) and negative
  // point intervals (the export would never reach the end of its curves).
  static bool Accepts(ValueMode mode, float value);

  QLineEdit* ValueEdit() const { return m_edit; }
  QPushButton* OkButton() const { return m_ok; }

  ValueMode m_mode;
  std::int32_t m_stepIndex;
  float m_value = 0.0f;
  QString m_caption;
  QString m_hint;

 private:
  void OnInitDialog();
  // Does what the mode does with an accepted value; false when the program
  // refused the step (after telling the user why).
  bool Apply();
  bool AddStep();

  Targets m_targets;
  QLabel* m_captionStatic;
  QLineEdit* m_edit;
  QLabel* m_hintStatic;
  QPushButton* m_ok;
};
