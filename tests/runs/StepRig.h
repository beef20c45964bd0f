#pragma once
// The step machines on the test seams: a live document, the wire recorder as
// frame sink and pause, the fake main window (timers, zeroing, furnace,
// deferred boxes), the run counters and the readings, tied into one
// StepContext. Ticks are calls; nothing waits.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FakeFrameHooks.h"
#include "FixedClock.h"
#include "LiveReadings.h"
#include "RunCounters.h"
#include "SampledReadings.h"
#include "ScriptedPrompts.h"
#include "StepContext.h"
#include "StepSeams.h"
#include "WireRecorder.h"

class StepRig : public ::testing::Test, protected StepSeams {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    doc.m_dataFolder = dir.path();
    // The zeroing command takes the smoothed signal, as the main window's does.
    frame.zeroSource = [this] { return sampled.signalMean; };
    context.runChanged = [this] { ++runChanges; };
  }

  // Calls tick until done() holds after a call; the number of calls, or 0
  // when it did not within maxTicks.
  static int TicksUntil(const std::function<void()>& tick, const std::function<bool()>& done,
                        int maxTicks) {
    for (int n = 1; n <= maxTicks; ++n) {
      tick();
      if (done()) return n;
    }
    return 0;
  }

  QTemporaryDir dir;
  int runChanges = 0;
};

using Bytes = std::vector<std::uint8_t>;

inline WireEvent ToInstrument(Bytes frame) {
  return FrameEvent(Peer::Instrument, std::move(frame));
}
inline WireEvent ToFlowModule(Bytes frame) {
  return FrameEvent(Peer::FlowModule, std::move(frame));
}
