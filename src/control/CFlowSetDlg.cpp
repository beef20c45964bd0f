/*
 * Builds a form for one flow channel, fills it from the channel's stored gas entry and hands a
 * confirmed choice to SetFlow. LoadEntry copies the entry into members and UpdateData(false) shows
 * them; OnOK reads the controls back with UpdateData(true), lets FlowChoiceRefusal judge the
 * choice and only then calls SetFlow. The mode selects the panel or the step entry both for
 * loading and for storing. The state of the OK button tells whether there is something to confirm:
 * a confirmed choice disables it, and an edit enables it again.
 */
#include "CFlowSetDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "CKIVDoc.h"
#include "DialogUnits.h"
#include "FlowSetting.h"
#include "GasList.h"
#include "IntegerEdits.h"
#include "Prompts.h"

namespace {

// Already converted to pixels, so WidenForGasNames can add a pixel width to it; the layout numbers
// below are still dialog units.
constexpr QSize kDialogSize = DluSize(200, 118);
constexpr int kLabelX = 10;
constexpr int kFieldX = 50;
constexpr int kListWidth = 80;
constexpr int kShareLabelX = 136;
constexpr int kShareEditX = 162;
constexpr int kShareEditWidth = 24;
constexpr int kUnitGap = 3;
constexpr int kFlowEditWidth = 50;
constexpr int kRowHeight = 14;
constexpr int kChannelRow = 10;
constexpr int kGasARow = 32;
constexpr int kGasBRow = 54;
constexpr int kFlowRow = 76;
constexpr int kOkX = 140;
constexpr int kOkRow = 98;
constexpr int kOkWidth = 50;

void AddLabel(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(DluRect(x, y, w, kRowHeight));
}

// Item i is GasName(i), so a list's current index is itself the gas index kept in the entry and no
// translation is needed.
QComboBox* NewGasList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  for (int i = 0; i < kGasListSize; ++i) list->addItem(GasName(i));
  list->setCurrentIndex(kNitrogenListIndex);
  return list;
}

}  // namespace

CFlowSetDlg::CFlowSetDlg(Mode mode, int channel, CKIVDoc& doc, CommandSender& commands,
                         Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_mode(mode),
      m_channel(channel),
      m_doc(doc),
      m_commands(commands),
      m_prompts(prompts) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("流量设置"));
  BuildControls();
  WidenForGasNames();
  // Runs before the signals are connected, so filling the fields does not count as an edit and
  // leave the button enabled.
  LoadEntry();

  // Any change after loading makes the choice worth sending again.
  connect(m_gasAList, &QComboBox::currentIndexChanged, this, &CFlowSetDlg::EnableOk);
  connect(m_gasBList, &QComboBox::currentIndexChanged, this, &CFlowSetDlg::EnableOk);
  for (QLineEdit* edit : {m_ratioAEdit, m_ratioBEdit, m_flowEdit})
    connect(edit, &QLineEdit::textChanged, this, &CFlowSetDlg::EnableOk);
  m_flowEdit->installEventFilter(this);
  connect(m_okButton, &QPushButton::clicked, this, &CFlowSetDlg::OnOK);
}

void CFlowSetDlg::BuildControls() {
  AddLabel(this, tr("通道："), kLabelX, kChannelRow, kFieldX - kLabelX);
  m_channelList = new QComboBox(this);
  m_channelList->setGeometry(DluRect(kFieldX, kChannelRow, kListWidth, kRowHeight));
  // The list holds this one channel only, so the channel cannot be changed from within the dialog.
  m_channelList->addItem(QString::asprintf("MFC-%d", m_channel));
  m_channelList->setCurrentIndex(0);

  const int rows[] = {kGasARow, kGasBRow};
  const QString names[] = {tr("A气体："), tr("B气体：")};
  QComboBox** lists[] = {&m_gasAList, &m_gasBList};
  QLineEdit** shares[] = {&m_ratioAEdit, &m_ratioBEdit};
  // Each pass builds one gas row; the arrays hold the addresses of the member pointers, so pass 0
  // fills the gas A fields and pass 1 the gas B fields.
  for (int i = 0; i < 2; ++i) {
    AddLabel(this, names[i], kLabelX, rows[i], kFieldX - kLabelX);
    *lists[i] = NewGasList(this);
    (*lists[i])->setGeometry(DluRect(kFieldX, rows[i], kListWidth, kRowHeight));
    AddLabel(this, tr("比例："), kShareLabelX, rows[i], kShareEditX - kShareLabelX);
    *shares[i] = NewIntegerEdit(this);
    (*shares[i])->setGeometry(DluRect(kShareEditX, rows[i], kShareEditWidth, kRowHeight));
    AddLabel(this, QStringLiteral("%"), kShareEditX + kShareEditWidth + kUnitGap, rows[i], 10);
  }

  AddLabel(this, tr("流量："), kLabelX, kFlowRow, kFieldX - kLabelX);
  m_flowEdit = NewIntegerEdit(this);
  m_flowEdit->setGeometry(DluRect(kFieldX, kFlowRow, kFlowEditWidth, kRowHeight));
  ShowInteger(*m_flowEdit, kDefaultFlow);
  AddLabel(this, QStringLiteral("ml"), kFieldX + kFlowEditWidth + kUnitGap, kFlowRow, 12);

  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(DluRect(kOkX, kOkRow, kOkWidth, kRowHeight));
  m_okButton->setEnabled(false);
}

// The gas lists take the width their longest name needs (never less than the
// standard width); the share fields and the button move right by as much, and
// the dialog grows with them.
void CFlowSetDlg::WidenForGasNames() {
  const int standard = DluX(kListWidth);
  // Both lists hold the same names, so the hint of one serves for both. If it is 30 px over the
  // standard width, the lists and the dialog grow by 30 px and the share column moves right by 30
  // px.
  const int extra = std::max(0, m_gasAList->sizeHint().width() - standard);
  const int shareX = DluX(kShareLabelX);
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->x() >= shareX || child == m_okButton) child->move(child->x() + extra, child->y());
  for (QComboBox* list : {m_gasAList, m_gasBList}) list->resize(standard + extra, list->height());
  setFixedSize(kDialogSize + QSize(extra, 0));
}

// Channels count from 1 and entries from 0, so channel 3 reads entries[2]. A channel outside the
// range returns before any control is touched, which leaves the state from BuildControls.
void CFlowSetDlg::LoadEntry() {
  const auto& entries = m_mode == kStepMode ? m_doc.m_stepGas : m_doc.m_panelGas;
  if (m_channel < 1 || m_channel > kGasChannelCount) return;
  const GasEntry& entry = entries[m_channel - 1];
  m_gasASelection = ValidGasIndex(entry.gasASelection);
  m_gasBSelection = ValidGasIndex(entry.gasBSelection);
  m_ratioA = entry.ratioA;
  m_ratioB = entry.ratioB;
  // An unset channel shows 30, and the button is enabled here so that this default can be
  // confirmed without editing anything first.
  if (entry.flow == kFlowNotSet) {
    m_flow = kDefaultFlow;
    m_okButton->setEnabled(true);
  } else {
    m_flow = entry.flow;
  }
  UpdateData(false);
}

bool CFlowSetDlg::UpdateData(bool save) {
  if (!save) {
    m_gasAList->setCurrentIndex(m_gasASelection);
    m_gasBList->setCurrentIndex(m_gasBSelection);
    ShowInteger(*m_ratioAEdit, m_ratioA);
    ShowInteger(*m_ratioBEdit, m_ratioB);
    ShowInteger(*m_flowEdit, m_flow);
    return true;
  }
  // All three edits are read before any member is assigned, so one unreadable field leaves every
  // member as it was.
  const auto ratioA = ReadInteger(*m_ratioAEdit);
  const auto ratioB = ReadInteger(*m_ratioBEdit);
  const auto flow = ReadInteger(*m_flowEdit);
  if (!ratioA || !ratioB || !flow) {
    m_prompts.Notice(NotAnInteger());
    return false;
  }
  m_gasASelection = m_gasAList->currentIndex();
  m_gasBSelection = m_gasBList->currentIndex();
  m_ratioA = *ratioA;
  m_ratioB = *ratioB;
  m_flow = *flow;
  return true;
}

void CFlowSetDlg::OnOK() {
  if (!UpdateData(true)) return;
  const FlowChoice choice{m_gasASelection, m_ratioA, m_gasBSelection, m_ratioB, m_flow};
  if (const QString refusal = FlowChoiceRefusal(choice); !refusal.isEmpty()) {
    m_prompts.Notice(refusal);
    return;
  }
  // Reached only when both checks have passed; after a notice the button stays enabled and the
  // user can correct the fields and press it again.
  m_okButton->setEnabled(false);
  SetFlow(m_doc, m_commands, m_mode == kStepMode ? FlowTarget::Step : FlowTarget::Panel, m_channel,
          choice);
}

void CFlowSetDlg::EnableOk() {
  m_okButton->setEnabled(true);
}

// Entering the flow field is enough to enable the button, so an unchanged choice can be confirmed
// a second time. The event is only observed and goes on to the edit as usual.
bool CFlowSetDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_flowEdit && event->type() == QEvent::FocusIn) EnableOk();
  return QDialog::eventFilter(watched, event);
}
