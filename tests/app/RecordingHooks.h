/*
 * Keeps timers as a set of ids and other requests as counters or lists, so a test can run code
 * against FrameHooks without a window and read back what it asked for.
 */
#pragma once
// A FrameHooks stand-in for the main frame's helpers under test.

#include <set>
#include <vector>

#include "FrameHooks.h"
#include "TimerIds.h"

class RecordingHooks final : public FrameHooks {
 public:
  void StartTimer(int id, int) override { running.insert(id); }
  void StopTimer(int id) override {
    // Erasing an id that is not running does nothing, but the call is still listed in stopped,
    // repeats included.
    running.erase(id);
    stopped.push_back(id);
  }
  bool TimerActive(int id) const override { return running.count(id) > 0; }
  void Zero() override { ++zeroed; }
  std::int32_t ZeroOffset() const override { return 0; }
  bool PositionFurnace(int) override { return true; }
  void StartHeatingMonitor(const HeatStepRecord&) override {
    running.insert(timer_id::kHeatMonitor);
  }
  void ResetRunCounters() override { ++resets; }
  bool FlowOk(int) const override { return true; }
  // Closes at once with OK.
  void ShowLater(const QString&, const QString& text, PromptIcon, PromptButtons,
                 std::function<void(PromptAnswer)> whenClosed) override {
    shownLater.push_back(text);
    // Runs before ShowLater returns; an empty callback is skipped, since calling it would throw.
    if (whenClosed) whenClosed(PromptAnswer::Ok);
  }

  std::set<int> running;
  std::vector<int> stopped;
  int zeroed = 0;
  int resets = 0;
  std::vector<QString> shownLater;
};
