#include "RunCounters.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"

TEST(RunCounters, ResetClearsTheCountersAndReachedButKeepsThePreviousFlowResults) {
  CKIVDoc doc;
  doc.m_heatReached = 1;
  RunCounters counters{5, 2, 170, 3, {61, -12, 7}, {1, 0, 1}};
  ResetRunCounters(counters, doc);
  EXPECT_EQ(counters, (RunCounters{0, 0, 0, 0, {0, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(doc.m_heatReached, 0);

  // Only the instrument's flow channels are counted.
  doc.m_mfcCount = 2;
  counters.m_flowTicks = {4, 4, 4};
  ResetRunCounters(counters, doc);
  EXPECT_EQ(counters.m_flowTicks, (std::array<std::int32_t, 3>{0, 0, 4}));
}

// A loop pass starts the program again, and the passes it has made still count.
TEST(RunCounters, ResetTakesTheRunnerBackToTheFirstStepAndKeepsTheLoopPasses) {
  CKIVDoc doc;
  RunCounters counters;
  EXPECT_EQ(counters.loopsDone, -1);
  counters.programPosition = 4;
  counters.paramIndex = 2;
  counters.loopsDone = 1;
  counters.loopCountShown = 3;
  ResetRunCounters(counters, doc);
  EXPECT_EQ(counters.programPosition, 0);
  EXPECT_EQ(counters.paramIndex, 2);
  EXPECT_EQ(counters.loopsDone, 1);
  EXPECT_EQ(counters.loopCountShown, 3);
}
