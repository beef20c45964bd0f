/*
 * Checks how a peak area becomes a desorbed volume and then an amount per weight, in ml and mmol.
 * The calibration peak gives the volume per area, and each result is optional, so a step without
 * usable input leaves its result empty.
 */
#include <gtest/gtest.h>

#include "DesorptionReport.h"
#include "ReportText.h"

namespace {

DesorptionInputs Example() {
  DesorptionInputs in;
  in.stdPeakArea = 1000;
  in.stdPeakVolume = 0.5f;
  in.peakArea = 4000;
  in.weight = WeightText(0.2f);
  return in;
}

// 4000 / 1000 × 0.5 gives 2 ml, over a weight of 0.2 that is 10, and 10 / 22.414 is 0.44615 mmol.
TEST(DesorptionReportTest, WorkedExample) {
  const DesorptionResults r = ComputeDesorptionResults(Example());
  EXPECT_FLOAT_EQ(r.desorbedVolume.value_or(-1), 2.0f);
  EXPECT_FLOAT_EQ(r.amountMl.value_or(-1), 10.0f);
  EXPECT_EQ(r.amountMmol.value_or(-1), static_cast<float>(10.0 / 22.414));
  EXPECT_NEAR(r.amountMmol.value_or(-1), 0.44615f, 1e-5);
}

// A bad weight stops only the amounts; without a calibration or a peak the volume is missing too.
TEST(DesorptionReportTest, SkippedSteps) {
  const struct {
    const char* name;
    DesorptionInputs in;
    bool volume, amounts;
  } cases[] = {
      {"no calibration area", {0, 0.5f, 4000, QStringLiteral("0.2")}, false, false},
      {"no calibration volume", {1000, 0.0f, 4000, QStringLiteral("0.2")}, false, false},
      {"no peak", {1000, 0.5f, -1, QStringLiteral("0.2")}, false, false},
      {"peak area 0", {1000, 0.5f, 0, QStringLiteral("0.2")}, false, false},
      {"weight 0", {1000, 0.5f, 4000, QStringLiteral("0.000000")}, true, false},
      {"weight not a number", {1000, 0.5f, 4000, QStringLiteral("g")}, true, false},
      {"weight negative", {1000, 0.5f, 4000, QStringLiteral("-0.2")}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DesorptionResults r = ComputeDesorptionResults(c.in);
    EXPECT_EQ(r.desorbedVolume.has_value(), c.volume);
    EXPECT_EQ(r.amountMl.has_value(), c.amounts);
    EXPECT_EQ(r.amountMmol.has_value(), c.amounts);
  }
}

}  // namespace
