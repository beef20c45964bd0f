#pragma once
// Synthetic signals for the analysis tests: known components, a baseline and
// seeded normal noise (Box-Muller on mt19937_64, the same on every platform).

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include <Eigen/Core>

#include "Trace.h"

namespace synthetic {

class Noise {
 public:
  explicit Noise(std::uint64_t seed) : engine_(seed) {}

  double Next() {
    if (spare_) {
      spare_ = false;
      return second_;
    }
    double u1 = 0.0;
    while (u1 == 0.0) u1 = Uniform();
    const double u2 = Uniform();
    const double radius = std::sqrt(-2.0 * std::log(u1));
    second_ = radius * std::sin(2.0 * std::numbers::pi * u2);
    spare_ = true;
    return radius * std::cos(2.0 * std::numbers::pi * u2);
  }

 private:
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

  std::mt19937_64 engine_;
  bool spare_ = false;
  double second_ = 0.0;
};

// A trace of n samples from firstSample, the temperature a ramp.
inline analysis::Trace Ramp(Eigen::Index n, double startCelsius, double perMinute,
                            int firstSample = 0) {
  analysis::Trace trace;
  trace.firstSample = firstSample;
  trace.time.resize(n);
  trace.temperature.resize(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    trace.time[i] = (firstSample + i) * analysis::kSamplePeriodSeconds;
    trace.temperature[i] = startCelsius + perMinute / 60.0 * i * analysis::kSamplePeriodSeconds;
  }
  trace.signal = Eigen::VectorXd::Zero(n);
  return trace;
}

inline double Gauss(double x, double height, double centre, double fwhm) {
  const double d = (x - centre) / fwhm;
  return height * std::exp(-4.0 * std::numbers::ln2 * d * d);
}

// EMG by its plain textbook formula (fine away from very short tails).
inline double Emg(double x, double area, double mu, double sigma, double tau) {
  const double arg = sigma * sigma / (2.0 * tau * tau) - (x - mu) / tau;
  const double z = (sigma / tau - (x - mu) / sigma) / std::numbers::sqrt2;
  return area / (2.0 * tau) * std::exp(arg) * std::erfc(z);
}

}  // namespace synthetic
