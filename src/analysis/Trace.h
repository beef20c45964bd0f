#pragma once
// A cut [start, end] of a data file's two series, as the analysis reads it:
// time in seconds (sample i lies at i x 0.2 s), the recorded temperature in
// degrees Celsius and the detector signal in the file's counts (microvolts).

#include <cstdint>
#include <span>

#include <Eigen/Core>

#include "Outcome.h"

namespace analysis {

inline constexpr double kSamplePeriodSeconds = 0.2;

struct Trace {
  int firstSample = 0;          // index in the data file of element 0
  Eigen::VectorXd time;         // s from the file's first sample, increasing
  Eigen::VectorXd temperature;  // degrees Celsius, as recorded
  Eigen::VectorXd signal;       // counts (microvolts)

  Eigen::Index size() const { return signal.size(); }
};

// Samples start to end, both included (the same samples the peak area sums).
// An end beyond the last sample is taken as the last sample, as the peak area
// takes it; everything else out of order is refused.
Outcome<Trace> CutTrace(std::span<const std::int32_t> voltage, std::span<const float> temperature,
                        int start, int end);

// A trace made from plain numbers (sample i of the data file at firstSample + i),
// for curves that do not come from a file.
Outcome<Trace> MakeTrace(std::span<const double> signal, std::span<const double> temperature,
                         int firstSample = 0);

// Null when the trace is sound, otherwise the reason: equal lengths, finite
// values, time increasing.
const char* TraceFault(const Trace& trace);

}  // namespace analysis
