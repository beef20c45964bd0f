#pragma once
// First-order desorption under linear heating, integrated numerically on a
// fine time grid, and the detector's way of recording a signal: a
// first-order lag on the gas's way to the detector, then the trimmed mean of
// a ring of raw samples, ten raw samples per recorded one.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "PeakModels.h"
#include "Trace.h"

namespace kinetics_synthetic {

inline constexpr double kRawSeconds = 0.02;
inline constexpr int kRawPerRecorded = 10;
inline constexpr int kRing = 1000;

// Linear heating from startC at ratePerMinute; desorption rate
// nu theta exp(-E / (R T)).
struct FirstOrder {
  double energyKJ = 90.0;
  double nu = 8.76e5;  // 1/s
  double ratePerMinute = 10.0;
  double startC = 150.0;

  double TemperatureC(double t) const { return startC + ratePerMinute / 60.0 * t; }
  double Constant(double t) const {
    return nu * std::exp(-energyKJ * 1000.0 / (kGasConstant * (TemperatureC(t) + kKelvinOffset)));
  }
};

// The desorption rate at t = k dt for k = 0 .. steps - 1; the coverage falls
// by the trapezoid of the rate constant over each step.
inline std::vector<double> DesorptionRate(const FirstOrder& run, double dt, std::size_t steps) {
  std::vector<double> rate(steps);
  double coverage = 1.0;
  double previous = run.Constant(0.0);
  for (std::size_t k = 0; k < steps; ++k) {
    const double c = run.Constant(static_cast<double>(k) * dt);
    if (k > 0) coverage *= std::exp(-0.5 * dt * (previous + c));
    rate[k] = c * coverage;
    previous = c;
  }
  return rate;
}

// Where the series peaks, by the parabola through its largest sample and the
// two beside it, as a fractional index.
inline double TopIndex(const std::vector<double>& v) {
  const auto k = static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin());
  if (k == 0 || k + 1 >= v.size()) return static_cast<double>(k);
  const double a = v[k - 1], b = v[k], c = v[k + 1];
  return static_cast<double>(k) + 0.5 * (a - c) / (a - 2 * b + c);
}

// The full width at half maximum of the series, in index units.
inline double HalfWidth(const std::vector<double>& v) {
  const auto k = static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin());
  const double half = v[k] / 2;
  std::size_t lo = k, hi = k;
  while (lo > 0 && v[lo] > half) --lo;
  while (hi + 1 < v.size() && v[hi] > half) ++hi;
  const double left = static_cast<double>(lo) + (half - v[lo]) / (v[lo + 1] - v[lo]);
  const double right = static_cast<double>(hi) - (half - v[hi]) / (v[hi - 1] - v[hi]);
  return right - left;
}

// The raw signal delayed by a first-order lag of tau seconds (none for 0).
inline std::vector<double> Transported(const std::vector<double>& raw, double tau) {
  if (tau <= 0) return raw;
  const double keep = std::exp(-kRawSeconds / tau);
  std::vector<double> out(raw.size());
  double y = 0.0;
  for (std::size_t k = 0; k < raw.size(); ++k) out[k] = y = keep * y + (1 - keep) * raw[k];
  return out;
}

// What the program records of a raw signal at raw sample times k kRawSeconds:
// the mean of the ring's last raw samples (zeros before the first) without
// its smallest and its largest, after every kRawPerRecorded-th raw sample,
// with the temperature of that moment, as the data file's samples 0, 1, ...
// (sample i at i x 0.2 s).
inline analysis::Trace Recorded(const std::vector<double>& raw,
                                const std::function<double(double)>& temperatureAt) {
  std::vector<double> signal, temperature;
  std::deque<std::size_t> lows, highs;  // indices of the window's running extremes
  double sum = 0.0;
  const auto value = [&](std::ptrdiff_t k) { return k < 0 ? 0.0 : raw[k]; };
  for (std::size_t k = 0; k < raw.size(); ++k) {
    const auto at = static_cast<std::ptrdiff_t>(k);
    sum += raw[k] - value(at - kRing);
    while (!lows.empty() && raw[lows.back()] >= raw[k]) lows.pop_back();
    while (!highs.empty() && raw[highs.back()] <= raw[k]) highs.pop_back();
    lows.push_back(k);
    highs.push_back(k);
    while (static_cast<std::ptrdiff_t>(lows.front()) <= at - kRing) lows.pop_front();
    while (static_cast<std::ptrdiff_t>(highs.front()) <= at - kRing) highs.pop_front();
    if (k % kRawPerRecorded != 0) continue;
    double low = raw[lows.front()], high = raw[highs.front()];
    if (at + 1 < kRing) {  // the ring still holds zeros from its start
      low = std::min(low, 0.0);
      high = std::max(high, 0.0);
    }
    signal.push_back((sum - low - high) / (kRing - 2));
    temperature.push_back(temperatureAt(static_cast<double>(k) * kRawSeconds));
  }
  return analysis::MakeTrace(signal, temperature).value();
}

}  // namespace kinetics_synthetic
