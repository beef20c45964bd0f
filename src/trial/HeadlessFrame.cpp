/*
 * Passes the caller's ticks on to the step host and queues the boxes asked for meanwhile. The
 * timer table only answers TimerActive: OnTimer does not consult it, so the caller checks a timer
 * before ticking it.
 */
#include "HeadlessFrame.h"

#include "TimerIds.h"

HeadlessFrame::HeadlessFrame(const StepServices& services)
    : m_prompts(services.prompts), m_host(services, *this) {}

void HeadlessFrame::StartHeatingMonitor(const HeatStepRecord& program) {
  m_host.WatchHeating(program);
  StartTimer(timer_id::kHeatMonitor, kStepTickMs);
}

void HeadlessFrame::ShowLater(const QString& title, const QString& text, PromptIcon icon,
                              PromptButtons buttons, std::function<void(PromptAnswer)> whenClosed) {
  m_later.push_back({title, text, icon, buttons, std::move(whenClosed)});
}

void HeadlessFrame::MainTick() {
  m_host.Poll();
  m_host.Sample(1, m_panes);
}

void HeadlessFrame::OnTimer(int id) {
  switch (id) {
    case timer_id::kMainTick:
      return MainTick();
    case timer_id::kHeatMonitor:
      return m_host.HeatMonitorTick({});  // no heating dialog is open
    case timer_id::kRunner:
      return m_host.RunnerTick();
    case timer_id::kPulseLoop:
      return m_host.PulseLoopTick();
    default:
      return;
  }
}

void HeadlessFrame::ShowPendingBoxes() {
  std::vector<LaterBox> due;
  // Emptying m_later first lets a whenClosed callback call ShowLater safely: its box joins the
  // fresh queue, not the vector this loop is iterating.
  due.swap(m_later);
  for (LaterBox& box : due) {
    const PromptAnswer answer = m_prompts.Message(box.title, box.text, box.icon, box.buttons);
    if (box.whenClosed) box.whenClosed(answer);
  }
}
