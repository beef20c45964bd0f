#pragma once
// What the step machines of automatic experiments work with: the live
// document, the senders and their pause, the main window's hooks (timers,
// zeroing, furnace positioning, heating monitor, deferred boxes), the run
// counters it owns, the readings and the clock. The main window builds one
// and hands it to the runner, the six-port pulse loop and the experiment
// dialogs; tests build one from the test seams.
//
// Main thread only. Everything referred to outlives the context.

#include <QString>
#include <functional>

class CKIVDoc;
class Clock;
class CommandSender;
class FrameHooks;
class Pause;
class Prompts;
struct LiveReadings;
struct RunCounters;
struct SampledReadings;
struct HeatingWatch;

struct StepContext {
  CKIVDoc& doc;
  CommandSender& commands;
  Pause& pause;
  FrameHooks& frame;
  RunCounters& run;
  const LiveReadings& readings;
  const SampledReadings& sampled;
  Prompts& prompts;  // for boxes shown outside a tick (see FrameHooks)
  const Clock& clock;
  // Called whenever the run moves on or ends, so an open editor can refresh
  // its program list and buttons; may be empty.
  std::function<void()> runChanged;
  // The heating monitor's watch of the program the runner started, so that a
  // heating step's wait ends when the program's end is known; may be null
  // (then only the monitor's flags count).
  const HeatingWatch* heating = nullptr;
  // What the current step waits for, shown beside its state in the program
  // list; empty when it waits for nothing in particular.
  QString waitReason;
};
