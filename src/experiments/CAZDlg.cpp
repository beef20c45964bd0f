/*
 * Edits or shows one zeroing step, held in m_criterion, m_count and m_band between the controls
 * and the document. The constructor builds the controls, loads the stored record in view mode and
 * shows the members. OnOK goes the other way: UpdateData reads the controls, Refusal judges the
 * step, and AddUaeStep puts it into the program.
 */
#include "CAZDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "IntegerEdits.h"
#include "Prompts.h"
#include "UaeProgramEdit.h"

namespace {

constexpr QSize kDialogSize = DluSize(200, 90);
constexpr QRect kGroup = DluRect(7, 7, 186, 56);
constexpr int kRadioX = 14;
constexpr int kRadioWidth = 100;
constexpr int kEditX = 116;
constexpr int kEditWidth = 40;
constexpr int kUnitX = 159;
constexpr int kRowHeight = 14;
constexpr int kCountRow = 22;
constexpr int kBandRow = 42;
constexpr QRect kOkButton = DluRect(143, 70, 50, 14);

}  // namespace

CAZDlg::CAZDlg(Mode mode, int index, CKIVDoc& doc, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_index(index), m_doc(doc), m_prompts(prompts) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("基线调零"));
  setFixedSize(kDialogSize);
  BuildControls();
  if (m_mode == kViewMode) {
    // Without a zeroing record at this index the members keep their defaults, and those are shown.
    if (const ZeroStepRecord* step = UaeStepRecordAt<UaeStepType::Zeroing>(m_doc, m_index)) {
      m_criterion = step->criterion;
      m_count = step->count;
      m_band = step->band;
    }
    m_okButton->setEnabled(false);
  }
  UpdateData(false);
  connect(m_okButton, &QPushButton::clicked, this, &CAZDlg::OnOK);
}

void CAZDlg::BuildControls() {
  auto* group = new QGroupBox(tr("基线调稳标准"), this);
  group->setGeometry(kGroup);
  // The radio buttons sit on the dialog, as one group of their own.
  m_countRadio = new QRadioButton(tr("调零次数(>%1)：").arg(kMinCount - 1), this);
  m_countRadio->setGeometry(DluRect(kRadioX, kCountRow, kRadioWidth, kRowHeight));
  m_bandRadio = new QRadioButton(tr("电压变动范围(>%1)：±").arg(kMinBand - 1), this);
  m_bandRadio->setGeometry(DluRect(kRadioX, kBandRow, kRadioWidth, kRowHeight));
  m_countEdit = NewIntegerEdit(this);
  m_countEdit->setGeometry(DluRect(kEditX, kCountRow, kEditWidth, kRowHeight));
  m_bandEdit = NewIntegerEdit(this);
  m_bandEdit->setGeometry(DluRect(kEditX, kBandRow, kEditWidth, kRowHeight));
  auto* unit = new QLabel(QStringLiteral("uv"), this);
  unit->setGeometry(DluRect(kUnitX, kBandRow, 20, kRowHeight));
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

bool CAZDlg::UpdateData(bool save) {
  if (!save) {
    // A criterion other than kZeroByBand is shown as the count, so one button is checked whatever
    // a record holds.
    m_countRadio->setChecked(m_criterion != kZeroByBand);
    m_bandRadio->setChecked(m_criterion == kZeroByBand);
    ShowInteger(*m_countEdit, m_count);
    ShowInteger(*m_bandEdit, m_band);
    return true;
  }
  const auto count = ReadInteger(*m_countEdit);
  const auto band = ReadInteger(*m_bandEdit);
  // Both edits must hold a whole number, even the one whose criterion is not chosen. The members
  // change only after both were read.
  if (!count || !band) {
    m_prompts.Notice(NotAnInteger());
    return false;
  }
  m_criterion = m_bandRadio->isChecked() ? kZeroByBand : kZeroByCount;
  m_count = *count;
  m_band = *band;
  return true;
}

QString CAZDlg::Refusal(const ZeroStepRecord& step) {
  const bool byBand = step.criterion == kZeroByBand;
  const LimitId id = byBand ? LimitId::ZeroBand : LimitId::ZeroCount;
  const std::int32_t value = byBand ? step.band : step.count;
  // The dialog's own minimum comes first: a band of 5 is below 6 and gets the specific message,
  // while 6 goes on to the table of limits.
  if (value < (byBand ? kMinBand : kMinCount))
    return byBand ? tr("电压变动范围不能小于%1uv！").arg(kMinBand)
                  : tr("调零次数不能少于%1次！").arg(kMinCount);
  return WithinLimit(id, value) ? QString() : InvalidText(id);
}

void CAZDlg::OnOK() {
  // The mode is tested here as well as by the disabled button, since OnOK is public.
  if (m_mode != kMakeMode || !UpdateData(true)) return;
  const ZeroStepRecord step{m_criterion, m_band, m_count};
  if (const QString refusal = Refusal(step); !refusal.isEmpty()) {
    m_prompts.Notice(refusal);
    return;
  }
  // Kept before the step is added, so the document holds these values even if AddUaeStep refuses
  // them.
  m_doc.m_zeroEdit = step;
  const UaeEditResult result = AddUaeStep<UaeStepType::Zeroing>(m_doc, step, m_index);
  if (const QString refusal = UaeEditRefusal(result); !refusal.isEmpty()) m_prompts.Notice(refusal);
  if (result == UaeEditResult::Done && stepAdded) stepAdded();
  // Closes after a refused addition too; only input that fails the checks above leaves the dialog
  // open.
  accept();
}
