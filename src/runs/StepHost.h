#pragma once
// What a host of the step machines keeps for them, without a window: the
// main tick's polls and sampling step, the detector's zero reference, the
// furnace positioning, the heating monitor's watch, the run counters and the
// context the step machines work with. The main window and the headless
// runner each own one and answer FrameHooks through it, so that both run an
// experiment with the same code; what is theirs alone (timers, boxes, the
// chart) stays with them.
//
// Main thread only. Everything referred to outlives the host.

#include <cstdint>
#include <functional>

#include "FurnacePositioner.h"
#include "HeatingMonitor.h"
#include "RunCounters.h"
#include "SampledReadings.h"
#include "StatusRefresh.h"
#include "StepContext.h"

class CKIVDoc;
class Clock;
class CommandSender;
class FrameHooks;
class Pause;
class Prompts;
struct HeatStepRecord;
struct LiveReadings;

struct StepServices {
  CKIVDoc& doc;
  CommandSender& commands;
  Pause& pause;
  const LiveReadings& readings;
  Prompts& prompts;
  const Clock& clock;
};

class StepHost {
 public:
  // frame: the host's own hooks, handed to the step machines.
  StepHost(const StepServices& services, FrameHooks& frame);
  StepHost(const StepHost&) = delete;
  StepHost& operator=(const StepHost&) = delete;

  // The main tick's polls of the instrument and the flow module.
  void Poll();
  // The main tick's sampling step: one sample into the live curves, the
  // readings into the panes.
  void Sample(std::int32_t polarity, StatusPanes& panes);

  // FrameHooks' work.
  void Zero();
  std::int32_t ZeroOffset() const { return m_zeroOffset; }
  bool PositionFurnace(int target);
  // Watches a program the runner has just started; the caller starts the
  // monitor's timer.
  void WatchHeating(const HeatStepRecord& program);
  // Watches the manual program (after an unclean end, say).
  void WatchManualHeating();
  void ResetRunCounters();
  bool FlowOk(int channel) const;

  // The work of timer 2009, 2012 and 2008. dialogStop: how the open manual
  // heating dialog stops its program (may be empty).
  void HeatMonitorTick(const std::function<void()>& dialogStop);
  void RunnerTick();
  void PulseLoopTick();

  StepContext& Steps() { return m_steps; }
  const StepContext& Steps() const { return m_steps; }
  const SampledReadings& Sampled() const { return m_sampled; }
  const RunCounters& Counters() const { return m_run; }
  const HeatingWatch& Heating() const { return m_heating; }

 private:
  CKIVDoc& m_doc;
  CommandSender& m_commands;
  const LiveReadings& m_readings;
  FrameHooks& m_frame;
  SampledReadings m_sampled;
  StatusRefresh m_status;
  FurnacePositioner m_furnace;
  RunCounters m_run;
  HeatingWatch m_heating;
  StepContext m_steps;
  std::int32_t m_zeroOffset = 0;  // µV, set by the zeroing command
};
