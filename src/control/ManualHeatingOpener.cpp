/*
 * Brings back the open manual heating dialog or creates one, handing it the references kept here
 * and leaving its placing and showing to m_place.
 */
#include "ManualHeatingOpener.h"

#include "CHeatDlg.h"
#include "CKIVDoc.h"

ManualHeatingOpener::ManualHeatingOpener(CKIVDoc& live, CommandSender& commands, Pause& pause,
                                         Prompts& prompts, FrameHooks& frame, Placement place)
    : m_live(live),
      m_commands(commands),
      m_pause(pause),
      m_prompts(prompts),
      m_frame(frame),
      m_place(std::move(place)) {}

void ManualHeatingOpener::Open(QWidget* owner) {
  // The flag alone is not enough: when OpenManualDialog returns null, control falls through to
  // OpenNew.
  if (m_live.m_heatDlgOpen == 1) {
    if (CHeatDlg* open = CHeatDlg::OpenManualDialog()) {
      open->showNormal();
      open->raise();
      open->activateWindow();
      return;
    }
  }
  OpenNew(owner);
}

CHeatDlg* ManualHeatingOpener::OpenNew(QWidget* owner) {
  auto* dialog =
      new CHeatDlg(CHeatDlg::kManualMode, m_live, m_commands, m_pause, m_prompts, m_frame, owner);
  m_place(dialog, owner);
  return dialog;
}
