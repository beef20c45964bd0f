#pragma once
// The main window's part for the step machines when there is no window: its
// timers as a table that nothing fires by itself (the caller ticks them), the
// step host (sampling, zero reference, furnace, heating watch, counters, flow
// check), and the boxes asked for after a tick, shown through the prompts once
// the caller's tick is over (a headless run answers them with their default
// button, DefaultButtonPrompts.h).
//
// Main thread only.

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "DefaultButtonPrompts.h"
#include "FrameHooks.h"
#include "StepHost.h"

class HeadlessFrame final : public FrameHooks {
 public:
  // services.prompts shows the boxes.
  explicit HeadlessFrame(const StepServices& services);

  void StartTimer(int id, int periodMs) override { m_timers[id] = periodMs; }
  void StopTimer(int id) override { m_timers.erase(id); }
  bool TimerActive(int id) const override { return m_timers.count(id) != 0; }
  void Zero() override { m_host.Zero(); }
  std::int32_t ZeroOffset() const override { return m_host.ZeroOffset(); }
  bool PositionFurnace(int target) override { return m_host.PositionFurnace(target); }
  void StartHeatingMonitor(const HeatStepRecord& program) override;
  void ResetRunCounters() override { m_host.ResetRunCounters(); }
  bool FlowOk(int channel) const override { return m_host.FlowOk(channel); }
  void ShowLater(const QString& title, const QString& text, PromptIcon icon, PromptButtons buttons,
                 std::function<void(PromptAnswer)> whenClosed) override;

  // Timer 2002's work for a run (the instrument is always there): the polls
  // and the sampling step.
  void MainTick();
  // The work of a one-second timer by its identifier.
  void OnTimer(int id);
  // Shows the boxes asked for so far; those their answers ask for wait for
  // the next call, as they would wait for the event loop's next pass.
  void ShowPendingBoxes();

  StepHost& Host() { return m_host; }
  const StepHost& Host() const { return m_host; }

 private:
  struct LaterBox {
    QString title;
    QString text;
    PromptIcon icon;
    PromptButtons buttons;
    std::function<void(PromptAnswer)> whenClosed;
  };

  Prompts& m_prompts;
  StepHost m_host;
  std::map<int, int> m_timers;  // identifier -> period, ms
  std::vector<LaterBox> m_later;
  NoStatusPanes m_panes;
};
