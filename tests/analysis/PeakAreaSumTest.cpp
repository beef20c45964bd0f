#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "PeakAreaSum.h"

using namespace analysis;

// A reader that goes a block at a time must reach the very float of the
// whole-range sum: after 2000 mV a float cannot hold another 0.001 mV, so the
// order of the additions shows.
TEST(PeakAreaSum, BlockByBlockIsTheWholeRangesSum) {
  std::vector<std::int32_t> microvolts(1001, 1);
  microvolts[0] = 2'000'000'000;
  microvolts[500] = -7'654'321;
  const float whole = RangePeakArea(microvolts, 0, 1000);
  for (std::size_t block : {1u, 7u, 333u, 1001u}) {
    SCOPED_TRACE(block);
    const std::span<const std::int32_t> all(microvolts);
    float sum = 0.0f;
    for (std::size_t i = 0; i < all.size(); i += block)
      sum = AddToSignalSum(sum, all.subspan(i, std::min(block, all.size() - i)));
    EXPECT_EQ(std::fabs(sum), whole);
  }
  EXPECT_EQ(RangePeakArea(microvolts, 1002, 2000), 0.0f);  // beyond the signal
  EXPECT_EQ(RangePeakArea({}, 0, 5), 0.0f);
}

TEST(PeakAreaSum, AreasAsWholeNumbers) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float area;
    std::int32_t truncated;
    std::int32_t fitValue;
  };
  const Case cases[] = {
      {-1.0f, -1, 0},  // no range selected
      {6999.9f, 6999, 6},
      {-2.7f, -2, 0},
      {2.5e9f, INT32_MAX, 2'500'000},
      {-3e12f, INT32_MIN, INT32_MIN},
      {kNaN, 0, 0},
      {kInf, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(TruncatedArea(c.area), c.truncated);
    EXPECT_EQ(FitValueOfArea(c.area), c.fitValue);
  }
}
