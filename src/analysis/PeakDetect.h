#pragma once
// Finding peaks on a corrected signal: local maxima that stand out from their
// surroundings (their prominence) by several noise widths, the noise taken
// from the signal itself so that slow peaks do not inflate it.

#include <vector>

#include <Eigen/Core>

#include "Outcome.h"

namespace analysis {

// Counts are whole numbers, so no estimate of the noise goes below the
// rounding noise of one count.
inline constexpr double kRoundingNoise = 0.28867513459481287;  // 1 / sqrt(12)

// The noise's standard deviation: the median absolute deviation of the second
// differences, scaled to a normal distribution's sigma and divided by sqrt(6).
// Peaks and drift are smooth, so they barely move the median.
double NoiseSigma(const Eigen::VectorXd& signal);

struct DetectOptions {
  double minProminence = 10.0;   // in noise widths; white noise alone reaches 8 in 10^4 samples
  double minWidthSamples = 3.0;  // width at half prominence; noise spikes are narrower
  double noiseSigma = 0.0;       // 0: estimated from the signal
};

struct DetectedPeak {
  Eigen::Index index = 0;  // the maximum (the middle of a flat top)
  double height = 0.0;     // signal at the maximum
  double prominence = 0.0;
  Eigen::Index leftBase = 0;  // lowest points between the peak and the next higher signal
  Eigen::Index rightBase = 0;
  double leftHalf = 0.0;   // fractional sample positions where the signal crosses
  double rightHalf = 0.0;  // height - prominence / 2
  double WidthSamples() const { return rightHalf - leftHalf; }
};

// Peaks in sample order.
Outcome<std::vector<DetectedPeak>> DetectPeaks(const Eigen::VectorXd& signal,
                                               const DetectOptions& options = {});

}  // namespace analysis
