/*
 * Takes a count and an interval for six-port valve pulses and uses them according to the mode: to
 * start a pulse loop at once, to add a pulse step to the program, or only to show a stored step.
 * LoadValues picks the starting values for the mode and UpdateData shows them. OnOK reads them
 * back, checks them with Refusal and passes them to StoreStep or StartLoop.
 */
#include "CSixWayPulseSetDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "DialogUnits.h"
#include "IntegerEdits.h"
#include "Prompts.h"
#include "StepContext.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr QSize kDialogSize = DluSize(160, 76);
constexpr int kLabelX = 10;
constexpr int kLabelWidth = 46;
constexpr int kEditX = 58;
constexpr int kEditWidth = 50;
constexpr int kUnitX = 111;
constexpr int kRowHeight = 14;
constexpr int kCountRow = 10;
constexpr int kIntervalRow = 30;
constexpr QRect kOkButton = DluRect(100, 54, 50, 14);

void AddLabel(QWidget* parent, const QString& text, QRect at) {
  // The parent owns the label and deletes it.
  auto* label = new QLabel(text, parent);
  label->setGeometry(at);
}

}  // namespace

CSixWayPulseSetDlg::CSixWayPulseSetDlg(Mode mode, int index, StepContext& context, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_index(index), m_context(context) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("六通阀脉冲设置"));
  setFixedSize(kDialogSize);
  BuildControls();
  // Needs the mode and index set by the initialisers, and must precede UpdateData, which shows
  // what was loaded.
  LoadValues();
  UpdateData(false);
  m_okButton->setEnabled(m_mode != kViewMode);
  connect(m_okButton, &QPushButton::clicked, this, &CSixWayPulseSetDlg::OnOK);
}

void CSixWayPulseSetDlg::BuildControls() {
  AddLabel(this, tr("次数："), DluRect(kLabelX, kCountRow, kLabelWidth, kRowHeight));
  m_countEdit = NewIntegerEdit(this);
  m_countEdit->setGeometry(DluRect(kEditX, kCountRow, kEditWidth, kRowHeight));
  AddLabel(this, tr("等待时间："), DluRect(kLabelX, kIntervalRow, kLabelWidth, kRowHeight));
  m_intervalEdit = NewIntegerEdit(this);
  m_intervalEdit->setGeometry(DluRect(kEditX, kIntervalRow, kEditWidth, kRowHeight));
  AddLabel(this, QStringLiteral("min"), DluRect(kUnitX, kIntervalRow, 20, kRowHeight));
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

// Each mode opens on what it last used: the loop on its last count and
// interval, a new step on the pulse step made last, a view on its step.
void CSixWayPulseSetDlg::LoadValues() {
  const CKIVDoc& doc = m_context.doc;
  switch (m_mode) {
    case kStandaloneMode:
      m_count = doc.m_pulseCount;
      m_interval = doc.m_pulseInterval;
      break;
    case kAddMode:
      m_count = doc.m_pulseEdit.count;
      m_interval = doc.m_pulseEdit.interval;
      break;
    case kViewMode:
      // If the index has no pulse record, the members keep their initial values.
      if (const PulseStepRecord* step = UaeStepRecordAt<UaeStepType::Pulse>(doc, m_index)) {
        m_count = step->count;
        m_interval = step->interval;
      }
      break;
  }
}

bool CSixWayPulseSetDlg::UpdateData(bool save) {
  if (!save) {
    ShowInteger(*m_countEdit, m_count);
    ShowInteger(*m_intervalEdit, m_interval);
    return true;
  }
  const auto count = ReadInteger(*m_countEdit);
  const auto interval = ReadInteger(*m_intervalEdit);
  // Both numbers are read before either member changes, so a failed read leaves the earlier pair
  // intact.
  if (!count || !interval) {
    m_context.prompts.Notice(NotAnInteger());
    return false;
  }
  m_count = *count;
  m_interval = *interval;
  return true;
}

void CSixWayPulseSetDlg::OnOK() {
  if (m_mode == kViewMode || !UpdateData(true)) return;
  // A count of 0 or less acts as a cancel in both editing modes: the dialog closes without a
  // notice and nothing is stored or started. This must come before Refusal, which could otherwise
  // answer with a message.
  if (m_count <= 0) {
    reject();
    return;
  }
  if (const QString refusal = Refusal(m_count, m_interval); !refusal.isEmpty()) {
    m_context.prompts.Notice(refusal);
    return;
  }
  if (m_mode == kAddMode)
    StoreStep();
  else
    StartLoop();
}

QString CSixWayPulseSetDlg::Refusal(std::int32_t count, std::int32_t interval) {
  // The count is judged first, so if both values are out of range only the count is reported.
  if (!WithinLimit(LimitId::PulseCount, count)) return InvalidText(LimitId::PulseCount);
  if (!WithinLimit(LimitId::PulseInterval, interval)) return InvalidText(LimitId::PulseInterval);
  return {};
}

void CSixWayPulseSetDlg::StoreStep() {
  CKIVDoc& doc = m_context.doc;
  // Saved before the addition, so the next dialog in add mode opens on these values even if the
  // program refuses the step.
  doc.m_pulseEdit = {m_count, m_interval};
  const UaeEditResult result = AddUaeStep<UaeStepType::Pulse>(doc, doc.m_pulseEdit, m_index);
  if (const QString refusal = UaeEditRefusal(result); !refusal.isEmpty())
    m_context.prompts.Notice(refusal);
  // The callback runs only for a step that was really added, and only if one was set. The dialog
  // closes in either case.
  if (result == UaeEditResult::Done && stepAdded) stepAdded();
  accept();
}

void CSixWayPulseSetDlg::StartLoop() {
  // Checked when the user confirms, since the dialog may have been open while another run began.
  // Returning without accept() keeps it open with its values, so "确定" can be pressed again later.
  if (AutomaticRunActive(m_context)) {
    m_context.prompts.Notice(OtherRunActiveText());
    return;
  }
  StartSixPortPulseLoop(m_context, m_count, m_interval);
  accept();
}
