/*
 * Resets run state in the counters and the document, clamping the document's channel count so the
 * fill stays inside m_flowTicks.
 */
#include "RunCounters.h"

#include <algorithm>

#include "CKIVDoc.h"

void ResetRunCounters(RunCounters& counters, CKIVDoc& doc) {
  counters.tickCount = 0;
  counters.zeroings = 0;
  counters.stableTicks = 0;
  counters.pulsesDone = 0;
  counters.programPosition = 0;
  doc.m_heatReached = 0;
  const int channels = std::clamp(doc.m_mfcCount, 0, kGasChannelCount);
  std::fill_n(counters.m_flowTicks.begin(), channels, 0);
}
