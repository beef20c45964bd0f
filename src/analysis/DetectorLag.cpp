#include "DetectorLag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KineticsReasons.h"
#include "PeakDetect.h"

namespace analysis {

namespace {

// A pulse's top must stand this many times above the signal's noise (or its
// rounding to whole counts, since the smoothing leaves little other noise).
constexpr double kPulseHeightNoiseFactor = 10.0;
// Pulses whose signal seems to arrive a little sooner than the smoothing
// allows are noise about a short transport; beyond this (or three standard
// errors) the figures are wrong.
constexpr double kTransportSlackSeconds = 0.2;

double EdgeMean(const Trace& run, Eigen::Index first, Eigen::VectorXd Trace::*series) {
  return (run.*series).segment(first, kPulseEdgeSamples).mean();
}

// The centroid delay of one pulse, or none when it does not stand out. The
// baseline runs from the samples just before the switch (the pulse cannot
// have reached them) to the window's last ones.
std::optional<double> PulseDelay(const Trace& run, Eigen::Index first, Eigen::Index count,
                                 double switchTime) {
  const Eigen::Index before = first - kPulseEdgeSamples;
  const Eigen::Index lastEdge = first + count - kPulseEdgeSamples;
  const double t0 = EdgeMean(run, before, &Trace::time);
  const double t1 = EdgeMean(run, lastEdge, &Trace::time);
  const double s0 = EdgeMean(run, before, &Trace::signal);
  const double s1 = EdgeMean(run, lastEdge, &Trace::signal);
  const Eigen::VectorXd t = run.time.segment(first, count);
  const Eigen::VectorXd baseline = s0 + (t.array() - t0) * ((s1 - s0) / (t1 - t0));
  const Eigen::VectorXd pulse = run.signal.segment(first, count) - baseline;
  const double area = pulse.sum();
  const double height = area < 0 ? -pulse.minCoeff() : pulse.maxCoeff();
  if (!(height > kPulseHeightNoiseFactor * std::max(NoiseSigma(pulse), kRoundingNoise)))
    return std::nullopt;
  return t.dot(pulse) / area - switchTime;
}

}  // namespace

double TemperatureAtTime(const Trace& run, double t) {
  const Eigen::Index n = run.size();
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  if (n == 1 || t <= run.time[0]) return run.temperature[0];
  if (t >= run.time[n - 1]) return run.temperature[n - 1];
  const double* begin = run.time.data();
  const Eigen::Index i = std::upper_bound(begin, begin + n, t) - begin;
  const double share = (t - run.time[i - 1]) / (run.time[i] - run.time[i - 1]);
  return run.temperature[i - 1] + share * (run.temperature[i] - run.temperature[i - 1]);
}

Outcome<double> SmoothingDelay(const SignalSmoothing& s) {
  const int kept = s.ringLength - 2 * s.trimmedEachEnd;
  if (s.ringLength < 1 || s.trimmedEachEnd < 0 || kept < 1 || !(s.rawSampleSeconds > 0) ||
      !std::isfinite(s.rawSampleSeconds))
    return Refusal{reason::kSmoothingInvalid};
  // A unit step in the raw samples: with n of them new, the trim drops the
  // newest (largest) first, so the kept values hold n - trim new ones. Each
  // state lasts one raw period; the mean delay is the area above the response.
  double missing = 0.0;
  for (int n = 1; n <= s.ringLength; ++n) {
    const int fresh = std::clamp(n - s.trimmedEachEnd, 0, kept);
    missing += 1.0 - static_cast<double>(fresh) / kept;
  }
  return missing * s.rawSampleSeconds;
}

Outcome<PulseDelays> MeasurePulseDelays(const Trace& run, std::span<const int> switches,
                                        int windowSamples) {
  if (const char* fault = TraceFault(run)) return Refusal{fault};
  if (switches.empty()) return Refusal{reason::kNoPulses};
  if (windowSamples <= kPulseEdgeSamples) return Refusal{reason::kPulseWindowInvalid};
  PulseDelays out;
  for (int at : switches) {
    const Eigen::Index first = static_cast<Eigen::Index>(at) - run.firstSample;
    if (first < kPulseEdgeSamples || first + windowSamples > run.size())
      return Refusal{reason::kPulseOutsideRun};
    const double switchTime = 0.5 * (run.time[first - 1] + run.time[first]);
    const std::optional<double> delay = PulseDelay(run, first, windowSamples, switchTime);
    if (!delay) return Refusal{reason::kPulseWithoutArea};
    out.delays.push_back(*delay);
  }
  const auto n = static_cast<double>(out.delays.size());
  for (double d : out.delays) out.mean += d / n;
  if (out.delays.size() >= 2) {
    double squares = 0.0;
    for (double d : out.delays) squares += (d - out.mean) * (d - out.mean);
    out.standardError = std::sqrt(squares / (n - 1) / n);
  }
  return out;
}

Outcome<DetectorLag> LagFromPulses(const PulseDelays& pulses, double smoothingSeconds) {
  if (!(smoothingSeconds >= 0) || !std::isfinite(smoothingSeconds) || !std::isfinite(pulses.mean))
    return Refusal{reason::kLagInvalid};
  const double transport = pulses.mean - smoothingSeconds;
  const double slack = std::max(kTransportSlackSeconds, 3.0 * pulses.standardError.value_or(0.0));
  if (transport < -slack) return Refusal{reason::kPulseBeforeSmoothing};
  return DetectorLag{smoothingSeconds, std::max(transport, 0.0)};
}

Outcome<Trace> ShiftTemperature(const Trace& run, double lagSeconds) {
  if (const char* fault = TraceFault(run)) return Refusal{fault};
  if (!(lagSeconds >= 0) || !std::isfinite(lagSeconds)) return Refusal{reason::kLagInvalid};
  if (run.size() < 2) return Refusal{reason::kLagBeyondRun};
  const double* begin = run.time.data();
  const Eigen::Index first =
      std::lower_bound(begin, begin + run.size(), run.time[0] + lagSeconds) - begin;
  if (first >= run.size()) return Refusal{reason::kLagBeyondRun};
  const Eigen::Index count = run.size() - first;
  Trace shifted;
  shifted.firstSample = run.firstSample + static_cast<int>(first);
  shifted.time = run.time.tail(count);
  shifted.signal = run.signal.tail(count);
  shifted.temperature.resize(count);
  for (Eigen::Index i = 0; i < count; ++i)
    shifted.temperature[i] = TemperatureAtTime(run, shifted.time[i] - lagSeconds);
  return shifted;
}

Outcome<double> LagCorrectedTm(const Trace& run, double tmCelsius, double lagSeconds) {
  if (const char* fault = TraceFault(run)) return Refusal{fault};
  if (!(lagSeconds >= 0) || !std::isfinite(lagSeconds)) return Refusal{reason::kLagInvalid};
  if (!std::isfinite(tmCelsius) || run.size() < 2 || run.temperature[0] >= tmCelsius)
    return Refusal{reason::kTmNotReached};
  // The first rise through Tm, between samples i - 1 and i.
  Eigen::Index i = 1;
  while (i < run.size() && run.temperature[i] < tmCelsius) ++i;
  if (i == run.size()) return Refusal{reason::kTmNotReached};
  const double below = run.temperature[i - 1];
  const double share = (tmCelsius - below) / (run.temperature[i] - below);
  const double reached = run.time[i - 1] + share * (run.time[i] - run.time[i - 1]);
  if (reached - lagSeconds < run.time[0]) return Refusal{reason::kTmNotReached};
  return TemperatureAtTime(run, reached - lagSeconds);
}

}  // namespace analysis
