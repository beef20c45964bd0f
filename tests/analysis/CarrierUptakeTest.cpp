#include "CarrierUptake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace analysis {
namespace {

TEST(CarrierUptake, APulseStandsForItsDisplacedGasOverTheRestOfTheCarrier) {
  // 1 ml of argon into 10 % H2/Ar displaces 0.1 ml of hydrogen, which the
  // detector reads as 0.1 / 0.9 ml taken up.
  EXPECT_DOUBLE_EQ(*UptakeEquivalentMl(0.1, 0.10), 0.1 / 0.9);
  EXPECT_DOUBLE_EQ(*UptakeEquivalentMl(0.25, 0.0), 0.25);  // an inert carrier: as displaced
}

TEST(CarrierUptake, RefusesACarrierThatIsNotAMixture) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& [displaced, fraction] : {std::pair{0.1, 1.0},
                                            {0.1, 1.5},
                                            {0.1, -0.01},
                                            {0.1, nan},
                                            {nan, 0.1},
                                            {std::numeric_limits<double>::infinity(), 0.1}}) {
    EXPECT_FALSE(UptakeEquivalentMl(displaced, fraction).has_value())
        << displaced << " ml at " << fraction;
  }
}

}  // namespace
}  // namespace analysis
