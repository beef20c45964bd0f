#include <gtest/gtest.h>

#include "HeatReport.h"
#include "QStringPrinter.h"

namespace {

TEST(HeatReportTest, AmountLabelFollowsTheExperimentType) {
  const struct {
    std::int32_t expType;
    QString label;
  } cases[] = {
      {0, QStringLiteral("耗气量[mmol/g]：")},  {1, QStringLiteral("耗气量[mmol/g]：")},
      {2, QStringLiteral("脱附量[mmol/g]：")},  {3, QStringLiteral("碱量[mmol/g]：")},
      {4, QStringLiteral("酸量[mmol/g]：")},    {5, QStringLiteral("脱附量[mmol/g]：")},
      {-1, QStringLiteral("脱附量[mmol/g]：")},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountLabel(c.expType), c.label) << c.expType;
}

}  // namespace
