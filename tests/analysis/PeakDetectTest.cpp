/*
 * Checks the noise estimate and the peak detector, first on short lists whose prominences and half
 * widths can be worked out by hand, then on long noisy signals with known Gaussians. Of and Noisy
 * build these two kinds of signal, and Exact gives the options under which the hand-worked numbers
 * hold. Bad settings and bad signals have to come back with a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PeakDetect.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;

namespace {

Eigen::VectorXd Noisy(Eigen::Index n, double sigma, std::uint64_t seed) {
  synthetic::Noise noise(seed);
  Eigen::VectorXd y(n);
  for (Eigen::Index i = 0; i < n; ++i) y[i] = sigma * noise.Next();
  return y;
}

Eigen::VectorXd Of(std::initializer_list<double> values) {
  // The Map only views the caller's list; returning a VectorXd copies the values while that list
  // is still alive.
  return Eigen::Map<const Eigen::VectorXd>(std::data(values), values.size());
}

DetectOptions Exact() {
  DetectOptions options;
  options.noiseSigma = 0.1;
  options.minWidthSamples = 0.0;
  return options;
}

}  // namespace

TEST(PeakDetect, NoiseWidthIgnoresSlowPeaks) {
  Eigen::VectorXd y = Noisy(10000, 4.0, 11);
  EXPECT_NEAR(NoiseSigma(y), 4.0, 0.12);
  // This peak climbs by up to 18 counts a sample, over four times the noise, yet bends by less
  // than 0.2, so an estimate that took slope for noise would fail.
  for (Eigen::Index i = 0; i < y.size(); ++i) y[i] += synthetic::Gauss(i, 5000.0, 5000.0, 400.0);
  EXPECT_NEAR(NoiseSigma(y), 4.0, 0.2);
  // A signal without noise gets a small floor instead of zero, so limits counted in noise widths
  // do not vanish.
  EXPECT_DOUBLE_EQ(NoiseSigma(Eigen::VectorXd::Constant(100, 7.0)), kRoundingNoise);
}

TEST(PeakDetect, ProminenceAndHalfWidthOfAWorkedExample) {
  const Outcome<std::vector<DetectedPeak>> peaks = DetectPeaks(Of({0, 3, 1, 5, 2, 4, 0}), Exact());
  ASSERT_TRUE(peaks.ok());
  ASSERT_EQ(peaks->size(), 3u);
  // Prominence is the top less the higher of its two bases, each sought only as far as the next
  // higher peak. The top of 3 has bases 0 and 1, giving 2; the top of 5 reaches both ends, giving
  // 5; the top of 4 has bases 2 and 0, giving 2.
  const struct {
    Eigen::Index index;
    double prominence;
    Eigen::Index leftBase, rightBase;
  } expected[] = {{1, 2.0, 0, 2}, {3, 5.0, 0, 6}, {5, 2.0, 4, 6}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ((*peaks)[k].index, expected[k].index);
    EXPECT_DOUBLE_EQ((*peaks)[k].prominence, expected[k].prominence);
    EXPECT_EQ((*peaks)[k].leftBase, expected[k].leftBase);
    EXPECT_EQ((*peaks)[k].rightBase, expected[k].rightBase);
  }
  // Half of 2 below the top of 3: crossed at 1 - 1/3 and at 1.5.
  EXPECT_DOUBLE_EQ((*peaks)[0].leftHalf, 1.0 - 1.0 / 3.0);
  EXPECT_DOUBLE_EQ((*peaks)[0].rightHalf, 1.5);
}

TEST(PeakDetect, FlatTopsCountOnceAtTheirMiddle) {
  const auto plateau = DetectPeaks(Of({0, 2, 5, 5, 5, 1, 0}), Exact());
  ASSERT_EQ(plateau->size(), 1u);
  EXPECT_EQ((*plateau)[0].index, 3);
  EXPECT_DOUBLE_EQ((*plateau)[0].prominence, 5.0);
  // A shelf on the way up is no peak, nor are the ends.
  const auto shelf = DetectPeaks(Of({9, 5, 5, 7, 0, 3}), Exact());
  ASSERT_EQ(shelf->size(), 1u);
  EXPECT_EQ((*shelf)[0].index, 3);
}

TEST(PeakDetect, FindsSeparatePeaksAndNotTheNoise) {
  Eigen::VectorXd y = Noisy(10000, 3.0, 21);
  EXPECT_TRUE(DetectPeaks(y)->empty());
  for (Eigen::Index i = 0; i < y.size(); ++i) {
    y[i] += synthetic::Gauss(i, 400.0, 2500.0, 300.0) + synthetic::Gauss(i, 120.0, 6000.0, 150.0);
  }
  const Outcome<std::vector<DetectedPeak>> peaks = DetectPeaks(y);
  ASSERT_TRUE(peaks.ok());
  ASSERT_EQ(peaks->size(), 2u);
  // Within 15 samples of its centre either peak falls by only about 3 counts, one noise width, so
  // noise can move the top that far.
  EXPECT_NEAR((*peaks)[0].index, 2500, 15);
  EXPECT_NEAR((*peaks)[1].index, 6000, 15);
  EXPECT_NEAR((*peaks)[0].WidthSamples(), 300.0, 15.0);
  EXPECT_NEAR((*peaks)[1].WidthSamples(), 150.0, 15.0);
  // The noise on its top and at its feet adds a few noise widths.
  EXPECT_GT((*peaks)[1].prominence, 120.0 - 9.0);
  EXPECT_LT((*peaks)[1].prominence, 120.0 + 24.0);
}

TEST(PeakDetect, RefusesBadSettings) {
  DetectOptions options;
  options.minProminence = 0.0;
  EXPECT_EQ(DetectPeaks(Of({0, 1, 0}), options).reason(), reason::kProminenceInvalid);
  options = {};
  options.minWidthSamples = -1.0;
  EXPECT_EQ(DetectPeaks(Of({0, 1, 0}), options).reason(), reason::kPeakWidthInvalid);
  EXPECT_EQ(DetectPeaks(Of({0, std::nan(""), 0})).reason(), reason::kSignalNotFinite);
  // Two samples have no inner point to be a peak, which is still a valid question and not an
  // error.
  EXPECT_TRUE(DetectPeaks(Of({0, 1})).ok());
}
