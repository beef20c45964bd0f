#pragma once
// "六通阀脉冲设置": the pulse count and the interval of six-port pulses.
//
// Standalone (from the gas path panel) "确定" starts the six-port pulse loop,
// unless an automatic run is active: then it says so and stays open. Add
// mode stores a pulse step of a user-programmed experiment through the
// program edit rules (appended, or inserted at the editor's selection in
// insert mode). View mode shows a stored step; its "确定" is disabled. A
// count of 0 or less closes the dialog and does nothing else; a count or an
// interval outside the table of limits is refused and the dialog stays open.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; everything the context refers to outlives the dialog.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;
struct StepContext;

class CSixWayPulseSetDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode : int {
    kStandaloneMode = 0,  // starts the six-port pulse loop
    kAddMode = 1,         // a new pulse step
    kViewMode = 2,        // a stored step, shown only
  };

  // index: add mode, the editor's list selection (where an inserted step
  // goes, -1 for none); view mode, the record index of the step shown;
  // unused standalone.
  CSixWayPulseSetDlg(Mode mode, int index, StepContext& context, QWidget* parent = nullptr);

  // Why a count above 0 and an interval cannot be used ("次数 无效！",
  // "等待时间 无效！"), or an empty text; the dialog then stays open.
  static QString Refusal(std::int32_t count, std::int32_t interval);

  // Runs after "确定" has stored a step, so the editor can refresh its list.
  std::function<void()> stepAdded;

  void OnOK();

  // save = true: edits to members (false, with a notice, when an edit does
  // not hold a whole number); save = false: members to edits.
  bool UpdateData(bool save);

  QLineEdit* CountEdit() const { return m_countEdit; }
  QLineEdit* IntervalEdit() const { return m_intervalEdit; }
  QPushButton* OkButton() const { return m_okButton; }

  std::int32_t m_count = 0;
  std::int32_t m_interval = 0;  // min

 private:
  void BuildControls();
  void LoadValues();
  void StoreStep();
  void StartLoop();

  const Mode m_mode;
  const int m_index;
  StepContext& m_context;

  QLineEdit* m_countEdit = nullptr;
  QLineEdit* m_intervalEdit = nullptr;
  QPushButton* m_okButton = nullptr;
};
