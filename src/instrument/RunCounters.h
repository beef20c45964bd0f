#pragma once
// The counters that the step machines keep between their one-second ticks.
// The main window owns the one instance and hands it to the step functions;
// the user-programmed runner and the six-port pulse loop share it, so they
// never run at the same time. Main thread only.

#include <array>
#include <cstdint>

#include "GasEntry.h"

class CKIVDoc;

struct RunCounters {
  std::int32_t tickCount = 0;    // ticks spent in the current step
  std::int32_t zeroings = 0;     // zeroings done in the current zeroing loop
  std::int32_t stableTicks = 0;  // ticks in a row with the signal inside the band
  std::int32_t pulsesDone = 0;   // injections done in the current pulse loop
  // Per flow channel: the length of the current run of good flow tests
  // (counting up from 0) or bad ones (counting down from 0), and the result
  // of the previous test (1 = good).
  std::array<std::int32_t, kGasChannelCount> m_flowTicks{};
  std::array<std::uint8_t, kGasChannelCount> m_flowGood{};
  // The user-programmed runner: codes of the program taken so far, the
  // record index of the step under way, the loop step's passes (-1 until it
  // is first reached) and its count as last read.
  std::int32_t programPosition = 0;
  std::int32_t paramIndex = 0;
  std::int32_t loopsDone = -1;
  std::int32_t loopCountShown = 0;

  bool operator==(const RunCounters&) const = default;
};

// For the start and stop of a run and between its loops: every counter and
// the flow ticks of the document's flow channels to 0, the heating monitor's
// reached state cleared and the runner back at the program's first step. The
// previous flow results and the loop's passes stay.
void ResetRunCounters(RunCounters& counters, CKIVDoc& doc);
