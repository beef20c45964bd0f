#pragma once
// "自定义编程实验": the editor and run console of user-programmed experiments.
//
// The group "实验单元" holds one button per step type, in the order of the
// table of step types; each opens that type's dialog, which appends the new
// step or, with "插入" ticked and a line selected, inserts it at the
// selection. The group "实验流程" lists the
// program (with the run states while a run is active) and holds the list's
// editing buttons, the template file buttons and the start/stop button.
// While a run is active nothing that changes the program can be pressed.
//
// The runner itself lives in the main window (timer 2012); the editor only
// starts and stops it and shows where it is. The main window points the
// context's runChanged at RefreshProgramList() and RefreshButtons() while
// the editor is open. Closing the editor forgets it; a run goes on.
//
// Modeless. Create it with new: it deletes itself when closed, and the step
// dialogs it opened with it. Main thread only; the context, the prompts and
// the comparison document outlive the editor.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "PanelMode.h"
#include "UaeProgramEdit.h"
#include "ValueMode.h"

class CCompareDoc;
class Prompts;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
struct StepContext;

class CUAEDlg : public QDialog {
  Q_OBJECT
 public:
  static QString TemplateFilter() { return tr("设置文件(*.uae)|*.uae||"); }
  static inline const QString kProposedName = QStringLiteral("set1");
  static inline const QString kTemplateExtension = QStringLiteral("uae");
  static QString OpenFailed() { return tr("打开失败！"); }
  static QString SaveFailed() { return tr("保存失败！"); }
  static QString StartText() { return tr("开始实验"); }
  static QString StopText() { return tr("停止实验"); }

  // prompts answers the file dialogs and the editor's notices (it may be the
  // context's own). compare is only there because the value dialog, which
  // makes wait and loop steps, serves the comparison page too.
  CUAEDlg(StepContext& context, Prompts& prompts, CCompareDoc& compare, QWidget* parent = nullptr);
  ~CUAEDlg() override;

  // The program list from the document (and the run's state), keeping the
  // selection where it still names a step.
  void RefreshProgramList();
  // Enables and labels the buttons for whether a run is active.
  void RefreshButtons();

  // The buttons' handlers, as a click runs them. OnNewStep is the step
  // type's button in "实验单元".
  void OnNewStep(UaeStepType type);
  void OnDetails();
  void OnDelete();
  void OnClear();
  void OnOpen();
  void OnSave();
  void OnMultiTemplateToggled();
  void OnStartStop();

  // The program position of the selected line, -1 when none is selected.
  std::int32_t Selection() const;
  // Templates loaded since "调用多个模板" was last ticked or unticked.
  int TemplateCount() const { return m_templateCount; }

  QGroupBox* StepGroup() const { return m_stepGroup; }
  QGroupBox* ProgramGroup() const { return m_programGroup; }
  QPushButton* StepButton(UaeStepType type) const { return m_stepButtons[UaeTypeSlot(type)]; }
  QListWidget* ProgramList() const { return m_programList; }
  QCheckBox* InsertBox() const { return m_insertBox; }
  QPushButton* DetailsButton() const { return m_detailsButton; }
  QPushButton* DeleteButton() const { return m_deleteButton; }
  QPushButton* ClearButton() const { return m_clearButton; }
  QPushButton* OpenButton() const { return m_openButton; }
  QPushButton* SaveButton() const { return m_saveButton; }
  QCheckBox* MultiTemplateBox() const { return m_multiTemplateBox; }
  QPushButton* StartButton() const { return m_startButton; }

 private:
  // The editor's part of each step type: what its button opens to make a
  // step (given the list selection) and what "详情" opens to show one
  // (given the step's record index).
  struct StepDialogs {
    UaeStepType type;
    void (CUAEDlg::*make)(std::int32_t selection);
    void (CUAEDlg::*show)(std::int32_t recordIndex);
  };
  static const StepDialogs& DialogsOf(UaeStepType type);
  void MakeGasPathStep(std::int32_t selection);
  void ShowGasPathStep(std::int32_t recordIndex);
  void MakeHeatingStep(std::int32_t selection);
  void ShowHeatingStep(std::int32_t recordIndex);
  void MakeWaitStep(std::int32_t selection);
  void ShowWaitStep(std::int32_t recordIndex);
  void MakeZeroingStep(std::int32_t selection);
  void ShowZeroingStep(std::int32_t recordIndex);
  void MakePulseStep(std::int32_t selection);
  void ShowPulseStep(std::int32_t recordIndex);
  void MakeLoopStep(std::int32_t selection);
  void ShowLoopStep(std::int32_t recordIndex);

  void BuildControls();
  QPushButton* AddButton(QWidget* owner, const QString& text, const QRect& at,
                         void (CUAEDlg::*handler)());
  QPushButton* AddButton(QWidget* owner, const QString& text, const QRect& at,
                         std::function<void()> handler);
  // Before a step dialog opens: the insert flag from the box and the
  // selection, and whether the type can take one more step (if not, the
  // user is told why and false is returned).
  bool PrepareNewStep(UaeStepType type);
  // Shows a step dialog modelessly over the editor; the dialogs that make a
  // step are remembered so that starting a run can close them.
  void ShowStepDialog(QDialog* dialog, bool makesStep);
  void CloseStepMakers();
  void OpenGasPathPanel(PanelMode mode, std::int32_t index);
  void ShowValueDialog(ValueMode mode, std::int32_t stepIndex);
  void FileFailed(const QString& text);

  StepContext& m_context;
  Prompts& m_prompts;
  CCompareDoc& m_compare;
  int m_templateCount = 0;
  std::vector<QPointer<QDialog>> m_stepMakers;

  QGroupBox* m_stepGroup = nullptr;
  QGroupBox* m_programGroup = nullptr;
  std::array<QPushButton*, kUaeStepTypeCount> m_stepButtons{};
  QListWidget* m_programList = nullptr;
  QCheckBox* m_insertBox = nullptr;
  QPushButton* m_detailsButton = nullptr;
  QPushButton* m_deleteButton = nullptr;
  QPushButton* m_clearButton = nullptr;
  QPushButton* m_openButton = nullptr;
  QPushButton* m_saveButton = nullptr;
  QCheckBox* m_multiTemplateBox = nullptr;
  QPushButton* m_startButton = nullptr;
};
