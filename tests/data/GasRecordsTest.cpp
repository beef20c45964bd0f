/*
 * Pins down the values that a new gas entry and a new gas path step start with, the single gas
 * code derived from an entry's two gases and their ratios, and the independence of a copied step.
 * The check for a fresh entry is shared: it is used on an entry alone, on those inside a new step,
 * and on one left untouched in a copy.
 */
#include <gtest/gtest.h>

#include "GasEntry.h"
#include "GasPathStep.h"

namespace {

void ExpectFreshEntry(const GasEntry& entry) {
  EXPECT_TRUE(entry.gasName.isEmpty());
  EXPECT_TRUE(entry.gasAText.isEmpty());
  EXPECT_TRUE(entry.gasBText.isEmpty());
  // -1 stands for a flow not yet set, which keeps it apart from a flow of 0.
  EXPECT_EQ(entry.flow, -1);
  // The gas code starts at 0 while the selection already points to nitrogen, so the two fields do
  // not agree in a fresh entry.
  EXPECT_EQ(entry.gasA, 0);
  EXPECT_EQ(entry.gasASelection, 3);  // nitrogen
  EXPECT_EQ(entry.ratioA, 100);
  EXPECT_EQ(entry.gasB, 0);
  EXPECT_EQ(entry.gasBSelection, 3);
  EXPECT_EQ(entry.ratioB, 0);
  EXPECT_EQ(entry.legacyGasCode, 0);
  EXPECT_EQ(entry.digital, 0);
}

TEST(GasRecordsTest, FreshEntryIsNitrogenWithNoFlowSet) {
  ExpectFreshEntry(GasEntry{});
}

TEST(GasRecordsTest, LegacyCodeIsTheSingleGasOrZeroForAMixture) {
  struct Case {
    std::int32_t ratioA;
    std::int32_t ratioB;
    std::int32_t expected;
  };
  // With gas A = 4 and gas B = 2, 100/0 gives 4 and 0/100 gives 2. Both 60/40 and 10/90 are
  // mixtures and give 0, whichever share is larger.
  const Case cases[] = {{100, 0, 4}, {0, 100, 2}, {60, 40, 0}, {10, 90, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratioA << "/" << c.ratioB);
    GasEntry entry;
    entry.gasA = 4;  // hydrogen
    entry.gasB = 2;  // argon
    entry.ratioA = c.ratioA;
    entry.ratioB = c.ratioB;
    EXPECT_EQ(LegacyCodeFor(entry), c.expected);
  }
}

TEST(GasRecordsTest, FreshStepRecordIsAllOffWithFreshEntries) {
  const GasPathStep step;
  for (auto b : step.outputs) EXPECT_EQ(b, 0);
  for (auto b : step.sixPort) EXPECT_EQ(b, 0);
  EXPECT_EQ(step.detector, 0);
  for (auto b : step.zoneOn) EXPECT_EQ(b, 0);
  for (auto t : step.zoneTemp) EXPECT_EQ(t, 0);
  ASSERT_EQ(step.gas.size(), 3u);
  for (const auto& entry : step.gas) ExpectFreshEntry(entry);
}

TEST(GasRecordsTest, StepRecordCopiesWholeStringsIncluded) {
  GasPathStep step;
  step.outputs[5] = 1;
  step.sixPort[1] = 1;
  step.detector = 1;
  step.zoneOn[3] = 1;
  step.zoneTemp[3] = 120;
  step.gas[2].gasName = QStringLiteral("[混合]");
  step.gas[2].gasAText = QStringLiteral("氢气");
  step.gas[2].gasBText = QStringLiteral("氩气");
  step.gas[2].flow = 30;
  step.gas[2].ratioA = 10;
  step.gas[2].ratioB = 90;
  step.gas[2].digital = 1;

  // Made first and assigned afterwards, so that copy assignment is tested and not the copy
  // constructor.
  GasPathStep copy;
  copy = step;
  EXPECT_EQ(copy, step);

  // Changing the original afterwards leaves the copy as it was.
  step.gas[2].gasName = QStringLiteral("[氮气]");
  step.gas[2].flow = 50;
  step.zoneTemp[3] = 0;
  EXPECT_EQ(copy.gas[2].gasName, QStringLiteral("[混合]"));
  EXPECT_EQ(copy.gas[2].gasAText, QStringLiteral("氢气"));
  EXPECT_EQ(copy.gas[2].gasBText, QStringLiteral("氩气"));
  EXPECT_EQ(copy.gas[2].flow, 30);
  EXPECT_EQ(copy.zoneTemp[3], 120);
  ExpectFreshEntry(copy.gas[0]);
}

}  // namespace
