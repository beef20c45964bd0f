/*
 * Checks the conversion of a detector signal to concentration by a straight line, and the cut and
 * scaling of the part of the curve that is shown. Expected values are compared exactly, so the
 * order of rounding to float matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "ConcentrationCurve.h"

using namespace analysis;

TEST(ConcentrationCurve, SignalThroughTheLine) {
  const std::vector<std::int32_t> microvolts{0, 1500, -2000};
  // The slope applies per millivolt: 1500 µV is 1.5 mV, and 2.0 × 1.5 + 0.5 = 3.5.
  EXPECT_EQ(ConcentrationOf(microvolts, 2.0f, 0.5f), (std::vector<float>{0.5f, 3.5f, -3.5f}));
  EXPECT_TRUE(ConcentrationOf({}, 2.0f, 0.5f).empty());

  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // A falling line is accepted; a zero slope is not, nor a slope or offset that is not finite.
  EXPECT_TRUE(IsConcentrationLine(-0.5f, 0.0f));
  EXPECT_FALSE(IsConcentrationLine(0.0f, 1.0f));
  EXPECT_FALSE(IsConcentrationLine(kNaN, 1.0f));
  EXPECT_FALSE(IsConcentrationLine(1.0f, std::numeric_limits<float>::infinity()));
}

TEST(ConcentrationCurve, DisplayedRangeIsHeldToTheCurve) {
  const std::vector<float> c{1.0f, 2.0f, 4.0f, 8.0f};
  struct Case {
    std::int32_t start, end;
    float scale;
    std::optional<float> molarMass;
    std::vector<float> shown;
  };
  // Both ends are inclusive, so 1 to 2 gives two values; -5 to 99 is cut to the whole curve, and a
  // start past the last index gives none.
  const Case cases[] = {
      {1, 2, 10.0f, std::nullopt, {20.0f, 40.0f}},
      {-5, 99, 1.0f, std::nullopt, {1.0f, 2.0f, 4.0f, 8.0f}},
      {4, 9, 1.0f, std::nullopt, {}},
      // mg/m3: ppm × g/mol ÷ 22.4, the quotient taken in double.
      {3, 3, 1.0f, 28.0f, {static_cast<float>(8.0 * 28.0 / 22.4)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.start);
    EXPECT_EQ(DisplayedConcentration(c, k.start, k.end, k.scale, k.molarMass), k.shown);
  }
}
