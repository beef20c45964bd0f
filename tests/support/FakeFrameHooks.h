#pragma once
// Test form of FrameHooks: records timer starts and stops, zeroings and
// furnace positioning calls, and keeps which timers would be running.

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "FrameHooks.h"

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

  std::vector<TimerCall> timerCalls;
  std::map<int, int> running;  // id -> period, ms
  int zeroCalls = 0;
  std::int32_t zeroOffset = 0;
  std::vector<int> positionTargets;
  std::deque<bool> positionAnswers;
};

inline TimerCall TimerStarted(int id, int periodMs) {
  return {TimerCall::Start, id, periodMs};
}
inline TimerCall TimerStopped(int id) {
  return {TimerCall::Stop, id, 0};
}
