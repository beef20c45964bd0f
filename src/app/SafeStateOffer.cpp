/*
 * Ask only records a yes as a pending stop; Tick, called repeatedly, carries it out once the
 * instrument is alive. The full stop goes out once per yes, and if the flow module is absent at
 * that moment a second flag makes a later Tick send the flow stops again.
 */
#include "SafeStateOffer.h"

#include <QCoreApplication>

#include "CKIVDoc.h"
#include "CommandedMirrors.h"
#include "CommandedState.h"
#include "FrameHooks.h"
#include "LinkControl.h"
#include "Prompts.h"
#include "TimerIds.h"

namespace {
// Asked and told by the main window: the texts keep its translation context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};

QString SafeStateSentText() {
  return FrameText::tr("已停止全部：升温已停止，气流、检测器、阀门、恒温区与低温控制已关闭。");
}
}  // namespace

SafeStateOffer::SafeStateOffer(CKIVDoc& live, LinkControl& link, CommandSender& commands,
                               Pause& pause, Prompts& prompts, FrameHooks& frame)
    : m_live(live),
      m_link(link),
      m_commands(commands),
      m_pause(pause),
      m_prompts(prompts),
      m_frame(frame) {}

bool SafeStateOffer::Ask(const CommandedState& state) {
  const QString text =
      FrameText::tr(
          "上次运行未正常结束：%1。\n\n是否停止全部？\n"
          "“是”：停止升温，关闭气流、检测器、阀门、恒温区与低温控制（仪器连接后立即发送）。\n"
          "“否”：继续监视，升温监视从记录恢复。")
          .arg(DescribeCommanded(state));
  if (m_prompts.Message(WarningTitle(), text, PromptIcon::Warning, PromptButtons::YesNo) !=
      PromptAnswer::Yes)
    return false;
  m_pending = true;
  m_wait = 0;
  return true;
}

void SafeStateOffer::Tick() {
  // Stands before the pending test because m_pending is already false by the time this late stop
  // is due.
  if (m_flowStopPending && m_link.FlowModuleConnected()) {
    m_flowStopPending = false;
    StopFlows(m_live, m_commands);
  }
  if (!m_pending || !m_link.InstrumentAlive()) return;
  // With the instrument alive but no flow module, 49 ticks return here and the 50th goes on. Ticks
  // without the instrument are not counted, nor do they reset the count.
  if (!m_link.FlowModuleConnected() && ++m_wait < kFlowModuleWaitTicks) return;
  m_pending = false;
  // True only when the wait ran out without the flow module.
  m_flowStopPending = !m_link.FlowModuleConnected();
  m_frame.StopTimer(timer_id::kHeatMonitor);
  StopEverything(m_live, m_commands, m_pause);
  m_frame.ShowLater(NoticeTitle(), SafeStateSentText(), PromptIcon::Information, PromptButtons::Ok,
                    {});
}
