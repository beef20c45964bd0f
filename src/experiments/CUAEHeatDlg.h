#pragma once
// "程序升温": makes or shows a heating step of a user-programmed experiment:
// the heating program (edited by the heating dialog in its step mode on the
// document's heating edit fields, m_uaeSegCount and its arrays), when the
// runner goes on to the next step, and the furnace position.
//
// Add mode starts from an empty heating program; "确定" stores the step
// through the program edit rules (appended, or inserted at the editor's
// selection in insert mode) and closes; without a segment it says so and
// stays open.
// View mode copies the stored step into the heating edit fields and shows
// its lists; its "确定" is disabled.
//
// Modeless. Create it with new: it deletes itself when closed, and the
// heating dialog it opened with it. Main thread only; everything the context
// refers to outlives the dialog.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "StepRecords.h"

class CHeatDlg;
class QComboBox;
class QPushButton;
struct StepContext;

class CUAEHeatDlg : public QDialog {
  Q_OBJECT
 public:
  enum Mode : int {
    kAddMode = 0,   // a new heating step
    kViewMode = 1,  // a stored step, shown only
  };

  // index: add mode, the editor's list selection (where an inserted step
  // goes, -1 for none); view mode, the record index of the step shown.
  CUAEHeatDlg(Mode mode, int index, StepContext& context, QWidget* parent = nullptr);

  static QString NoSegmentsText() { return tr("请先在“程序升温”中添加升温段！"); }

  // Why a step cannot be made: no segment, or a value outside the table of
  // limits; an empty text when it can.
  static QString Refusal(const HeatStepRecord& step);

  // Runs after "确定" has stored a step, so the editor can refresh its list.
  std::function<void()> stepAdded;

  // "程序升温": the heating dialog on the heating edit fields; an open one is
  // brought to the front instead of opening a second.
  void OnHeatProgram();
  void OnOK();

  // save = true: lists to members; save = false: members to lists.
  void UpdateData(bool save);

  // The heating dialog opened by "程序升温" while it is open, or null.
  CHeatDlg* HeatDialog() const;
  QPushButton* HeatButton() const { return m_heatButton; }
  QComboBox* NextStepList() const { return m_nextStepList; }
  QComboBox* FurnaceList() const { return m_furnaceList; }
  QPushButton* OkButton() const { return m_okButton; }

  std::int32_t m_nextStep = kNextAfterHeatStart;
  std::int32_t m_furnacePosition = kFurnacePosition1;

 private:
  void BuildControls();
  void ShowStep(const HeatStepRecord& step);
  HeatStepRecord EditedStep() const;

  const Mode m_mode;
  const int m_index;
  StepContext& m_context;

  QPointer<CHeatDlg> m_heatDlg;
  QPushButton* m_heatButton = nullptr;
  QComboBox* m_nextStepList = nullptr;
  QComboBox* m_furnaceList = nullptr;
  QPushButton* m_okButton = nullptr;
};
