#pragma once
// What dialogs and step machines need of the main window: its timers, the
// detector's zero reference, the furnace positioning, the heating completion
// monitor, the run counters it owns and boxes shown after a tick. CMainFrame
// implements it; tests use recording stand-ins.

#include <QString>
#include <cstdint>
#include <functional>

#include "Prompts.h"
#include "StepRecords.h"

class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  // Timers of the main window, by their identifiers (timer_id in TimerIds.h);
  // starting a running timer restarts it.
  virtual void StartTimer(int id, int periodMs) = 0;
  virtual void StopTimer(int id) = 0;
  virtual bool TimerActive(int id) const = 0;
  // The zeroing command: the zero reference takes the smoothed signal and the
  // live chart re-zeroes its display.
  virtual void Zero() = 0;
  virtual std::int32_t ZeroOffset() const = 0;
  // One call per sequencer tick towards target 1 (working position: forward
  // and raised) or 0 (rest: back and raised); returns true once there. The
  // call after that starts a new positioning.
  virtual bool PositionFurnace(int target) = 0;
  // A heating program has just been started: the completion monitor (timer
  // 2009, every second) watches it from now on, towards its last segment.
  virtual void StartHeatingMonitor(const HeatStepRecord& program) = 0;
  // The run counters of the step machines to 0 for a run's start, stop and
  // next loop (with the heating monitor's reached state).
  virtual void ResetRunCounters() = 0;
  // Whether flow channel 1..3 runs at its commanded setpoint, as the last
  // main tick measured it.
  virtual bool FlowOk(int channel) const = 0;
  // A box asked for inside a timer's tick, shown once the tick has returned:
  // a modal box inside the tick would hold that timer (and the main tick
  // with it) until it is closed. whenClosed gets the answer; ticks keep
  // arriving while the box is open.
  virtual void ShowLater(const QString& title, const QString& text, PromptIcon icon,
                         PromptButtons buttons, std::function<void(PromptAnswer)> whenClosed) = 0;
};
