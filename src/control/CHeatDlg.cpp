/*
 * Edits a heating program segment by segment and switches the cold trap. Each dialog works on its
 * own copy, m_segments, and the buttons carry it to the document: in manual mode the start button
 * stores and sends it and starts the frame's monitor, while in the other mode the same button
 * stores it in the m_uae fields and closes. While a program runs, an added or changed segment is
 * also sent straight away. Open manual dialogs are kept in a static list and take the run state
 * from the document, on a timer and right after one of them changes it.
 */
#include "CHeatDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "CommandSender.h"
#include "DialogUnits.h"
#include "FrameHooks.h"
#include "IntegerEdits.h"
#include "Pause.h"
#include "Prompts.h"
#include "TimerIds.h"

namespace {

// Open manual dialogs, oldest first. The toolbar and the gas path panel may
// each open one; the completion monitor needs the one still on screen.
std::vector<CHeatDlg*>& ManualDialogs() {
  // Created on first use. The pointers do not own the dialogs: the constructor adds each manual
  // dialog and Forget removes it.
  static std::vector<CHeatDlg*> dialogs;
  return dialogs;
}

constexpr int kListWidthDlu = 330;
constexpr int kListHeightDlu = 110;
constexpr int kEditWidthDlu = 50;

// The captions are functions so that tr() runs at each use, with the translation installed at that
// time; a constant would be fixed before main.
QString AddCaption() {
  return CHeatDlg::tr("添加");
}
QString ModifyCaption() {
  return CHeatDlg::tr("修改");
}
QString StartCaption() {
  return CHeatDlg::tr("开始升温");
}
QString StopCaption() {
  return CHeatDlg::tr("停止升温");
}
QString StoreCaption() {
  return CHeatDlg::tr("确定");
}
QString ColdStartCaption() {
  return CHeatDlg::tr("开始");
}
QString ColdStopCaption() {
  return CHeatDlg::tr("停止");
}

}  // namespace

CHeatDlg::CHeatDlg(Mode mode, CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
                   FrameHooks& frame, QWidget* parent)
    : QDialog(parent),
      m_mode(mode),
      m_doc(doc),
      m_commands(commands),
      m_pause(pause),
      m_prompts(prompts),
      m_frame(frame) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("升温控制"));
  BuildWidgets();
  // LoadProgram must come before FillList and ShowRunState, which read m_segments and m_running,
  // and the cold setpoint must be copied before UpdateData(false) shows it.
  LoadProgram();
  m_editColdTemp = m_doc.m_coldTemp;
  UpdateData(false);
  FillList();
  ShowRunState();
  // Only manual dialogs enter the list, so OpenManualDialog cannot return a step dialog. In step
  // mode the cold trap button is disabled, because it acts on the instrument directly.
  if (m_mode == kManualMode) {
    ManualDialogs().push_back(this);
    m_doc.m_heatDlgOpen = 1;
    m_syncTimer.setInterval(kSyncMs);
    connect(&m_syncTimer, &QTimer::timeout, this, &CHeatDlg::SyncRunState);
    m_syncTimer.start();
  } else {
    m_coldButton->setEnabled(false);
  }
}

// Covers a dialog destroyed without being closed, for example together with its parent. After a
// normal close done() has already called Forget, and the second call finds nothing.
CHeatDlg::~CHeatDlg() {
  Forget();
}

// Returns the most recently opened manual dialog, or null when none is open; after that one
// closes, the next older one takes its place.
CHeatDlg* CHeatDlg::OpenManualDialog() {
  auto& dialogs = ManualDialogs();
  return dialogs.empty() ? nullptr : dialogs.back();
}

// The widgets are made without a parent; adding them to the layouts gives them one, and with it an
// owner.
void CHeatDlg::BuildWidgets() {
  m_segmentLabel = new QLabel;
  m_tempEdit = NewIntegerEdit();
  m_rateEdit = NewIntegerEdit();
  m_holdEdit = NewIntegerEdit();
  m_coldEdit = NewIntegerEdit();
  for (QLineEdit* edit : {m_tempEdit, m_rateEdit, m_holdEdit, m_coldEdit})
    edit->setFixedWidth(DluX(kEditWidthDlu));
  m_list = new QListWidget;
  m_list->setMinimumSize(DluSize(kListWidthDlu, kListHeightDlu));
  m_addButton = new QPushButton(AddCaption());
  m_clearButton = new QPushButton(tr("清空"));
  m_startButton = new QPushButton(StartCaption());
  m_coldButton = new QPushButton(ColdStartCaption());
  m_startButton->setDefault(false);
  m_startButton->setAutoDefault(false);
  // Without auto-default buttons, Enter in an edit does not press one of them and add, clear or
  // start something unasked.
  for (QPushButton* b : {m_addButton, m_clearButton, m_coldButton}) b->setAutoDefault(false);

  auto* edits = new QGridLayout;
  // QT_TR_NOOP only marks the names for the translation tools; the lookup happens in tr(row.name)
  // below.
  const struct {
    const char* name;
    QLineEdit* edit;
    const char* unit;
    LimitId limit;
  } rows[] = {{QT_TR_NOOP("温度："), m_tempEdit, "℃", LimitId::HeatTemp},
              {QT_TR_NOOP("升温速率："), m_rateEdit, "℃/min", LimitId::HeatRate},
              {QT_TR_NOOP("恒温时间："), m_holdEdit, "min", LimitId::HeatHold}};
  edits->addWidget(m_segmentLabel, 0, 0, 1, 3);
  int r = 1;
  for (const auto& row : rows) {
    edits->addWidget(new QLabel(tr(row.name)), r, 0, Qt::AlignRight);
    edits->addWidget(row.edit, r, 1);
    edits->addWidget(new QLabel(QStringLiteral("%1(%2)").arg(QString::fromUtf8(row.unit),
                                                             LimitBoundsText(row.limit))),
                     r, 2);
    ++r;
  }
  edits->setColumnStretch(3, 1);
  // The loop has left r one past the last row: after rows 1, 2 and 3 it is 4, so the button lands
  // in row 3 beside the hold time.
  edits->addWidget(m_addButton, r - 1, 4);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_clearButton);
  actions->addWidget(m_startButton);

  auto* bed = new QGroupBox(tr("床层"));
  auto* bedLayout = new QVBoxLayout(bed);
  bedLayout->addLayout(edits);
  bedLayout->addWidget(m_list);
  bedLayout->addLayout(actions);

  auto* cold = new QGroupBox(tr("低温"));
  auto* coldLayout = new QHBoxLayout(cold);
  coldLayout->addWidget(new QLabel(tr("温度：")));
  coldLayout->addWidget(m_coldEdit);
  coldLayout->addWidget(
      new QLabel(QStringLiteral("℃(%1 ~ %2)").arg(kColdTempMax).arg(kColdTempMin)));
  coldLayout->addStretch(1);
  coldLayout->addWidget(m_coldButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bed);
  layout->addWidget(cold);
  // Ties the dialog to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_list, &QListWidget::currentRowChanged, this, &CHeatDlg::OnSelectRow);
  connect(m_addButton, &QPushButton::clicked, this, &CHeatDlg::OnAddOrModify);
  connect(m_clearButton, &QPushButton::clicked, this, &CHeatDlg::OnClear);
  connect(m_startButton, &QPushButton::clicked, this, &CHeatDlg::OnStartStop);
  connect(m_coldButton, &QPushButton::clicked, this, &CHeatDlg::OnColdStartStop);
}

void CHeatDlg::LoadProgram() {
  if (m_mode == kManualMode) {
    m_segments = ManualProgram(m_doc);
    m_running = m_doc.m_programRunning;
  } else {
    // The stored count is clamped before use because it later bounds the loops and indexes over
    // the segment arrays.
    m_segments = {ClampSegmentCount(m_doc.m_uaeSegCount), m_doc.m_uaeTemp, m_doc.m_uaeRate,
                  m_doc.m_uaeHold};
  }
}

// Saving stops at the first unreadable edit, with the focus on it; fields before it have already
// reached their members, later ones have not. All four edits take part each time, so adding a
// segment needs a readable cold setpoint, and switching the cold trap needs readable segment
// fields.
bool CHeatDlg::UpdateData(bool save) {
  struct Binding {
    QLineEdit* edit;
    std::int32_t* value;
  };
  const Binding bindings[] = {{m_tempEdit, &m_editTemp},
                              {m_rateEdit, &m_editRate},
                              {m_holdEdit, &m_editHold},
                              {m_coldEdit, &m_editColdTemp}};
  if (!save) {
    for (const Binding& b : bindings) ShowInteger(*b.edit, *b.value);
    return true;
  }
  for (const Binding& b : bindings) {
    const std::optional<int> value = ReadInteger(*b.edit);
    if (!value) {
      m_prompts.Notice(NotAnInteger());
      b.edit->setFocus();
      b.edit->selectAll();
      return false;
    }
    *b.value = *value;
  }
  return true;
}

void CHeatDlg::FillList() {
  // Keeps the clearing and refilling from reaching OnSelectRow, which would switch to modifying a
  // row nobody chose.
  m_list->blockSignals(true);
  m_list->clear();
  // The header takes row 0, so segment n stands in list row n.
  m_list->addItem(SegmentListHeader());
  for (int i = 0; i < m_segments.count; ++i)
    m_list->addItem(SegmentRow(i + 1, m_segments.temp[i], m_segments.rate[i], m_segments.hold[i]));
  m_list->blockSignals(false);
  ShowAddMode();
}

// Back to adding: the caption, the rate edit and the label for the next
// segment; the row is deselected so that clicking it again modifies it.
void CHeatDlg::ShowAddMode() {
  m_modifying = false;
  m_addButton->setText(AddCaption());
  m_rateEdit->setEnabled(true);
  m_segmentLabel->setText(NextSegmentLabel(m_segments.count));
  m_list->blockSignals(true);
  m_list->setCurrentRow(-1);
  m_list->blockSignals(false);
}

void CHeatDlg::ShowRunState() {
  if (m_mode == kManualMode) {
    m_startButton->setText(m_running ? StopCaption() : StartCaption());
    m_clearButton->setEnabled(!m_running);
  } else {
    m_startButton->setText(StoreCaption());
  }
  m_coldButton->setText(m_doc.m_coldOn == 1 ? ColdStopCaption() : ColdStartCaption());
}

// Takes over only the run flag; segments entered in another dialog are not copied, and this dialog
// keeps its own m_segments.
void CHeatDlg::SyncRunState() {
  if (m_mode == kManualMode) m_running = m_doc.m_programRunning;
  ShowRunState();
}

// Ignores the header (row 0) and "no selection" (-1). Row 3 is segment 3 and array index 2. The
// rate edit is locked while modifying, so the segment keeps its rate and only temperature and hold
// can change.
void CHeatDlg::OnSelectRow(int row) {
  if (row <= 0 || row > m_segments.count) return;
  m_selectedRow = row;
  m_modifying = true;
  m_addButton->setText(ModifyCaption());
  m_rateEdit->setEnabled(false);
  m_segmentLabel->setText(SegmentLabel(row));
  m_editTemp = m_segments.temp[row - 1];
  m_editRate = m_segments.rate[row - 1];
  m_editHold = m_segments.hold[row - 1];
  ShowInteger(*m_tempEdit, m_editTemp);
  ShowInteger(*m_rateEdit, m_editRate);
  ShowInteger(*m_holdEdit, m_editHold);
}

void CHeatDlg::OnAddOrModify() {
  // A full program refuses new segments but still lets existing ones be modified.
  if (!m_modifying && m_segments.count >= kMaxHeatSegments) return;
  if (!UpdateData(true)) return;
  const QString problem = CheckSegment(m_editTemp, m_editRate, m_editHold);
  if (!problem.isEmpty()) {
    m_prompts.Notice(problem);
    return;
  }
  // Segments added or changed while the program runs go to the instrument at once.
  if (m_mode == kManualMode) SyncRunState();
  const bool sendNow = m_mode == kManualMode && m_running;
  // With two segments stored, adding writes index 2 and shows segment 3, while modifying list row
  // 2 writes index 1.
  const int index = m_modifying ? m_selectedRow - 1 : m_segments.count;
  m_segments.temp[index] = m_editTemp;
  m_segments.rate[index] = m_editRate;
  m_segments.hold[index] = m_editHold;
  const QString row = SegmentRow(index + 1, m_editTemp, m_editRate, m_editHold);
  if (m_modifying) {
    m_list->item(m_selectedRow)->setText(row);
  } else {
    m_list->addItem(row);
    ++m_segments.count;
  }
  // During a run the document must match what the instrument is given, so the one segment is
  // copied there before it is sent. The count was raised above and already includes a new segment.
  // With no run, the change stays in m_segments until the program is started.
  if (sendNow) {
    m_doc.m_heatTemp[index] = m_editTemp;
    m_doc.m_heatRate[index] = m_editRate;
    m_doc.m_heatHold[index] = m_editHold;
    if (!m_modifying) m_doc.m_heatSegCount = m_segments.count;
    SendSegment(index);
  }
  ShowAddMode();
}

void CHeatDlg::SendSegment(int index) {
  // The instrument's segments count from 1, the arrays from 0.
  m_commands.HeatSegment(index + 1, m_segments.temp[index], m_segments.rate[index],
                         m_segments.hold[index]);
}

void CHeatDlg::OnClear() {
  if (m_mode == kManualMode) {
    SyncRunState();
    if (m_running) return;  // the running program keeps its segments
    m_doc.m_heatSegCount = 0;
  } else {
    // The step editor clears its own program; the manual one is left alone.
    m_doc.m_uaeSegCount = 0;
  }
  // Resetting the count is enough: values beyond it are not listed, and the next added segment
  // overwrites index 0.
  m_segments.count = 0;
  FillList();
}

void CHeatDlg::OnStartStop() {
  if (m_mode != kManualMode) {
    StoreStep();
    return;
  }
  // The program may have ended or been started elsewhere since the last tick, so the flag is
  // refreshed before it decides the branch. Only an idle program with at least one segment starts;
  // every other press, also one with an empty list, takes the stop path.
  SyncRunState();
  if (!m_running && m_segments.count > 0)
    StartProgram();
  else
    StopProgram();
}

// The program is stored and sent before the monitor starts, and m_heatReached is cleared first so
// that monitoring begins without the result of an earlier run. m_programRunning must be set before
// SyncAllManualDialogs, because the other dialogs read their state from it.
void CHeatDlg::StartProgram() {
  WriteManualProgram();
  SendHeatProgram(m_commands, m_pause, m_segments);
  m_running = 1;
  m_doc.m_heatReached = 0;
  m_frame.StartHeatingMonitor(StepRecordOf(m_segments));
  m_doc.m_programRunning = m_running;
  ShowRunState();
  SyncAllManualDialogs();
}

void CHeatDlg::StopProgram() {
  if (m_mode != kManualMode) return;  // a step program never runs from here
  m_commands.HeatStop();
  m_running = 0;
  m_frame.StopTimer(timer_id::kHeatMonitor);
  // Stopping also stores the program, so the document ends up with the segments of the dialog in
  // which stop was pressed.
  WriteManualProgram();
  m_doc.m_programRunning = m_running;
  ShowRunState();
  SyncAllManualDialogs();
}

// The manual program is stored whole, so that its count never refers to
// segments that were not stored with it.
void CHeatDlg::WriteManualProgram() {
  m_doc.m_heatSegCount = m_segments.count;
  m_doc.m_heatTemp = m_segments.temp;
  m_doc.m_heatRate = m_segments.rate;
  m_doc.m_heatHold = m_segments.hold;
}

void CHeatDlg::StoreStep() {
  m_doc.m_uaeSegCount = m_segments.count;
  m_doc.m_uaeTemp = m_segments.temp;
  m_doc.m_uaeRate = m_segments.rate;
  m_doc.m_uaeHold = m_segments.hold;
  // accept() leads to done() and ends the dialog; nothing is sent to the instrument here.
  accept();
}

void CHeatDlg::OnColdStartStop() {
  if (!UpdateData(true)) return;
  if (!ColdSetpointValid(m_editColdTemp)) {
    m_prompts.Notice(tr("温度 无效！"));
    return;
  }
  // The setpoint is checked and stored before the switch state is looked at, so this happens when
  // switching off as well as on.
  m_doc.m_coldTemp = m_editColdTemp;
  if (m_doc.m_coldOn == 1) {
    m_commands.ColdTrapOff();
    m_doc.m_coldOn = 0;
  } else {
    m_doc.m_coldOn = 1;
    m_commands.ColdTrapSet(m_editColdTemp);
  }
  ShowRunState();
  SyncAllManualDialogs();
}

void CHeatDlg::SyncAllManualDialogs() {
  for (CHeatDlg* dialog : ManualDialogs())
    if (dialog != this) dialog->SyncRunState();
}

// Accepting, rejecting and closing a visible dialog all pass through here. Leaving the list now,
// not at the later deletion, keeps OpenManualDialog from returning a dialog that is on its way
// out.
void CHeatDlg::done(int result) {
  Forget();
  QDialog::done(result);
}

// Closing a manual dialog leaves the program running; the document only
// notes whether any manual dialog is still open.
void CHeatDlg::Forget() {
  auto& dialogs = ManualDialogs();
  const auto it = std::find(dialogs.begin(), dialogs.end(), this);
  // Makes repeated calls harmless and keeps step dialogs, which were never listed, from changing
  // the flag. With two manual dialogs open, closing the first leaves m_heatDlgOpen at 1 and
  // closing the second sets it to 0.
  if (it == dialogs.end()) return;
  dialogs.erase(it);
  m_doc.m_heatDlgOpen = dialogs.empty() ? 0 : 1;
}
