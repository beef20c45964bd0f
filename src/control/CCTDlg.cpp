/*
 * Edits and switches one zone, either live or within a step being edited. ZoneOn, ZoneTemp and
 * SetZone hide which of the two is meant, so the button and edit logic is the same for both. The
 * setpoint travels from the edit through UpdateData to m_editTemp, is checked against the limit
 * and goes on to SetZone; ShowZoneState then reads the result back.
 */
#include "CCTDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "DialogUnits.h"
#include "IntegerEdits.h"
#include "Pause.h"
#include "Prompts.h"

namespace {

constexpr int kComboWidthDlu = 80;
constexpr int kEditWidthDlu = 50;

QString StartCaption() {
  return CCTDlg::tr("开始升温");
}
QString StopCaption() {
  return CCTDlg::tr("停止升温");
}

}  // namespace

// The zone is clamped because it later indexes the zone arrays unchecked.
CCTDlg::CCTDlg(int zone, PanelMode mode, CKIVDoc& doc, CommandSender& commands, Prompts& prompts,
               QWidget* parent)
    : QDialog(parent),
      m_zone(std::clamp(zone, 0, kZoneCount - 1)),
      m_mode(mode),
      m_doc(doc),
      m_commands(commands),
      m_prompts(prompts) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("恒温控制"));

  m_category = new QComboBox;
  m_category->addItem(ZoneName(m_zone));
  // Wider only where the zone's name needs it; the row has room to its right.
  m_category->setFixedWidth(std::max(DluX(kComboWidthDlu), m_category->sizeHint().width()));
  m_tempEdit = NewIntegerEdit();
  m_tempEdit->setFixedWidth(DluX(kEditWidthDlu));
  m_startButton = new QPushButton(StartCaption());
  // Keeps Enter in the temperature edit from starting or stopping the zone.
  m_startButton->setAutoDefault(false);
  m_startButton->setEnabled(m_mode != kPanelViewStep);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("类别：")), 0, 0, Qt::AlignRight);
  grid->addWidget(m_category, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("温度：")), 1, 0, Qt::AlignRight);
  grid->addWidget(m_tempEdit, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("℃(%1)").arg(LimitBoundsText(LimitId::ZoneTemp))), 1,
                  2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_startButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Connected after the list is filled, so adding the entry does not call OnCategoryChange before
  // the edit and button exist; the call below does the first fill instead.
  connect(m_category, &QComboBox::currentIndexChanged, this, &CCTDlg::OnCategoryChange);
  connect(m_startButton, &QPushButton::clicked, this, &CCTDlg::OnStartStop);
  OnCategoryChange();
}

QString CCTDlg::ZoneName(int zone) {
  // The :: is needed: without it the method would call itself without end.
  return ::ZoneName(zone);
}

// In the step-editing modes the dialog works on the step being edited.
std::uint8_t CCTDlg::ZoneOn() const {
  return m_mode == kPanelManual ? m_doc.m_zoneOn[m_zone] : m_doc.m_stepEdit.zoneOn[m_zone];
}

std::int32_t CCTDlg::ZoneTemp() const {
  return m_mode == kPanelManual ? m_doc.m_zoneTemp[m_zone] : m_doc.m_stepEdit.zoneTemp[m_zone];
}

// A live zone is part of the commanded gas-path state, so it changes through
// the document's one writer, which sends ZoneSet or ZoneOff once.
void CCTDlg::SetZone(std::uint8_t on, std::int32_t temp) {
  if (m_mode != kPanelManual) {
    m_doc.m_stepEdit.zoneOn[m_zone] = on;
    m_doc.m_stepEdit.zoneTemp[m_zone] = temp;
    return;
  }
  // Starts from the whole commanded state so that the other zones and the gas path keep their
  // values.
  GasPathStep next = CommandedGasPath(m_doc);
  next.zoneOn[m_zone] = on;
  next.zoneTemp[m_zone] = temp;
  NoPause noPause;
  ApplyGasPathStep(m_doc, next, m_commands, noPause);
}

// When the text is no whole number, m_editTemp keeps its old value and the text is selected for
// retyping.
bool CCTDlg::UpdateData(bool save) {
  if (!save) {
    ShowInteger(*m_tempEdit, m_editTemp);
    return true;
  }
  const std::optional<int> value = ReadInteger(*m_tempEdit);
  if (!value) {
    m_prompts.Notice(NotAnInteger());
    m_tempEdit->setFocus();
    m_tempEdit->selectAll();
    return false;
  }
  m_editTemp = *value;
  return true;
}

void CCTDlg::OnCategoryChange() {
  // Takes the stored setpoint, dropping anything typed but not started.
  m_editTemp = ZoneTemp();
  UpdateData(false);
  ShowZoneState();
}

void CCTDlg::ShowZoneState() {
  const bool on = ZoneOn() == 1;
  m_startButton->setText(on ? StopCaption() : StartCaption());
  // The setpoint is locked while the zone is on; changing it means stopping, typing and starting
  // again.
  m_tempEdit->setEnabled(!on);
}

void CCTDlg::OnStartStop() {
  if (m_mode == kPanelViewStep) return;  // a stored step is only shown
  if (!UpdateData(true)) return;
  // Checked for stopping too: the edit then holds the setpoint in force.
  if (!WithinLimit(LimitId::ZoneTemp, m_editTemp)) {
    m_prompts.Notice(InvalidText(LimitId::ZoneTemp));
    return;
  }
  if (ZoneOn() != 1) {
    SetZone(1, m_editTemp);
  } else {
    // Switching off passes the stored setpoint back, so it is still there for the next start.
    SetZone(0, ZoneTemp());
  }
  ShowZoneState();
}
