/*
 * Edits or shows one heating step, whose data lives in two places until it is stored. The segments
 * sit in the document's heating edit fields, where the separate heating dialog works on them,
 * while the condition and the furnace position are members mirrored by two lists. The constructor
 * fills both places, from the stored record in view mode or with no segments in add mode. OnOK
 * reads the lists, joins both places into one record, checks it and hands it to the program edit
 * rules.
 */
#include "CUAEHeatDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "CHeatDlg.h"
#include "CKIVDoc.h"
#include "CommandLimits.h"
#include "DialogUnits.h"
#include "HeatProgram.h"
#include "Prompts.h"
#include "StepContext.h"
#include "UaeProgramEdit.h"

namespace {

constexpr QSize kDialogSize = DluSize(180, 96);
constexpr QRect kHeatButton = DluRect(10, 10, 70, 14);
constexpr int kLabelX = 10;
constexpr int kLabelWidth = 76;
constexpr int kListX = 88;
// The lists run from 88 to 170, clear of the labels, which end at 86, and leave a margin of 10 in
// the width of 180.
constexpr int kListWidth = 82;
constexpr int kRowHeight = 14;
constexpr int kNextStepRow = 34;
constexpr int kFurnaceRow = 54;
constexpr QRect kOkButton = DluRect(120, 76, 50, 14);

}  // namespace

CUAEHeatDlg::CUAEHeatDlg(Mode mode, int index, StepContext& context, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_index(index), m_context(context) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("程序升温"));
  setFixedSize(kDialogSize);
  BuildControls();
  CKIVDoc& doc = m_context.doc;
  if (m_mode == kViewMode) {
    const HeatStepRecord* step = UaeStepRecordAt<UaeStepType::Heating>(doc, m_index);
    // An index that names no heating record gives a null pointer, and a default record is shown in
    // its place.
    ShowStep(step ? *step : HeatStepRecord{});
    m_okButton->setEnabled(false);
  } else {
    // Setting the count to 0 is enough to empty the program: the arrays keep their old values, but
    // the count says how many entries are in use.
    doc.m_uaeSegCount = 0;
  }
  UpdateData(false);
  connect(m_heatButton, &QPushButton::clicked, this, &CUAEHeatDlg::OnHeatProgram);
  connect(m_okButton, &QPushButton::clicked, this, &CUAEHeatDlg::OnOK);
}

void CUAEHeatDlg::BuildControls() {
  m_heatButton = new QPushButton(tr("程序升温"), this);
  m_heatButton->setGeometry(kHeatButton);
  m_heatButton->setAutoDefault(false);

  auto* nextLabel = new QLabel(tr("进行下一步的时间："), this);
  nextLabel->setGeometry(DluRect(kLabelX, kNextStepRow, kLabelWidth, kRowHeight));
  m_nextStepList = new QComboBox(this);
  m_nextStepList->setGeometry(DluRect(kListX, kNextStepRow, kListWidth, kRowHeight));
  // The list index is stored directly as the step's condition, so these texts must stay in the
  // order of the kNextAfter constants. The furnace list below depends on its order in the same
  // way.
  m_nextStepList->addItems({tr("升温启动后"), tr("到达最高温后"), tr("升温结束后")});

  auto* furnaceLabel = new QLabel(tr("电炉："), this);
  furnaceLabel->setGeometry(DluRect(kLabelX, kFurnaceRow, kLabelWidth, kRowHeight));
  m_furnaceList = new QComboBox(this);
  m_furnaceList->setGeometry(DluRect(kListX, kFurnaceRow, kListWidth, kRowHeight));
  m_furnaceList->addItems({tr("1号"), tr("2号")});

  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

// The stored step goes to the heating edit fields, where the heating dialog
// shows it, and its condition and furnace position to the lists. Values a
// template brought from elsewhere that name no list item show the first one.
void CUAEHeatDlg::ShowStep(const HeatStepRecord& step) {
  CKIVDoc& doc = m_context.doc;
  const HeatSegments segments = SegmentsOf(step);
  doc.m_uaeSegCount = segments.count;
  doc.m_uaeTemp = segments.temp;
  doc.m_uaeRate = segments.rate;
  doc.m_uaeHold = segments.hold;
  // A value below the range becomes the first constant and one above it the last, so UpdateData
  // always gets an index that the list has.
  m_nextStep = std::clamp(step.nextStep, kNextAfterHeatStart, kNextAfterHeatEnd);
  m_furnacePosition = std::clamp(step.furnacePosition, kFurnacePosition1, kFurnacePosition2);
}

void CUAEHeatDlg::UpdateData(bool save) {
  if (!save) {
    m_nextStepList->setCurrentIndex(m_nextStep);
    m_furnaceList->setCurrentIndex(m_furnacePosition);
    return;
  }
  m_nextStep = m_nextStepList->currentIndex();
  m_furnacePosition = m_furnaceList->currentIndex();
}

CHeatDlg* CUAEHeatDlg::HeatDialog() const {
  return m_heatDlg.data();
}

void CUAEHeatDlg::OnHeatProgram() {
  // The QPointer turns null when the heating dialog is destroyed, so a new one is created only
  // when none exists. Two at once would edit the same fields in the document.
  if (m_heatDlg) {
    m_heatDlg->showNormal();
    m_heatDlg->raise();
    m_heatDlg->activateWindow();
    return;
  }
  m_heatDlg = new CHeatDlg(CHeatDlg::kStepMode, m_context.doc, m_context.commands, m_context.pause,
                           m_context.prompts, m_context.frame, this);
  m_heatDlg->show();
}

HeatStepRecord CUAEHeatDlg::EditedStep() const {
  const CKIVDoc& doc = m_context.doc;
  // The segments come from the document but the other two values from the members, so
  // UpdateData(true) must run first or a changed list is missed. The count is clamped before the
  // record is built from it.
  HeatStepRecord step = StepRecordOf(
      {ClampSegmentCount(doc.m_uaeSegCount), doc.m_uaeTemp, doc.m_uaeRate, doc.m_uaeHold});
  step.nextStep = m_nextStep;
  step.furnacePosition = m_furnacePosition;
  return step;
}

QString CUAEHeatDlg::Refusal(const HeatStepRecord& step) {
  // The count is tested first, so an empty program gets the hint to add segments and not a message
  // about limits.
  if (step.segmentCount <= 0) return NoSegmentsText();
  return HeatStepOutsideLimits(step);
}

// Without a segment there is no step to make: the user is told so and the
// dialog stays open for the program to be entered.
void CUAEHeatDlg::OnOK() {
  if (m_mode != kAddMode) return;
  UpdateData(true);
  const HeatStepRecord step = EditedStep();
  if (const QString refusal = Refusal(step); !refusal.isEmpty()) {
    m_context.prompts.Notice(refusal);
    return;
  }
  CKIVDoc& doc = m_context.doc;
  // The record is a separate copy, so the edit fields can be cleared afterwards. If the edit rules
  // refuse the step, the user is told why, stepAdded is not called, and the dialog still closes.
  const UaeEditResult result = AddUaeStep<UaeStepType::Heating>(doc, step, m_index);
  if (const QString refusal = UaeEditRefusal(result); !refusal.isEmpty())
    m_context.prompts.Notice(refusal);
  doc.m_uaeSegCount = 0;
  if (result == UaeEditResult::Done && stepAdded) stepAdded();
  // Closing comes last because the dialog deletes itself once closed, and stepAdded is one of its
  // members.
  accept();
}
