/*
 * Builds the settings window, one group box per instrument setting, and puts accepted values into
 * the shared document. The constructor copies the document's values into members, and UpdateData
 * moves them between members and widgets. Each OK handler reads the widgets back, checks its own
 * field against its limit, then stores the value and, except for the loop volume, sends it to the
 * instrument. The purge runs on m_purgeRunning and a timer: the button starts it, and the button,
 * the end of the countdown, closing or destruction ends it through StopPurge.
 */
#include "CSetDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CChangePasswordDlg.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "Language.h"
#include "Prompts.h"

namespace {

// A function rather than a constant, so that tr() looks the text up when a dialog needs it and not
// during static initialisation, before a translator can be installed.
QString OkCaption() {
  return CSetDlg::tr("确定");
}
QString StartCaption() {
  return CSetDlg::tr("开始");
}
QString StopCaption() {
  return CSetDlg::tr("停止");
}

constexpr int kEditWidth = 80;     // px
constexpr int kNoticeWidth = 220;  // px; the notice wraps inside it

QComboBox* ChannelList() {
  auto* list = new QComboBox;
  // Item index and channel number differ by one: index 0 reads MFC-1. Handlers use the index for
  // the document's array and add 1 for the instrument's commands.
  for (int c = 1; c <= kGasChannelCount; ++c) list->addItem(QStringLiteral("MFC-%1").arg(c));
  list->setCurrentIndex(0);
  return list;
}

QLineEdit* NumberEdit() {
  auto* edit = new QLineEdit;
  edit->setFixedWidth(kEditWidth);
  return edit;
}

// A group button: Enter in an edit goes to its own group's button (wired by
// returnPressed), never to a dialog-wide default.
QPushButton* GroupButton(const QString& text) {
  auto* button = new QPushButton(text);
  // The button has no parent yet. Without an explicit false, Qt would treat it as auto-default as
  // soon as a layout puts it into the dialog.
  button->setAutoDefault(false);
  return button;
}

bool ReadInt(const QLineEdit* edit, std::int32_t& out) {
  bool ok = false;
  // toInt also fails on an empty text, on a fraction such as "2.5" and on a number too large for
  // int; out then keeps its old value.
  const int value = edit->text().trimmed().toInt(&ok);
  if (ok) out = value;
  return ok;
}

bool ReadFloat(const QLineEdit* edit, float& out) {
  bool ok = false;
  const float value = edit->text().trimmed().toFloat(&ok);
  // toFloat accepts the words "inf" and "nan" as numbers, so they are rejected here.
  ok = ok && std::isfinite(value);
  if (ok) out = value;
  return ok;
}

// One row: label, edit, unit, button.
void AddEditRow(QGridLayout* grid, int row, const QString& label, QLineEdit* edit,
                const QString& unit, QPushButton* button) {
  grid->addWidget(new QLabel(label), row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(new QLabel(unit), row, 2);
  grid->addWidget(button, row, 3);
  grid->setColumnStretch(2, 1);
}

}  // namespace

CSetDlg::CSetDlg(CKIVDoc& doc, CommandSender& commands, Prompts& prompts, QSettings& settings,
                 QWidget* parent)
    : QDialog(parent), m_doc(doc), m_commands(commands), m_prompts(prompts), m_settings(settings) {
  setWindowTitle(tr("设置"));
  m_purgeTimer.setInterval(kPurgeTickMs);
  connect(&m_purgeTimer, &QTimer::timeout, this, &CSetDlg::PurgeTick);

  auto* grid = new QGridLayout;
  grid->addWidget(MakeRangeGroup(), 0, 0);
  grid->addWidget(MakeOvershootGroup(), 1, 0);
  grid->addWidget(MakeLoopVolumeGroup(), 2, 0);
  grid->addWidget(MakeBridgeVoltageGroup(), 3, 0);
  grid->addWidget(MakePurgeGroup(), 0, 1, 4, 1);

  auto* passwordButton = GroupButton(tr("修改密码"));
  passwordButton->setObjectName(QStringLiteral("changePassword"));
  connect(passwordButton, &QPushButton::clicked, this, &CSetDlg::OnChangePassword);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(tr("语言：")));
  bottom->addWidget(MakeLanguageList());
  bottom->addStretch();
  bottom->addWidget(passwordButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(bottom);
  // Ties the window to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Entry 0 belongs to the channel that the list and m_rangeChannel both start with. All groups
  // must exist by now, because UpdateData(false) writes through the widget pointers they set.
  m_range = m_doc.m_flowRange[0];
  m_overshoot = m_doc.m_overshoot;
  m_loopVolume = m_doc.m_loopVolume;
  m_bridgeVoltage = m_doc.m_bridgeVoltage;
  UpdateData(false);
}

// After a normal close the flag is already clear, because done() has stopped the purge, so no
// second stop command goes out. The child widgets that StopPurge updates still exist here; the
// QWidget destructor deletes them later.
CSetDlg::~CSetDlg() {
  // Destroyed without being closed (the main window went away): a purge must
  // not be left running with nobody to end it.
  if (m_purgeRunning) StopPurge();
}

QGroupBox* CSetDlg::MakeRangeGroup() {
  auto* group = new QGroupBox(tr("流量量程"));
  auto* grid = new QGridLayout(group);
  m_rangeChannelList = ChannelList();
  m_rangeEdit = NumberEdit();
  auto* ok = GroupButton(OkCaption());
  ok->setObjectName(QStringLiteral("rangeOk"));
  grid->addWidget(new QLabel(tr("通道：")), 0, 0);
  grid->addWidget(m_rangeChannelList, 0, 1);
  AddEditRow(grid, 1, tr("量程："), m_rangeEdit, QStringLiteral("ml"), ok);
  connect(m_rangeChannelList, &QComboBox::currentIndexChanged, this,
          &CSetDlg::OnRangeChannelChanged);
  connect(m_rangeEdit, &QLineEdit::returnPressed, this, &CSetDlg::OnRangeOk);
  connect(ok, &QPushButton::clicked, this, &CSetDlg::OnRangeOk);
  return group;
}

QGroupBox* CSetDlg::MakeOvershootGroup() {
  auto* group = new QGroupBox(tr("超调抑制(程序升温)"));
  auto* grid = new QGridLayout(group);
  m_overshootEdit = NumberEdit();
  auto* ok = GroupButton(OkCaption());
  ok->setObjectName(QStringLiteral("overshootOk"));
  // The hint takes its bounds from the same limit entry that OnOvershootOk checks.
  AddEditRow(grid, 0, tr("数值："), m_overshootEdit,
             QStringLiteral("(%1)").arg(LimitBoundsText(LimitId::Overshoot)), ok);
  connect(m_overshootEdit, &QLineEdit::returnPressed, this, &CSetDlg::OnOvershootOk);
  connect(ok, &QPushButton::clicked, this, &CSetDlg::OnOvershootOk);
  return group;
}

QGroupBox* CSetDlg::MakeLoopVolumeGroup() {
  auto* group = new QGroupBox(tr("定量环体积"));
  auto* grid = new QGridLayout(group);
  m_loopVolumeEdit = NumberEdit();
  auto* ok = GroupButton(OkCaption());
  ok->setObjectName(QStringLiteral("loopVolumeOk"));
  AddEditRow(grid, 0, tr("体积："), m_loopVolumeEdit, QStringLiteral("ml"), ok);
  connect(m_loopVolumeEdit, &QLineEdit::returnPressed, this, &CSetDlg::OnLoopVolumeOk);
  connect(ok, &QPushButton::clicked, this, &CSetDlg::OnLoopVolumeOk);
  return group;
}

QGroupBox* CSetDlg::MakeBridgeVoltageGroup() {
  auto* group = new QGroupBox(tr("TCD桥压"));
  auto* grid = new QGridLayout(group);
  m_bridgeVoltageEdit = NumberEdit();
  auto* ok = GroupButton(OkCaption());
  ok->setObjectName(QStringLiteral("bridgeVoltageOk"));
  AddEditRow(grid, 0, tr("桥压："), m_bridgeVoltageEdit,
             QStringLiteral("v(%1)").arg(LimitBoundsText(LimitId::BridgeVoltage)), ok);
  connect(m_bridgeVoltageEdit, &QLineEdit::returnPressed, this, &CSetDlg::OnBridgeVoltageOk);
  connect(ok, &QPushButton::clicked, this, &CSetDlg::OnBridgeVoltageOk);
  return group;
}

QGroupBox* CSetDlg::MakePurgeGroup() {
  auto* group = new QGroupBox(tr("气路清洗"));
  auto* notice =
      new QLabel(tr("气路清洗前请将气体换成氮气或空气等无腐蚀性气体，并确保清洗气路畅通！"));
  notice->setWordWrap(true);
  notice->setFixedWidth(kNoticeWidth);
  m_remainingLabel = new QLabel;
  m_purgeChannelList = ChannelList();
  m_purgeButton = GroupButton(StartCaption());
  connect(m_purgeButton, &QPushButton::clicked, this, &CSetDlg::OnPurgeButton);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("清洗完成剩余时间[s]：")), 0, 0);
  grid->addWidget(m_remainingLabel, 0, 1);
  grid->addWidget(new QLabel(tr("通道：")), 1, 0);
  grid->addWidget(m_purgeChannelList, 1, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(m_purgeButton);

  auto* layout = new QVBoxLayout(group);
  layout->addWidget(notice);
  layout->addLayout(grid);
  layout->addLayout(buttonRow);
  layout->addStretch();
  return group;
}

void CSetDlg::UpdateData(bool save) {
  if (save) {
    m_rangeChannel = m_rangeChannelList->currentIndex();
    m_purgeChannel = m_purgeChannelList->currentIndex();
    // Every field is read whichever button was pressed, but each handler tests only its own valid
    // flag, so half-typed text in one group does not block another.
    m_rangeValid = ReadInt(m_rangeEdit, m_range);
    m_overshootValid = ReadInt(m_overshootEdit, m_overshoot);
    m_loopVolumeValid = ReadFloat(m_loopVolumeEdit, m_loopVolume);
    m_bridgeVoltageValid = ReadInt(m_bridgeVoltageEdit, m_bridgeVoltage);
    return;
  }
  // The lists go before the edits: if this changes the range channel, OnRangeChannelChanged runs
  // at once and reloads m_range, and the edit filled below then shows that value.
  m_rangeChannelList->setCurrentIndex(m_rangeChannel);
  m_purgeChannelList->setCurrentIndex(m_purgeChannel);
  m_rangeEdit->setText(QString::number(m_range));
  m_overshootEdit->setText(QString::number(m_overshoot));
  // Prints at most six significant digits, which hides float rounding: 0.1f is slightly more than
  // 0.1 but shows as "0.1".
  m_loopVolumeEdit->setText(QString::number(m_loopVolume));
  m_bridgeVoltageEdit->setText(QString::number(m_bridgeVoltage));
  ShowPurgeState();
}

// Only the purge widgets: the countdown must not overwrite what the user is
// typing in the other groups.
void CSetDlg::ShowPurgeState() {
  m_remainingLabel->setText(QString::number(m_remaining));
  m_purgeButton->setText(m_purgeRunning ? StopCaption() : StartCaption());
  m_purgeChannelList->setEnabled(!m_purgeRunning);
}

void CSetDlg::OnRangeChannelChanged(int index) {
  // A combo box reports -1 when nothing is selected, which must not reach the array.
  if (index < 0 || index >= static_cast<int>(m_doc.m_flowRange.size())) return;
  m_rangeChannel = index;
  // Shows the stored range of the new channel; a number typed for the previous channel but not
  // confirmed is dropped.
  m_range = m_doc.m_flowRange[index];
  m_rangeEdit->setText(QString::number(m_range));
}

void CSetDlg::OnRangeOk() {
  UpdateData(true);
  // The flag is needed besides the limit: after a failed parse m_range still holds an earlier
  // number, which could pass the limit check and be sent although the edit shows something else.
  if (!m_rangeValid || !WithinLimit(LimitId::FlowRange, m_range)) {
    m_prompts.Notice(InvalidText(LimitId::FlowRange));
    return;
  }
  m_doc.m_flowRange[m_rangeChannel] = m_range;
  // For list index 2 the value goes into m_flowRange[2] and the command names channel 3.
  m_commands.SetFlowRange(m_rangeChannel + 1, m_range);
}

void CSetDlg::OnOvershootOk() {
  UpdateData(true);
  if (!m_overshootValid || !WithinLimit(LimitId::Overshoot, m_overshoot)) {
    m_prompts.Notice(InvalidText(LimitId::Overshoot));
    return;
  }
  m_doc.m_overshoot = m_overshoot;
  m_commands.SetOvershootSuppression(m_overshoot);
}

void CSetDlg::OnLoopVolumeOk() {
  UpdateData(true);
  if (!m_loopVolumeValid || !WithinLimit(LimitId::LoopVolume, m_loopVolume)) {
    m_prompts.Notice(InvalidText(LimitId::LoopVolume));
    return;
  }
  // Stored in the document only; unlike the other groups, this one sends no command.
  m_doc.m_loopVolume = m_loopVolume;
}

void CSetDlg::OnBridgeVoltageOk() {
  UpdateData(true);
  if (!m_bridgeVoltageValid || !WithinLimit(LimitId::BridgeVoltage, m_bridgeVoltage)) {
    m_prompts.Notice(InvalidText(LimitId::BridgeVoltage));
    return;
  }
  m_doc.m_bridgeVoltage = m_bridgeVoltage;
  m_commands.SetBridgeVoltage(m_bridgeVoltage);
}

void CSetDlg::OnPurgeButton() {
  if (m_purgeRunning) {
    StopPurge();
    return;
  }
  if (m_prompts.Message(NoticeTitle(), tr("确定开始气路清洗？"), PromptIcon::Information,
                        PromptButtons::OkCancel) != PromptAnswer::Ok)
    return;
  m_purgeChannel = m_purgeChannelList->currentIndex();
  // Kept apart from m_purgeChannel, which UpdateData(true) rewrites on every OK click, so that the
  // stop command names the channel that was started.
  m_purgingChannel = m_purgeChannel;
  m_commands.PurgeStart(m_purgingChannel + 1);
  m_purgeRunning = true;
  m_remaining = kPurgeSeconds;
  m_purgeTimer.start();
  ShowPurgeState();
}

void CSetDlg::PurgeTick() {
  // Without a running purge, a tick would count below zero and send a stop command for nothing.
  if (!m_purgeRunning) return;
  // The count starts at 60 and falls by one per tick, so the 60th tick reaches 0 and stops the
  // purge.
  --m_remaining;
  if (m_remaining <= 0)
    StopPurge();
  else
    ShowPurgeState();
}

// Sends the stop command without checking the flag, so callers test m_purgeRunning first. Clearing
// the flag here is what keeps a later done() or the destructor from sending it again.
void CSetDlg::StopPurge() {
  m_commands.PurgeStop(m_purgingChannel + 1);
  m_purgeTimer.stop();
  m_purgeRunning = false;
  m_remaining = 0;
  ShowPurgeState();
}

void CSetDlg::reject() {
  if (m_purgeRunning) {
    if (m_prompts.Message(NoticeTitle(), tr("气路清洗将停止！"), PromptIcon::Information,
                          PromptButtons::OkCancel) != PromptAnswer::Ok)
      return;
  }
  // QDialog::reject() calls the virtual done(), and that override stops the purge. Stopping is
  // left to it, so refusing the prompt changes nothing.
  QDialog::reject();
}

void CSetDlg::done(int result) {
  // Tests the flag afresh, as the purge may have ended since reject() asked, and code that calls
  // done() directly skips the question altogether.
  if (m_purgeRunning) StopPurge();
  QDialog::done(result);
}

QComboBox* CSetDlg::MakeLanguageList() {
  m_languageList = new QComboBox;
  m_languageList->setObjectName(QStringLiteral("language"));
  // Each language names itself, so that either can be found in the other.
  m_languageList->addItem(tr("跟随系统"), QString());
  m_languageList->addItem(QStringLiteral("中文"), LanguageCode(Language::Chinese));
  m_languageList->addItem(QStringLiteral("English"), LanguageCode(Language::English));
  const int stored = m_languageList->findData(m_settings.value(kLanguageKey).toString());
  // findData returns -1 for a code that is not in the list; the maximum turns that into item 0,
  // which follows the system.
  m_languageList->setCurrentIndex(std::max(stored, 0));
  // Connected only after the stored choice is selected; otherwise filling the list would already
  // write the setting and show the restart notice.
  connect(m_languageList, &QComboBox::currentIndexChanged, this, &CSetDlg::OnLanguageChosen);
  return m_languageList;
}

void CSetDlg::OnLanguageChosen(int index) {
  m_settings.setValue(kLanguageKey, m_languageList->itemData(index).toString());
  m_prompts.Notice(tr("语言在程序下次启动时更改。"));
}

void CSetDlg::OnChangePassword() {
  auto* dlg = new CChangePasswordDlg(m_settings, m_prompts, this);
  // open() returns at once, so the password dialog must live on the heap and delete itself when
  // closed.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->open();
}
