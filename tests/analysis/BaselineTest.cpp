/*
 * Checks the baseline methods against worked results, against curves they have to reproduce and
 * against settings they have to refuse. FromSignal wraps plain numbers into a trace and
 * ExpectVector compares a result sample by sample; several tests share the seven-sample
 * kSmallPeak. An Outcome holds either a result or a reason, so the tests assert ok() before
 * reading the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Baseline.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;

namespace {

// Ramp supplies the rest of the trace and only its signal is replaced. firstSample shifts the
// sample numbers, not the vector: with 100, sample 100 is signal[0], and regions have to be given
// in those numbers.
Trace FromSignal(const std::vector<double>& signal, int firstSample = 0) {
  Trace trace = synthetic::Ramp(static_cast<Eigen::Index>(signal.size()), 50.0, 10.0, firstSample);
  trace.signal = Eigen::Map<const Eigen::VectorXd>(signal.data(), signal.size());
  return trace;
}

void ExpectVector(const Eigen::VectorXd& actual, const std::vector<double>& expected,
                  double tolerance) {
  // A fatal failure only leaves this helper, which is enough to keep the loop from reading past
  // the shorter vector; the calling test goes on.
  ASSERT_EQ(actual.size(), static_cast<Eigen::Index>(expected.size()));
  for (Eigen::Index i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "sample " << i;
  }
}

const std::vector<double> kSmallPeak{1, 2, 1, 8, 2, 3, 2};

}  // namespace

TEST(Baseline, NoneLeavesTheSignalAsItIs) {
  const Outcome<BaselineResult> result = NoBaseline(FromSignal(kSmallPeak));
  ASSERT_TRUE(result.ok());
  // Zero tolerance: the baseline has to be exactly 0 and the corrected signal bit for bit the
  // input.
  ExpectVector(result->baseline, std::vector<double>(7, 0.0), 0.0);
  ExpectVector(result->corrected, kSmallPeak, 0.0);
}

TEST(Baseline, LinearRunsThroughTheMeansOfTheEnds) {
  // Ends of two samples: (0.5, 11) and (5.5, 17), a slope of 1.2 per sample.
  const Outcome<BaselineResult> result =
      LinearBaseline(FromSignal({10, 12, 20, 40, 20, 16, 18}), 2);
  ASSERT_TRUE(result.ok()) << result.reason();
  ExpectVector(result->baseline, {10.4, 11.6, 12.8, 14.0, 15.2, 16.4, 17.6}, 1e-12);
  ExpectVector(result->corrected, {-0.4, 0.4, 7.2, 26.0, 4.8, -0.4, 0.4}, 1e-12);
}

// The ends are (0, 4) and (3, 10), a slope of 2 per sample, so the middle values of 9 must have no
// influence.
TEST(Baseline, LinearOfOneSamplePerEndJoinsTheEnds) {
  const Outcome<BaselineResult> result = LinearBaseline(FromSignal({4, 9, 9, 10}), 1);
  ASSERT_TRUE(result.ok());
  ExpectVector(result->baseline, {4, 6, 8, 10}, 1e-12);
}

TEST(Baseline, PolynomialIsTheLeastSquaresFitOfTheRegions) {
  // Points (0, 1), (1, 2), (5, 3), (6, 2): slope 5/26 per sample through (3, 2).
  const std::vector<SampleRange> regions{{100, 101}, {105, 106}};
  // About the mean point (3, 2) the x offsets are -3, -2, 2, 3 and the y offsets -1, 0, 1, 0. The
  // products sum to 5 and the squares of x to 26, hence 5/26. Numbering from 100 also proves that
  // regions are taken by sample number and not by index.
  const Outcome<BaselineResult> result =
      PolynomialBaseline(FromSignal(kSmallPeak, 100), 1, regions);
  ASSERT_TRUE(result.ok()) << result.reason();
  std::vector<double> expected;
  for (int i = 0; i < 7; ++i) expected.push_back(2.0 + 5.0 / 26.0 * (i - 3));
  ExpectVector(result->baseline, expected, 1e-12);
}

TEST(Baseline, PolynomialReproducesItsOwnDegreeUnderAPeak) {
  std::vector<double> signal;
  std::vector<double> curve;
  for (int i = 0; i < 40; ++i) {
    const double c = 300.0 - 2.0 * i + 0.05 * i * i - 0.001 * i * i * i;
    curve.push_back(c);
    signal.push_back(i >= 12 && i <= 28 ? c + 100.0 : c);
  }
  // The regions stay clear of the raised samples 12 to 28 and give 17 points for the four
  // coefficients of a cubic. Those points lie exactly on the curve, so the fit must return it
  // under the peak as well.
  const std::vector<SampleRange> regions{{0, 9}, {31, 33}, {36, 39}};
  const Outcome<BaselineResult> result = PolynomialBaseline(FromSignal(signal), 3, regions);
  ASSERT_TRUE(result.ok()) << result.reason();
  ExpectVector(result->baseline, curve, 1e-9);
}

TEST(Baseline, AlsMatchesAWorkedExample) {
  // Weights and the solve of (W + 2 D'D) z = W y worked in exact fractions:
  // four rounds until the weights settle.
  const Outcome<BaselineResult> result = AlsBaseline(FromSignal(kSmallPeak), 2.0, 0.1, 50);
  ASSERT_TRUE(result.ok()) << result.reason();
  ExpectVector(result->baseline,
               {2172382001.0 / 2262249561.0, 8624862646.0 / 6786748683.0, 976914493.0 / 616977153.0,
                13141648204.0 / 6786748683.0, 14290851026.0 / 6786748683.0,
                1339136999.0 / 616977153.0, 4891548682.0 / 2262249561.0},
               1e-12);
  // The limit of 50 rounds is far off, so this count pins the stopping rule: a change in when the
  // weights count as settled shows here even if the baseline still agrees.
  EXPECT_EQ(result->iterations, 4);
  EXPECT_TRUE(result->converged);
}

TEST(Baseline, ArPlsMatchesAWorkedExample) {
  // Worked with an independent dense solver: eleven rounds to a change of
  // the weights below 1e-3.
  const Outcome<BaselineResult> result = ArPlsBaseline(FromSignal(kSmallPeak), 2.0, 1e-3, 50);
  ASSERT_TRUE(result.ok()) << result.reason();
  ExpectVector(result->baseline,
               {0.934204340791456, 1.0027034162045352, 1.103808707117809, 1.2701264300771788,
                1.482358999739342, 1.7212088307609965, 1.9733672924597863},
               1e-9);
  EXPECT_EQ(result->iterations, 11);
}

TEST(Baseline, SmoothersLeaveAStraightLineWhereItIs) {
  // A stiff smoother on a long steep line is where the banded solve would
  // lose its digits.
  std::vector<double> line;
  // The second differences of a straight line are zero, so the line itself solves the smoothing
  // system whatever the weights and lambda. Any deviation is therefore rounding: 1e-6 on values up
  // to about 51,500 leaves roughly 2 parts in 1e11.
  for (int i = 0; i < 9000; ++i) line.push_back(20000.0 + 3.5 * i);
  for (const auto& result : {AlsBaseline(FromSignal(line), 1e12, 0.001, 20),
                             ArPlsBaseline(FromSignal(line), 1e12, 1e-3, 20)}) {
    ASSERT_TRUE(result.ok());
    ExpectVector(result->baseline, line, 1e-6);
  }
}

TEST(Baseline, SmoothersFollowACurvedDriftUnderAPeak) {
  // Ten minutes of a drifting run with one peak of 600 counts on it.
  const Eigen::Index n = 3000;
  synthetic::Noise noise(7);
  std::vector<double> signal, drift;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    // Rises from 200 and bends over, reaching about 246.9 under the peak's centre at sample 1400 +
    // 475, and is kept apart from the signal as the truth to compare with.
    drift.push_back(200.0 + 150.0 * t - 120.0 * t * t);
    signal.push_back(drift.back() + synthetic::Gauss(i, 600.0, 1400.0, 150.0) + 3.0 * noise.Next());
  }
  const Trace trace = FromSignal(signal);
  const Outcome<BaselineResult> als = AlsBaseline(trace, 1e9, 0.001, 50);
  const Outcome<BaselineResult> arpls = ArPlsBaseline(trace, 1e9, 1e-3, 50);
  // ALS sits a little under the noise (about two noise widths); arPLS on it.
  const struct {
    const Outcome<BaselineResult>* result;
    double worst;
  } cases[] = {{&als, 10.0}, {&arpls, 3.0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.result->ok()) << c.result->reason();
    double worst = 0.0;
    for (Eigen::Index i = 0; i < n; ++i) {
      // Taken over the whole run, peak included, so a baseline that climbs into the 600-count peak
      // breaks the bound.
      worst = std::max(worst, std::abs((*c.result)->baseline[i] - drift[i]));
    }
    EXPECT_LT(worst, c.worst);
    EXPECT_TRUE((*c.result)->converged);
  }
}

TEST(Baseline, RefusesBadSettingsWithTheirReason) {
  // Seven samples numbered 100 to 106. Each setting below is wrong in one respect: a region
  // starting one sample early, one running backwards, or two points where degree 2 needs three.
  // The region named fine is valid, so that only the degree can be refused. An end window of 4
  // fails because two of them need eight samples.
  const Trace trace = FromSignal(kSmallPeak, 100);
  const std::vector<SampleRange> outside{{99, 101}};
  const std::vector<SampleRange> backwards{{104, 102}};
  const std::vector<SampleRange> twoSamples{{100, 100}, {106, 106}};
  const std::vector<SampleRange> fine{{100, 102}};
  struct Case {
    Outcome<BaselineResult> result;
    const char* reason;
  } cases[] = {
      {LinearBaseline(trace, 0), reason::kEndWindowInvalid},
      {LinearBaseline(trace, 4), reason::kEndWindowInvalid},
      {PolynomialBaseline(trace, 0, fine), reason::kDegreeOutOfRange},
      {PolynomialBaseline(trace, 4, fine), reason::kDegreeOutOfRange},
      {PolynomialBaseline(trace, 1, outside), reason::kRegionOutsideCut},
      {PolynomialBaseline(trace, 1, backwards), reason::kRegionOutsideCut},
      {PolynomialBaseline(trace, 2, twoSamples), reason::kTooFewBaselinePoints},
      {PolynomialBaseline(trace, 1, {}), reason::kTooFewBaselinePoints},
      {AlsBaseline(trace, 0.0, 0.01, 10), reason::kLambdaInvalid},
      {AlsBaseline(trace, std::nan(""), 0.01, 10), reason::kLambdaInvalid},
      {AlsBaseline(trace, 1e5, 1.0, 10), reason::kAsymmetryInvalid},
      {AlsBaseline(trace, 1e5, 0.01, 0), reason::kIterationsInvalid},
      {ArPlsBaseline(trace, 1e5, 0.0, 10), reason::kToleranceInvalid},
      {AlsBaseline(FromSignal({1, 2}), 1e5, 0.01, 10), reason::kTooShortForBaseline},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result.ok());
    EXPECT_EQ(c.result.reason(), c.reason);
  }
}

// Each name is read and written back, so both directions must agree. Methods without a degree are
// expected to keep 1.
TEST(Baseline, NamesSelectTheMethod) {
  struct Case {
    const char* name;
    BaselineKind kind;
    int degree;
  } cases[] = {{"none", BaselineKind::None, 1},         {"linear", BaselineKind::Linear, 1},
               {"poly:1", BaselineKind::Polynomial, 1}, {"poly:3", BaselineKind::Polynomial, 3},
               {"als", BaselineKind::Als, 1},           {"arpls", BaselineKind::ArPls, 1}};
  for (const Case& c : cases) {
    const Outcome<BaselineMethod> method = BaselineMethodFromName(c.name);
    ASSERT_TRUE(method.ok()) << c.name;
    EXPECT_EQ(method->kind, c.kind);
    EXPECT_EQ(method->degree, c.degree);
    EXPECT_EQ(BaselineName(*method), c.name);
  }
  // Names are case-sensitive, and poly:12 must not pass as degree 1 with a character left over.
  for (const char* bad : {"poly:0", "poly:4", "poly:", "poly:12", "Linear", ""}) {
    EXPECT_EQ(BaselineMethodFromName(bad).reason(), reason::kUnknownBaseline) << bad;
  }
}

TEST(Baseline, ComputeBaselineDispatchesOnTheKind) {
  BaselineMethod method;
  method.kind = BaselineKind::Linear;
  method.endSamples = 2;
  const Outcome<BaselineResult> result =
      ComputeBaseline(FromSignal({10, 12, 20, 40, 20, 16, 18}), method);
  ASSERT_TRUE(result.ok());
  // Sample 3 lies 2.5 samples right of (0.5, 11) at a slope of 1.2: 11 + 3 = 14. The signal there
  // is 40, so a result that merely followed the signal would fail.
  EXPECT_NEAR(result->baseline[3], 14.0, 1e-12);
}
