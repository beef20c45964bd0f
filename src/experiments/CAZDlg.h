#pragma once
// "基线调零": makes or shows a zeroing step of a user-programmed experiment.
// The step settles the baseline either by a fixed number of zeroings or until
// the signal stays inside a band.
//
// Make mode validates "确定", stores the step through the program edit rules
// (appended, or inserted at the editor's selection in insert mode) and
// closes. View mode shows a stored step; its "确定" is disabled.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the document and the prompts outlive the dialog.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "CommandLimits.h"
#include "StepRecords.h"

class CKIVDoc;
class Prompts;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAZDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode : int {
    kMakeMode = 0,  // a new zeroing step
    kViewMode = 1,  // a stored step, shown only
  };
  // What this dialog asks of a new step, above what the runner can do (the
  // table of limits): a baseline judged on fewer zeroings or a narrower band
  // is not one to trust.
  static constexpr std::int32_t kMinBand = 6;   // µV
  static constexpr std::int32_t kMinCount = 3;  // zeroings

  // index: make mode, the editor's list selection (where an inserted step
  // goes, -1 for none); view mode, the record index of the step shown.
  CAZDlg(Mode mode, int index, CKIVDoc& doc, Prompts& prompts, QWidget* parent = nullptr);

  // Why a step cannot be stored (only the value of its criterion counts), or
  // an empty text: too small a value has a message of its own, too large a
  // value the "<field> 无效！" of the table of limits.
  static QString Refusal(const ZeroStepRecord& step);

  // Runs after "确定" has stored a step, so the editor can refresh its list.
  std::function<void()> stepAdded;

  void OnOK();

  // save = true: controls to members (false, with a notice, when an edit
  // does not hold a whole number); save = false: members to controls.
  bool UpdateData(bool save);

  QRadioButton* CountRadio() const { return m_countRadio; }
  QRadioButton* BandRadio() const { return m_bandRadio; }
  QLineEdit* CountEdit() const { return m_countEdit; }
  QLineEdit* BandEdit() const { return m_bandEdit; }
  QPushButton* OkButton() const { return m_okButton; }

  std::int32_t m_criterion = kZeroByCount;
  std::int32_t m_count = 0;
  std::int32_t m_band = 0;  // µV

 private:
  void BuildControls();

  const Mode m_mode;
  const int m_index;
  CKIVDoc& m_doc;
  Prompts& m_prompts;

  QRadioButton* m_countRadio = nullptr;
  QRadioButton* m_bandRadio = nullptr;
  QLineEdit* m_countEdit = nullptr;
  QLineEdit* m_bandEdit = nullptr;
  QPushButton* m_okButton = nullptr;
};
