/*
 * Brings back the open editor or, when no other automatic activity forbids it, creates one and
 * hooks it to the run's change callback.
 */
#include "UserProgramOpener.h"

#include <QCoreApplication>

#include "CKIVDoc.h"
#include "CUAEDlg.h"
#include "DialogPlacement.h"
#include "Prompts.h"
#include "StepContext.h"
#include "UaeRun.h"

namespace {
// Told by the main window's command: the text keeps its translation context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};
}  // namespace

UserProgramOpener::UserProgramOpener(StepContext& steps, Prompts& prompts, CCompareDoc& compare)
    : m_steps(steps), m_prompts(prompts), m_compare(compare) {}

void UserProgramOpener::Open(QWidget* owner) {
  // The QPointer turns null when the editor deletes itself, which lets the next command create a
  // new one.
  if (m_editor) {
    m_editor->showNormal();
    m_editor->raise();
    m_editor->activateWindow();
    return;
  }
  const CKIVDoc& live = m_steps.doc;
  const bool running = live.m_uaeRunning == 1;
  if (!running && (live.m_programRunning == 1 || AutomaticRunActive(m_steps))) {
    m_prompts.Notice(FrameText::tr("请先停止正在进行的自动化实验或升温！"));
    return;
  }
  m_editor = new CUAEDlg(m_steps, m_prompts, m_compare, owner);
  // The callback holds its own QPointer copy: it may outlive the editor and then does nothing.
  m_steps.runChanged = [editor = m_editor] {
    if (!editor) return;
    editor->RefreshProgramList();
    editor->RefreshButtons();
  };
  ShowCascaded(m_editor, owner);
}
