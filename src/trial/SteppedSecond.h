#pragma once
// One second of instrument time as the event loop would take the window's
// timers: five main ticks 200 ms apart, each after its 200 ms of instrument
// time, then one tick of each one-second timer that runs, pulse loop first,
// then the heating monitor, then the runner. The window driven by hand and
// the headless runner both step this way, so that both record the same run.
//
// Main thread only.

#include <array>
#include <functional>

#include "TimerIds.h"

class SteppedInstrument;

inline constexpr int kMainTicksPerSecond = 1000 / kMainTickMs;
inline constexpr double kMainTickS = kMainTickMs / 1000.0;
inline constexpr std::array kSecondTimers = {timer_id::kPulseLoop, timer_id::kHeatMonitor,
                                             timer_id::kRunner};
// The readings come in for this long before a run is started.
inline constexpr int kSettleSecondsBeforeRun = 10;

struct SecondTicks {
  std::function<void()> mainTick;
  std::function<bool(int id)> timerActive;
  std::function<void(int id)> timerTick;
  // After each main tick's instrument time has passed, before the tick; may
  // be empty.
  std::function<void()> afterAdvance;
};

void StepOneSecond(SteppedInstrument& instrument, const SecondTicks& ticks);
