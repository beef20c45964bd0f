/*
 * Checks the captions and the amounts of the heat report. The experiment type chooses the wording,
 * and the amount per gram is worked out from a calibration pulse, the peak area and the sample
 * weight, which arrives as text. Inputs that allow no amount give empty results, not zeros.
 */
#include <gtest/gtest.h>

#include "HeatReport.h"
#include "QStringPrinter.h"

namespace {

TEST(HeatReportTest, AmountCaptionsFollowTheExperimentType) {
  const struct {
    std::int32_t expType;
    QString mmol;
    QString ml;
  } cases[] = {
      {0, QStringLiteral("耗氢量[mmol/g]："), QStringLiteral("耗氢量[ml/g]：")},
      {1, QStringLiteral("耗气量[mmol/g]："), QStringLiteral("耗气量[ml/g]：")},
      {2, QStringLiteral("脱附量[mmol/g]："), QStringLiteral("脱附量[ml/g]：")},
      {3, QStringLiteral("碱量[mmol/g]："), QStringLiteral("碱量[ml/g]：")},
      {4, QStringLiteral("酸量[mmol/g]："), QStringLiteral("酸量[ml/g]：")},
      {5, QStringLiteral("脱附量[mmol/g]："), QStringLiteral("脱附量[ml/g]：")},
      {-1, QStringLiteral("脱附量[mmol/g]："), QStringLiteral("脱附量[ml/g]：")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expType);
    EXPECT_EQ(AmountCaptionsFor(c.expType).mmol, c.mmol);
    EXPECT_EQ(AmountCaptionsFor(c.expType).ml, c.ml);
    EXPECT_EQ(AmountLabel(c.expType), c.mmol);
  }
}

// A TPR peak of four pulse areas over 0.2 g of sample took up 2 ml of
// hydrogen: 10 ml/g. The pulse chemisorption page once showed, for the same
// numbers with one pulse, 1 × 0.5 − 2 = −1.5 ml.
TEST(HeatReportTest, AmountIsThePeakInCalibrationPulsesPerGram) {
  // For the TPR peak, 4000 / 1000 × 0.5 ml = 2 ml, and over 0.2 g that is 10 ml/g, or 10 / 22.414
  // = 0.44615 mmol/g. The small peak gives 0.1 × 0.5 / 0.05 = 1 ml/g. A zero weight, calibration
  // area or volume, or a peak of -1, leaves both amounts empty.
  const struct {
    const char* name;
    DesorptionInputs in;
    std::optional<float> ml, mmol;
  } cases[] = {
      {"TPR peak", {1000, 0.5f, 4000, QStringLiteral("0.200000")}, 10.0f, 0.44614974f},
      {"small peak", {1000, 0.5f, 100, QStringLiteral("0.05")}, 1.0f, 0.044614974f},
      {"no weight", {1000, 0.5f, 4000, QStringLiteral("0")}, {}, {}},
      {"no calibration", {0, 0.5f, 4000, QStringLiteral("0.2")}, {}, {}},
      {"no calibration volume", {1000, 0.0f, 4000, QStringLiteral("0.2")}, {}, {}},
      {"no peak", {1000, 0.5f, -1, QStringLiteral("0.2")}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DesorptionResults r = ComputeHeatAmount(c.in);
    EXPECT_EQ(r.amountMl.has_value(), c.ml.has_value());
    EXPECT_EQ(r.amountMmol.has_value(), c.mmol.has_value());
    if (c.ml) EXPECT_FLOAT_EQ(*r.amountMl, *c.ml);
    if (c.mmol) EXPECT_FLOAT_EQ(*r.amountMmol, *c.mmol);
    // Converting the mmol back must give the ml, so both use the same molar volume.
    if (r.amountMl && r.amountMmol) EXPECT_FLOAT_EQ(AmountMlFromMmol(*r.amountMmol), *r.amountMl);
  }
}

}  // namespace
