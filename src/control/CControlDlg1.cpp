/*
 * Moves the furnace up and down and forward and back, with a wait that keeps one movement from
 * starting while the other may still be going on. A click flips the document's flag, sends the
 * command, locks the other button and arms a wait; OnTimer counts the ticks and unlocks it. The
 * flags hold what was commanded, so the wait stands in for an arrival signal.
 */
#include "CControlDlg1.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "DialogUnits.h"
#include "FurnaceTiming.h"

namespace {
constexpr int kButtonWidthDlu = 50;
}

CControlDlg1::CControlDlg1(CKIVDoc& doc, CommandSender& commands, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_commands(commands) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("控制"));
  m_upDown = new QPushButton;
  m_forwardBack = new QPushButton;
  for (QPushButton* b : {m_upDown, m_forwardBack}) {
    b->setAutoDefault(false);
    b->setFixedWidth(DluX(kButtonWidthDlu));
  }
  // The sample-tube lock of other models has no counterpart on this one, so
  // its rows are not shown.
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("电炉：")), 0, 0);
  layout->addWidget(m_upDown, 0, 1);
  layout->addWidget(m_forwardBack, 0, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_upDown, &QPushButton::clicked, this, &CControlDlg1::OnUpDown);
  connect(m_forwardBack, &QPushButton::clicked, this, &CControlDlg1::OnForwardBack);
  RefreshCaptions();
  m_timer.setInterval(kTickMs);
  connect(&m_timer, &QTimer::timeout, this, &CControlDlg1::OnTimer);
  m_timer.start();
}

void CControlDlg1::RefreshCaptions() {
  // The captions name the next movement, not the present position.
  m_upDown->setText(m_doc.m_furnaceUp == 1 ? tr("下降") : tr("上升"));
  m_forwardBack->setText(m_doc.m_furnaceForward == 1 ? tr("后移") : tr("前移"));
  // Disables but does not enable: after a lowering the button has to wait for OnTimer.
  if (m_doc.m_furnaceUp == 1) m_forwardBack->setEnabled(false);
}

// There is one wait at a time; arming again replaces it and counts from zero.
void CControlDlg1::Arm(int pending, int limit) {
  m_pending = pending;
  m_tickLimit = limit;
  m_ticks = 0;
}

void CControlDlg1::OnUpDown() {
  m_doc.m_furnaceUp = m_doc.m_furnaceUp == 1 ? 0 : 1;
  RefreshCaptions();
  // Sliding is locked in both directions: when raised it stays locked, when lowered until the wait
  // ends.
  m_forwardBack->setEnabled(false);
  if (m_doc.m_furnaceUp == 1) {
    // Raised before the lowering finished: the furnace must not move now.
    if (m_pending == kPendingForwardBack) {
      m_pending = kNothingPending;
      m_ticks = kIdle;
    }
    m_commands.FurnaceUp();
  } else {
    m_commands.FurnaceDown();
    Arm(kPendingForwardBack, kFurnaceLiftTicks);
  }
}

void CControlDlg1::OnForwardBack() {
  m_doc.m_furnaceForward = m_doc.m_furnaceForward == 1 ? 0 : 1;
  RefreshCaptions();
  // No raising or lowering during a slide. The slide button itself stays enabled, and another
  // click restarts the wait.
  m_upDown->setEnabled(false);
  if (m_doc.m_furnaceForward == 1)
    m_commands.FurnaceForward();
  else
    m_commands.FurnaceBack();
  Arm(kPendingUpDown, kFurnaceSlideTicks);
}

void CControlDlg1::OnTimer() {
  // The runner may move the furnace while the window is open.
  RefreshCaptions();
  if (m_pending == kNothingPending) return;
  ++m_ticks;
  // The wait ends on the tick after the limit: with a limit of 3, on the fourth.
  if (m_ticks <= m_tickLimit) return;
  // The flag is checked again for the slide button, since the furnace may have been raised
  // elsewhere during the wait.
  if (m_pending == kPendingUpDown)
    m_upDown->setEnabled(true);
  else if (m_doc.m_furnaceUp != 1)
    m_forwardBack->setEnabled(true);
  m_pending = kNothingPending;
  m_ticks = kIdle;
}
