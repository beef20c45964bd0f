#pragma once
// The blocking pause between two frames (100 ms on the instrument). Tests
// record it instead of sleeping.

#include <chrono>
#include <thread>

class Pause {
 public:
  virtual ~Pause() = default;
  virtual void Wait(std::chrono::milliseconds duration) = 0;
};

class SleepPause final : public Pause {
 public:
  void Wait(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// For senders whose frames never pause (hello, goodbye, poll).
class NoPause final : public Pause {
 public:
  void Wait(std::chrono::milliseconds) override {}
};
