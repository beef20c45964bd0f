#pragma once
// A scripted link for window tests: alive or not as the test says, and it
// counts what the frame asked of it.

#include <functional>
#include <string>
#include <vector>

#include "CaptionTarget.h"
#include "LinkControl.h"

class FakeLink final : public LinkControl {
 public:
  void ConnectionTick(CaptionTarget& frame) override {
    ++ticks;
    frame.SetCaption(alive ? "KIV-7000(V2) 设备连接成功！5013" : "KIV-7000(V2) 设备连接失败！5013");
  }
  bool InstrumentAlive() const override { return alive; }
  void CloseLinks() override {
    ++closed;
    if (whenClosed) whenClosed();
  }

  bool alive = false;
  int ticks = 0;
  int closed = 0;
  std::function<void()> whenClosed;  // sees the state at the moment of closing
};
