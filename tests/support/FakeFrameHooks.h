#pragma once
// Test form of FrameHooks: records timer starts and stops, zeroings,
// furnace positioning calls, the programs the heating monitor was started on,
// counter resets and the boxes asked for after a tick, keeps which timers
// would be running, and answers the flow check from a script. Boxes close at
// once with the scripted answer, or stay open until CloseBoxes while
// holdBoxes is set.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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

struct LaterBox {
  QString title;
  QString text;
  PromptIcon icon = PromptIcon::Information;
  PromptButtons buttons = PromptButtons::Ok;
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
  // With a zero source the zero reference takes its value, as the smoothed
  // signal would give it.
  void Zero() override {
    ++zeroCalls;
    if (zeroSource) zeroOffset = zeroSource();
  }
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
  void ShowLater(const QString& title, const QString& text, PromptIcon icon, PromptButtons buttons,
                 std::function<void(PromptAnswer)> whenClosed) override {
    boxes.push_back({title, text, icon, buttons});
    openBoxes.push_back({buttons, std::move(whenClosed)});
    if (!holdBoxes) CloseBoxes();
  }
  // Closes the open boxes in the order they were asked for, each with the
  // next scripted answer (OK, or Yes for a yes/no box, once the script is
  // empty); boxes that closing asks for close too.
  void CloseBoxes() {
    while (!openBoxes.empty()) {
      OpenBox box = std::move(openBoxes.front());
      openBoxes.pop_front();
      PromptAnswer answer =
          box.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
      if (!boxAnswers.empty()) {
        answer = boxAnswers.front();
        boxAnswers.pop_front();
      }
      if (box.whenClosed) box.whenClosed(answer);
    }
  }
  std::size_t OpenBoxCount() const { return openBoxes.size(); }

  std::vector<TimerCall> timerCalls;
  std::map<int, int> running;  // id -> period, ms
  int zeroCalls = 0;
  std::int32_t zeroOffset = 0;
  std::function<std::int32_t()> zeroSource;
  std::vector<int> positionTargets;
  std::deque<bool> positionAnswers;
  std::vector<HeatStepRecord> heatingPrograms;
  int counterResets = 0;
  std::array<bool, 3> flowOk{true, true, true};  // channels 1..3
  std::vector<LaterBox> boxes;                   // every box asked for
  std::deque<PromptAnswer> boxAnswers;
  bool holdBoxes = false;

 private:
  struct OpenBox {
    PromptButtons buttons;
    std::function<void(PromptAnswer)> whenClosed;
  };
  std::deque<OpenBox> openBoxes;
};

inline TimerCall TimerStarted(int id, int periodMs) {
  return {TimerCall::Start, id, periodMs};
}
inline TimerCall TimerStopped(int id) {
  return {TimerCall::Stop, id, 0};
}
