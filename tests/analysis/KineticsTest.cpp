/*
 * Checks the kinetics of desorption peaks against reference peaks obtained independently of the
 * functions under test. Integrate gets Tm and width from a simulated first-order run, while
 * KissingerTmC solves the peak condition directly, which allows much tighter tolerances. These
 * references feed the tests of the Redhead energy, the peak width, the search for a peak's top and
 * the Kissinger line. Refused input is checked by the reason it returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Kinetics.h"
#include "KineticsReasons.h"
#include "KineticsSynthetic.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;
using kinetics_synthetic::FirstOrder;

namespace {

// A first-order run integrated in steps of 0.01 K: its Tm and its width (K).
struct NumericPeak {
  double tmC = 0.0;
  double widthK = 0.0;
};

// The run must reach past the falling half height, or the width would be measured on a cut peak.
NumericPeak Integrate(const FirstOrder& run, double untilC) {
  // The time step follows the heating rate so that each step is 0.01 K: at 10 K/min it is 0.06 s.
  // Index units therefore turn into kelvin by the factor 0.01 at every rate.
  const double dt = 0.01 / (run.ratePerMinute / 60.0);
  const auto steps = static_cast<std::size_t>((untilC - run.startC) / 0.01);
  const std::vector<double> rate = kinetics_synthetic::DesorptionRate(run, dt, steps);
  return {run.TemperatureC(kinetics_synthetic::TopIndex(rate) * dt),
          kinetics_synthetic::HalfWidth(rate) * 0.01};
}

// Tm of a first-order peak from its condition E β / (R Tm²) = ν exp(-E / (R Tm)),
// by bisection (the left side less the right falls with T).
double KissingerTmC(double energyKJ, double nu, double ratePerMinute) {
  // E / R in kelvin, so that e / t below has no unit.
  const double e = energyKJ * 1000.0 / kGasConstant;
  const auto excess = [&](double t) {
    // The logarithm of the left side less that of the right has the same sign as their difference,
    // without forming very small exponentials. The rate is divided by 60 because ν is per second.
    return std::log(e * ratePerMinute / 60.0 / (t * t)) - std::log(nu) + e / t;
  };
  // In kelvin; the root must lie between these limits. A positive excess means the midpoint is
  // still below Tm, so the lower limit moves up.
  double lo = 50.0, hi = 3000.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (excess(mid) > 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi) - kKelvinOffset;
}

// Energy in kJ/mol, ν in 1/s and heating rate in K/min; shared by the Redhead and the width tests.
struct RedheadCase {
  double energyKJ, nu, ratePerMinute;
};

TEST(KineticsRedhead, RecoversTheEnergyOfANumericFirstOrderPeak) {
  for (const RedheadCase& c :
       {RedheadCase{100, 1e13, 10}, RedheadCase{150, 1e13, 5}, RedheadCase{150, 1e13, 30},
        RedheadCase{120, 1e11, 10}, RedheadCase{60, 1e8, 20}}) {
    // Starting at -50 ℃ keeps the beginning of the run well below the peak, so almost no coverage
    // is lost before the integration starts.
    const FirstOrder run{c.energyKJ, c.nu, c.ratePerMinute, -50.0};
    const NumericPeak peak = Integrate(run, 700.0);
    const Outcome<double> e = RedheadEnergy(peak.tmC, c.ratePerMinute, c.nu);
    ASSERT_TRUE(e.ok()) << e.reason();
    // The tolerance is relative: 0.05 kJ/mol at 100 kJ/mol.
    EXPECT_NEAR(*e, c.energyKJ, 5e-4 * c.energyKJ)
        << c.energyKJ << " kJ/mol, nu " << c.nu << ", " << c.ratePerMinute << " K/min";
  }
}

TEST(KineticsRedhead, TakesTheVibrationFrequencyUnlessTold) {
  const double tm = KissingerTmC(110.0, kDefaultAttemptFrequency, 10.0);
  // The frequency is left out here, so the energy comes back only if the default argument equals
  // the constant used to make Tm.
  EXPECT_NEAR(*RedheadEnergy(tm, 10.0), 110.0, 1e-6);
  // A lower ν puts the same Tm at a lower energy.
  EXPECT_LT(*RedheadEnergy(tm, 10.0, 1e10), 100.0);
}

TEST(KineticsRedhead, RefusesWhatGivesNoPeak) {
  struct Case {
    double tmC, rate, nu;
    const char* reason;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case spoils one argument and leaves the others valid, so the reason can come from that
  // argument alone. Absolute zero itself is refused, and a NaN temperature gets the same reason.
  for (const Case& c : {Case{-273.15, 10, 1e13, reason::kTmBelowAbsoluteZero},
                        Case{nan, 10, 1e13, reason::kTmBelowAbsoluteZero},
                        Case{300, 0, 1e13, reason::kHeatingRateInvalid},
                        Case{300, -5, 1e13, reason::kHeatingRateInvalid},
                        Case{300, 10, 0, reason::kAttemptFrequencyInvalid}}) {
    const Outcome<double> e = RedheadEnergy(c.tmC, c.rate, c.nu);
    EXPECT_FALSE(e.ok()) << c.tmC << " " << c.rate << " " << c.nu;
    EXPECT_EQ(e.reason(), c.reason);
  }
}

TEST(KineticsPeakWidth, MatchesTheWidthOfANumericFirstOrderPeak) {
  for (const RedheadCase& c :
       {RedheadCase{90, 8.76e5, 10}, RedheadCase{150, 1e13, 5}, RedheadCase{40, 1e3, 20}}) {
    const NumericPeak peak = Integrate(FirstOrder{c.energyKJ, c.nu, c.ratePerMinute, -50.0}, 900.0);
    // The width formula gets the integrated Tm, so an error in finding Tm from the energy cannot
    // enter the comparison.
    EXPECT_NEAR(FirstOrderPeakWidth(c.energyKJ, peak.tmC), peak.widthK, 2e-3 * peak.widthK)
        << c.energyKJ << " kJ/mol";
  }
  // An energy of zero or a temperature below absolute zero yields NaN, not a refusal with a
  // reason.
  EXPECT_TRUE(std::isnan(FirstOrderPeakWidth(0.0, 300.0)));
  EXPECT_TRUE(std::isnan(FirstOrderPeakWidth(90.0, -300.0)));
}

TEST(KineticsPeakTop, FindsASkewedPeaksTopBetweenSamples) {
  const FirstOrder run;  // 90 kJ/mol at 10 K/min from 150 ℃: Tm near 300 ℃
  const NumericPeak truth = Integrate(run, 450.0);
  // The same peak recorded every 0.2 s, 1000 counts high, with noise of 1 count.
  const std::size_t n = 9000;
  // 9000 samples of 0.2 s last 1800 s, which at 10 K/min covers 300 K, from 150 to 450 ℃, the same
  // range as the reference.
  std::vector<double> rate = kinetics_synthetic::DesorptionRate(run, kSamplePeriodSeconds, n);
  // Scaling changes neither Tm nor the width, so both can still be compared with the unscaled
  // reference.
  const double scale = 1000.0 / *std::max_element(rate.begin(), rate.end());
  std::vector<double> temperature(n);
  synthetic::Noise noise(7);
  for (std::size_t i = 0; i < n; ++i) {
    rate[i] = rate[i] * scale + noise.Next();
    temperature[i] = run.TemperatureC(static_cast<double>(i) * kSamplePeriodSeconds);
  }
  const Outcome<PeakTop> top = FindPeakTop(MakeTrace(rate, temperature).value());
  ASSERT_TRUE(top.ok()) << top.reason();
  // The cubic through the top 30 % leans a tenth of a kelvin to the long side.
  EXPECT_NEAR(top->temperatureC, truth.tmC, 0.15);
  EXPECT_NEAR(top->height, 1000.0, 5.0);
  // Through the top 5 % it lies on the top, where the noise does not move it.
  EXPECT_NEAR(FindPeakTop(MakeTrace(rate, temperature).value(), 0.05)->temperatureC, truth.tmC,
              0.05);
  ASSERT_TRUE(top->widthKelvin.has_value());
  EXPECT_NEAR(*top->widthKelvin, truth.widthK, 0.005 * truth.widthK);
}

TEST(KineticsPeakTop, GivesNoWidthForAPeakCutBeforeItsHalfAndRefusesNoPeak) {
  Trace ramp = synthetic::Ramp(200, 100.0, 10.0);
  // The signal rises to the last sample, so the top is index 199 and there is no falling side on
  // which to find the half height.
  for (Eigen::Index i = 0; i < ramp.size(); ++i) ramp.signal[i] = static_cast<double>(i);
  const Outcome<PeakTop> edge = FindPeakTop(ramp);
  ASSERT_TRUE(edge.ok());
  EXPECT_EQ(edge->index, 199);
  EXPECT_FALSE(edge->widthKelvin.has_value());

  ramp.signal.setConstant(-5.0);
  EXPECT_EQ(FindPeakTop(ramp).reason(), reason::kNoPeakTop);
}

// The temperatures solve the peak condition exactly, so the points lie on a straight line and the
// fit's own error must nearly vanish.
TEST(KineticsKissinger, RecoversTheEnergyOfExactPeakTemperatures) {
  const std::vector<double> rates{2, 5, 10, 20};
  std::vector<double> tm;
  for (double r : rates) tm.push_back(KissingerTmC(135.0, 1e12, r));
  const Outcome<KissingerLine> line = FitKissinger(rates, tm);
  ASSERT_TRUE(line.ok()) << line.reason();
  EXPECT_NEAR(line->energy.value, 135.0, 1e-7);
  ASSERT_TRUE(line->energy.error.has_value());
  EXPECT_LT(*line->energy.error, 1e-6);
  EXPECT_NEAR(line->rSquared, 1.0, 1e-12);
  // ln(β / Tm²) = ln(ν R / E) - E / (R Tm), β here in K/min.
  EXPECT_NEAR(line->intercept, std::log(1e12 * 60.0 * kGasConstant / 135000.0), 1e-6);

  // Two points fix a line with nothing left over to estimate scatter from, so the energy comes
  // without an error.
  const Outcome<KissingerLine> two =
      FitKissinger(std::vector<double>{5, 20}, std::vector<double>{tm[1], tm[3]});
  ASSERT_TRUE(two.ok());
  EXPECT_NEAR(two->energy.value, 135.0, 1e-7);
  EXPECT_FALSE(two->energy.error.has_value());
}

TEST(KineticsKissinger, RefusesPointsThatMakeNoLine) {
  struct Case {
    std::vector<double> rates, tm;
    const char* reason;
  };
  // Three equal peak temperatures give a single value of 1 / Tm, through which no slope can be
  // drawn.
  const std::vector<Case> cases{
      {{10}, {300}, reason::kTooFewRates},
      {{5, 10, 20}, {280, 300}, reason::kRatesAndTmDiffer},
      {{5, 0, 20}, {280, 300, 320}, reason::kHeatingRateInvalid},
      {{5, 10, 20}, {280, -300, 320}, reason::kTmBelowAbsoluteZero},
      {{5, 10, 20}, {300, 300, 300}, reason::kTmAllEqual},
  };
  for (const Case& c : cases) EXPECT_EQ(FitKissinger(c.rates, c.tm).reason(), c.reason);
}

}  // namespace
