/*
 * Builds the editor window for a user-programmed experiment and carries its button presses to the
 * program held in the shared document. A step button goes through PrepareNewStep to a modeless
 * dialog picked from a table by step type, and that dialog calls back into RefreshProgramList once
 * it has stored its step. The list is rebuilt from the document each time, so the document and not
 * the widget holds the program. The flag m_uaeRunning decides which buttons work and whether the
 * start button starts or stops. Before a run starts, the dialogs that could still add a step are
 * closed.
 */
#include "CUAEDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "CAZDlg.h"
#include "CCTDlg.h"
#include "CExportDlg.h"
#include "CGPCDlg.h"
#include "CKIVDoc.h"
#include "CSixWayPulseSetDlg.h"
#include "CUAEHeatDlg.h"
#include "CheckedFiles.h"
#include "DialogPlacement.h"
#include "DialogUnits.h"
#include "Prompts.h"
#include "SafeFileWriter.h"
#include "StepContext.h"
#include "UaeRun.h"
#include "UaeTemplate.h"

namespace {

// The dialog and its two groups, in dialog units.
constexpr int kDialogWidthDlu = 314;
constexpr int kDialogHeightDlu = 236;
constexpr QRect kStepGroupDlu{7, 7, 82, 222};
// The groups keep a margin of 7 and a gap of 6: the first ends at 7 + 82 = 89, the second runs
// from 95 to 95 + 212 = 307, and the dialog is 314 wide.
constexpr QRect kProgramGroupDlu{95, 7, 212, 222};

// Step buttons, one under the other inside their group.
constexpr int kStepButtonX = 11;
constexpr int kStepButtonTop = 18;
// Six rows fit: row 5 starts at 18 + 5 * 34 = 188 and ends at 208, inside the group height of 222.
// A seventh row would end at 242, so one more step type needs a smaller pitch or a taller group.
constexpr int kStepButtonPitch = 34;
constexpr int kStepButtonWidth = 60;
constexpr int kStepButtonHeight = 20;

// The program list and the column of buttons beside it, inside their group.
constexpr QRect kListDlu{8, 14, 124, 200};
// The list ends at 8 + 124 = 132, and this column runs from 138 to 206 inside the group width of
// 212.
constexpr int kSideX = 138;
constexpr int kSideWidth = 68;  // room for "调用多个模板"
constexpr int kSideButtonHeight = 16;
constexpr int kBoxHeight = 12;

QRect Dlu(const QRect& r) {
  return DluRect(r.x(), r.y(), r.width(), r.height());
}

QRect StepButtonRect(int row) {
  return DluRect(kStepButtonX, kStepButtonTop + row * kStepButtonPitch, kStepButtonWidth,
                 kStepButtonHeight);
}

QRect SideRect(int y, int height) {
  return DluRect(kSideX, y, kSideWidth, height);
}

}  // namespace

CUAEDlg::CUAEDlg(StepContext& context, Prompts& prompts, CCompareDoc& compare, QWidget* parent)
    : QDialog(parent), m_context(context), m_prompts(prompts), m_compare(compare) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("自定义编程实验"));
  setFixedSize(DluSize(kDialogWidthDlu, kDialogHeightDlu));
  BuildControls();
  // Both refreshes use widgets that BuildControls creates, so they must follow it. They read the
  // document, so an editor opened during a run comes up with the stop label and its editing
  // buttons disabled.
  RefreshProgramList();
  RefreshButtons();
}

CUAEDlg::~CUAEDlg() = default;

QPushButton* CUAEDlg::AddButton(QWidget* owner, const QString& text, const QRect& at,
                                void (CUAEDlg::*handler)()) {
  // Binds the member function to this editor, so that the other overload is the one place where a
  // button is created and connected.
  return AddButton(owner, text, at, [this, handler] { (this->*handler)(); });
}

QPushButton* CUAEDlg::AddButton(QWidget* owner, const QString& text, const QRect& at,
                                std::function<void()> handler) {
  auto* button = new QPushButton(text, owner);
  button->setGeometry(at);
  // Enter must not press whichever button happens to be first: it could
  // start a run or clear the program.
  button->setAutoDefault(false);
  // The editor is the context object of the connection, so Qt drops the connection when the editor
  // is destroyed and the handler cannot run on a dead object.
  connect(button, &QPushButton::clicked, this, std::move(handler));
  return button;
}

void CUAEDlg::BuildControls() {
  m_stepGroup = new QGroupBox(tr("实验单元"), this);
  m_stepGroup->setGeometry(Dlu(kStepGroupDlu));
  for (UaeStepType type : kUaeStepTypes) {
    // The slot gives both the row on screen and the place in m_stepButtons, so the two cannot
    // drift apart. The lambda copies type, because the loop variable is gone by the time of a
    // click.
    const auto row = static_cast<int>(UaeTypeSlot(type));
    m_stepButtons[UaeTypeSlot(type)] = AddButton(
        m_stepGroup, UaeStepName(type), StepButtonRect(row), [this, type] { OnNewStep(type); });
  }

  m_programGroup = new QGroupBox(tr("实验流程"), this);
  m_programGroup->setGeometry(Dlu(kProgramGroupDlu));
  m_programList = new QListWidget(m_programGroup);
  m_programList->setGeometry(Dlu(kListDlu));
  m_programList->setSelectionMode(QAbstractItemView::SingleSelection);

  // The box has no handler of its own: PrepareNewStep reads it when a step button is pressed.
  m_insertBox = new QCheckBox(tr("插入"), m_programGroup);
  m_insertBox->setGeometry(SideRect(16, kBoxHeight));
  m_detailsButton =
      AddButton(m_programGroup, tr("详情"), SideRect(34, kSideButtonHeight), &CUAEDlg::OnDetails);
  m_deleteButton =
      AddButton(m_programGroup, tr("删除"), SideRect(56, kSideButtonHeight), &CUAEDlg::OnDelete);
  m_clearButton =
      AddButton(m_programGroup, tr("清空"), SideRect(78, kSideButtonHeight), &CUAEDlg::OnClear);
  m_openButton =
      AddButton(m_programGroup, tr("打开"), SideRect(108, kSideButtonHeight), &CUAEDlg::OnOpen);
  m_saveButton =
      AddButton(m_programGroup, tr("保存"), SideRect(130, kSideButtonHeight), &CUAEDlg::OnSave);
  m_multiTemplateBox = new QCheckBox(tr("调用多个模板"), m_programGroup);
  m_multiTemplateBox->setGeometry(SideRect(152, kBoxHeight));
  connect(m_multiTemplateBox, &QCheckBox::toggled, this, &CUAEDlg::OnMultiTemplateToggled);
  m_startButton = AddButton(m_programGroup, StartText(), SideRect(190, 24), &CUAEDlg::OnStartStop);
}

std::int32_t CUAEDlg::Selection() const {
  const int row = m_programList->currentRow();
  // A list widget can have a current row that is not selected, so the row counts only when its
  // item is selected too.
  if (row < 0 || !m_programList->item(row)->isSelected()) return -1;
  return row;
}

void CUAEDlg::RefreshProgramList() {
  const QStringList lines = UaeProgramLines(m_context);
  // The old line count and selection must be read before the list is cleared. With row 2 of 5
  // lines selected and one step inserted, growth is 1 and row 3 is selected again. After an append
  // the insert flag is 0 and row 2 stays. When only the run state changes, growth is 0 and the row
  // stays as well.
  const int growth = static_cast<int>(lines.size()) - m_programList->count();
  int keep = Selection();
  // The selected step stays selected: steps inserted before it push it down,
  // and a shorter list means it may be gone.
  if (growth < 0)
    keep = -1;
  else if (growth > 0 && keep >= 0 && m_context.doc.m_uaeInsert == 1)
    keep += growth;
  m_programList->clear();
  m_programList->addItems(lines);
  if (keep >= 0 && keep < m_programList->count()) m_programList->setCurrentRow(keep);
}

void CUAEDlg::RefreshButtons() {
  const bool running = m_context.doc.m_uaeRunning == 1;
  for (QPushButton* button : m_stepButtons) button->setEnabled(!running);
  // The details button is left out, so a stored step can be looked at during a run. The start
  // button stays enabled because it is then the stop button.
  for (QPushButton* button : {m_clearButton, m_openButton, m_saveButton, m_deleteButton})
    button->setEnabled(!running);
  m_startButton->setText(running ? StopText() : StartText());
}

bool CUAEDlg::PrepareNewStep(UaeStepType type) {
  CKIVDoc& doc = m_context.doc;
  if (doc.m_uaeRunning == 1) return false;
  // Ticking the box is not enough: with no line selected the flag becomes 0 and the step is
  // appended. The flag stays in the document after the dialog opens, and RefreshProgramList reads
  // it there to decide whether the selection moves down.
  doc.m_uaeInsert = m_insertBox->isChecked() && Selection() >= 0 ? 1 : 0;
  if (const QString refusal = UaeEditRefusal(CanAddUaeStep(doc, type)); !refusal.isEmpty()) {
    m_prompts.Notice(refusal);
    return false;
  }
  return true;
}

void CUAEDlg::ShowStepDialog(QDialog* dialog, bool makesStep) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (makesStep) {
    // A closed dialog deletes itself and leaves a null QPointer behind. Dropping those here keeps
    // the vector from growing with each dialog opened.
    std::erase_if(m_stepMakers, [](const QPointer<QDialog>& d) { return d.isNull(); });
    m_stepMakers.emplace_back(dialog);
  }
  ShowCascaded(dialog, this);
}

// A step made while the run goes would move the records under the runner,
// so a run starts only with no step dialog left open.
void CUAEDlg::CloseStepMakers() {
  // Dialogs the user has already closed are null and are passed over. Dialogs that only show a
  // step were not recorded by ShowStepDialog, so they stay open.
  for (QPointer<QDialog>& dialog : m_stepMakers)
    if (dialog) dialog->close();
  m_stepMakers.clear();
}

const CUAEDlg::StepDialogs& CUAEDlg::DialogsOf(UaeStepType type) {
  // The rows must stand in slot order, because the lookup below indexes by UaeTypeSlot and does
  // not search the type field.
  static constexpr std::array kDialogs = {
      StepDialogs{UaeStepType::GasPath, &CUAEDlg::MakeGasPathStep, &CUAEDlg::ShowGasPathStep},
      StepDialogs{UaeStepType::Heating, &CUAEDlg::MakeHeatingStep, &CUAEDlg::ShowHeatingStep},
      StepDialogs{UaeStepType::Wait, &CUAEDlg::MakeWaitStep, &CUAEDlg::ShowWaitStep},
      StepDialogs{UaeStepType::Zeroing, &CUAEDlg::MakeZeroingStep, &CUAEDlg::ShowZeroingStep},
      StepDialogs{UaeStepType::Pulse, &CUAEDlg::MakePulseStep, &CUAEDlg::ShowPulseStep},
      StepDialogs{UaeStepType::Loop, &CUAEDlg::MakeLoopStep, &CUAEDlg::ShowLoopStep},
  };
  static_assert(CoversEveryUaeStepType(kDialogs));
  return kDialogs[UaeTypeSlot(type)];
}

void CUAEDlg::OnNewStep(UaeStepType type) {
  // The refusals come first, so no dialog opens for a step that could not be added. The dialog
  // then gets the selection as it is now; a line selected later is not passed on to it.
  if (!PrepareNewStep(type)) return;
  (this->*DialogsOf(type).make)(Selection());
}

void CUAEDlg::OnDetails() {
  const std::vector<std::int32_t>& program = m_context.doc.m_uaeProgram;
  const std::int32_t position = Selection();
  if (position < 0 || position >= static_cast<std::int32_t>(program.size())) return;
  // A program entry is a code that decodes into a step type, which picks the dialog, and a record
  // index, which picks the record shown. A code that cannot be decoded opens nothing.
  if (const auto step = ReadStepCode(program[static_cast<std::size_t>(position)]))
    (this->*DialogsOf(step->type).show)(step->recordIndex);
}

void CUAEDlg::MakeGasPathStep(std::int32_t selection) {
  OpenGasPathPanel(kPanelNewStep, selection);
}

void CUAEDlg::ShowGasPathStep(std::int32_t recordIndex) {
  OpenGasPathPanel(kPanelViewStep, recordIndex);
}

// The panel's zone boxes open the zone dialog on the step being edited;
// in the step modes nothing reaches the instrument.
void CUAEDlg::OpenGasPathPanel(PanelMode mode, std::int32_t index) {
  StepContext& c = m_context;
  auto* panel =
      new CGPCDlg(mode, c.doc, c.readings, c.sampled, c.commands, c.pause, m_prompts, this, index);
  panel->stepStored = [this] { RefreshProgramList(); };
  // The lambda is stored in the panel itself, so the captured pointer is valid whenever the panel
  // calls it. The panel is also the parent of the zone dialog, so an open zone dialog is destroyed
  // with it.
  panel->openZoneDialog = [this, panel](int zone, PanelMode panelMode) {
    auto* zoneDialog =
        new CCTDlg(zone, panelMode, m_context.doc, m_context.commands, m_prompts, panel);
    zoneDialog->setAttribute(Qt::WA_DeleteOnClose);
    ShowCascaded(zoneDialog, panel);
  };
  ShowStepDialog(panel, mode == kPanelNewStep);
}

// The dialog starts the step from an empty heating program.
void CUAEDlg::MakeHeatingStep(std::int32_t selection) {
  auto* dialog = new CUAEHeatDlg(CUAEHeatDlg::kAddMode, selection, m_context, this);
  // The dialog is a child of the editor, so it cannot outlive the captured pointer.
  dialog->stepAdded = [this] { RefreshProgramList(); };
  ShowStepDialog(dialog, true);
}

void CUAEDlg::ShowHeatingStep(std::int32_t recordIndex) {
  // Passing false keeps the dialog out of m_stepMakers: it stores no step, so a run may start
  // while it is open.
  ShowStepDialog(new CUAEHeatDlg(CUAEHeatDlg::kViewMode, recordIndex, m_context, this), false);
}

void CUAEDlg::MakeWaitStep(std::int32_t selection) {
  ShowValueDialog(ValueMode::AddWait, selection);
}

void CUAEDlg::ShowWaitStep(std::int32_t recordIndex) {
  ShowValueDialog(ValueMode::ShowWait, recordIndex);
}

void CUAEDlg::MakeZeroingStep(std::int32_t selection) {
  auto* dialog = new CAZDlg(CAZDlg::kMakeMode, selection, m_context.doc, m_prompts, this);
  dialog->stepAdded = [this] { RefreshProgramList(); };
  ShowStepDialog(dialog, true);
}

void CUAEDlg::ShowZeroingStep(std::int32_t recordIndex) {
  ShowStepDialog(new CAZDlg(CAZDlg::kViewMode, recordIndex, m_context.doc, m_prompts, this), false);
}

void CUAEDlg::MakePulseStep(std::int32_t selection) {
  auto* dialog = new CSixWayPulseSetDlg(CSixWayPulseSetDlg::kAddMode, selection, m_context, this);
  dialog->stepAdded = [this] { RefreshProgramList(); };
  ShowStepDialog(dialog, true);
}

void CUAEDlg::ShowPulseStep(std::int32_t recordIndex) {
  ShowStepDialog(
      new CSixWayPulseSetDlg(CSixWayPulseSetDlg::kViewMode, recordIndex, m_context, this), false);
}

void CUAEDlg::MakeLoopStep(std::int32_t selection) {
  ShowValueDialog(ValueMode::AddLoop, selection);
}

void CUAEDlg::ShowLoopStep(std::int32_t recordIndex) {
  ShowValueDialog(ValueMode::ShowLoop, recordIndex);
}

void CUAEDlg::ShowValueDialog(ValueMode mode, std::int32_t stepIndex) {
  CExportDlg::Targets targets{m_context.doc, m_compare, m_prompts,
                              nullptr,       nullptr,   [this] { RefreshProgramList(); }};
  auto* dialog = new CExportDlg(mode, stepIndex, std::move(targets), this);
  // Of the four modes used here only the two add modes store a step, so only those dialogs are
  // closed when a run starts.
  ShowStepDialog(dialog, mode == ValueMode::AddWait || mode == ValueMode::AddLoop);
}

void CUAEDlg::OnDelete() {
  // The button is disabled during a run, but the handler is public and can be called directly, so
  // it checks the flag again.
  if (m_context.doc.m_uaeRunning == 1) return;
  const std::int32_t position = Selection();
  if (position < 0) return;
  DeleteUaeStep(m_context.doc, position);
  // The selection would fall on the next step; a second press must not
  // delete that one unasked.
  m_programList->setCurrentRow(-1);
  RefreshProgramList();
}

void CUAEDlg::OnClear() {
  if (m_context.doc.m_uaeRunning == 1) return;
  // m_templateCount is kept: with the multi-template box ticked and one file already loaded, the
  // next file is still appended, now to the emptied program.
  ClearUaeProgram(m_context.doc);
  RefreshProgramList();
}

void CUAEDlg::OnOpen() {
  CKIVDoc& doc = m_context.doc;
  if (doc.m_uaeRunning == 1) return;
  const QString path = m_prompts.OpenFileName(doc.m_dataFolder, TemplateFilter());
  if (path.isEmpty()) return;
  // With the box ticked, the first file replaces the program (count 0) and later ones are appended
  // (count 1 and up). With it unticked, each file replaces the program.
  const bool append = m_multiTemplateBox->isChecked() && m_templateCount > 0;
  // A refused file leaves the program as it was, so it does not count: the
  // next file still takes the place of the first. A value outside the
  // limits is named after the failure.
  if (const TemplateLoad load = LoadCheckedUaeTemplate(doc, path, append); !load.loaded) {
    FileFailed(load.outsideLimits.isEmpty()
                   ? OpenFailed()
                   : OpenFailed() + QLatin1Char('\n') + load.outsideLimits);
    return;
  }
  ++m_templateCount;
  // The selection is dropped before the refresh. Otherwise, with the insert flag still 1 from an
  // earlier step, row 2 of a program that grows from 5 to 8 steps would be moved to row 5, a step
  // nobody selected.
  m_programList->setCurrentRow(-1);
  RefreshProgramList();
}

void CUAEDlg::OnSave() {
  const CKIVDoc& doc = m_context.doc;
  if (doc.m_uaeRunning == 1) return;
  const QString path =
      m_prompts.SaveFileName(doc.m_dataFolder, kProposedName, kTemplateExtension, TemplateFilter());
  if (path.isEmpty()) return;
  if (!SaveUaeTemplate(doc, path)) FileFailed(WithWriteReason(SaveFailed()));
}

void CUAEDlg::FileFailed(const QString& text) {
  // The answer is not used: either button just dismisses the message.
  m_prompts.Message(NoticeTitle(), text, PromptIcon::Information, PromptButtons::OkCancel);
}

void CUAEDlg::OnMultiTemplateToggled() {
  // Runs on ticking and on unticking alike, so the next file opened replaces the program in both
  // cases.
  m_templateCount = 0;
}

void CUAEDlg::OnStartStop() {
  if (m_context.doc.m_uaeRunning == 1) {
    if (m_prompts.Message(NoticeTitle(), RunStopQuestion(), PromptIcon::Information,
                          PromptButtons::OkCancel) != PromptAnswer::Ok)
      return;
    // The run may have ended by itself while the question was open.
    EndUaeRunEarly(m_context, {}, EarlyEndNotice::Now);
  } else {
    // The six-port pulse loop shares the runner's counters.
    if (AutomaticRunActive(m_context)) {
      m_prompts.Notice(OtherRunActiveText());
      return;
    }
    // Comes after the check for another run, so that refusal leaves half-filled step dialogs open,
    // and before StartUaeRun, so that they are closed before the runner uses the records.
    CloseStepMakers();
    // A started run ends the series of templates, and the next file opened replaces the program. A
    // failed start keeps the count, so the series can go on.
    if (StartUaeRun(m_context)) m_templateCount = 0;
  }
  // The refresh reads the running flag again and does not assume the outcome, so a failed start
  // keeps the start label.
  RefreshButtons();
  RefreshProgramList();
}
