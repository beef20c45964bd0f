#pragma once
// Test form of FrameHooks: records timer starts and stops, zeroings,
// furnace positioning calls, the programs the heating monitor was started on
// and counter resets, keeps which timers would be running, and answers the
// flow check from a script.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "FrameHooks.h"
#include "TimerIds.h"

struct TimerCall {
  enum Kind { Start, Stop } kind;
  int id = 0;
  int periodMs = 0;  // Start only
  bool operator==(const TimerCall&) const = default;
};

class FakeFrameHooks final : public FrameHooks {
 public:
  void StartTimer(int id, int periodMs) override {
    timerCalls.push_back({TimerCall::Start, id, periodMs});
    running[id] = periodMs;
  }
  void StopTimer(int id) override {
    timerCalls.push_back({TimerCall::Stop, id, 0});
    running.erase(id);
  }
  bool TimerActive(int id) const override { return running.count(id) != 0; }
  void Zero() override { ++zeroCalls; }
  std::int32_t ZeroOffset() const override { return zeroOffset; }
  // Answers from the script; once it is empty, reports the position reached.
  bool PositionFurnace(int target) override {
    positionTargets.push_back(target);
    if (positionAnswers.empty()) return true;
    const bool done = positionAnswers.front();
    positionAnswers.pop_front();
    return done;
  }
  // As the main window does: the monitor runs on its timer.
  void StartHeatingMonitor(const HeatStepRecord& program) override {
    heatingPrograms.push_back(program);
    StartTimer(timer_id::kHeatMonitor, kStepTickMs);
  }
  void ResetRunCounters() override { ++counterResets; }
  bool FlowOk(int channel) const override {
    return channel < 1 || channel > static_cast<int>(flowOk.size()) || flowOk[channel - 1];
  }

  std::vector<TimerCall> timerCalls;
  std::map<int, int> running;  // id -> period, ms
  int zeroCalls = 0;
  std::int32_t zeroOffset = 0;
  std::vector<int> positionTargets;
  std::deque<bool> positionAnswers;
  std::vector<HeatStepRecord> heatingPrograms;
  int counterResets = 0;
  std::array<bool, 3> flowOk{true, true, true};  // channels 1..3
};

inline TimerCall TimerStarted(int id, int periodMs) {
  return {TimerCall::Start, id, periodMs};
}
inline TimerCall TimerStopped(int id) {
  return {TimerCall::Stop, id, 0};
}
