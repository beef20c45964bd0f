#pragma once
// What the main tick derives from the live readings: the smoothed detector
// signal and the flows as the status bar showed them. Main thread only; the
// main window owns the one instance and hands it to whoever needs it.

#include <array>
#include <cstdint>

#include "LiveReadings.h"

struct SampledReadings {
  // Smoothed detector signal, µV (SmoothSignal), before zero and polarity.
  std::int32_t signalMean = 0;
  // Flows as of the last main tick, ml/min, with an idle channel's lingering
  // offset read as 0; the flow check of the step machines reads these.
  std::array<float, kFlowChannels> flow{};
};
