/*
 * Builds a Trace either from a range of a file's recorded series or from plain numbers, refusing
 * bad input with a reason. Both ways derive the time from the sample number, so it increases by
 * construction. TraceFault checks a finished trace whatever its source, and MakeTrace ends with
 * it.
 */
#include "Trace.h"

#include <algorithm>

#include "Reasons.h"

namespace analysis {

namespace {

Eigen::VectorXd SampleTimes(int firstSample, Eigen::Index count) {
  Eigen::VectorXd time(count);
  for (Eigen::Index i = 0; i < count; ++i) {
    // Time counts from the file's start, not the cut's: with firstSample 10, element 0 lies at 2.0
    // s.
    time[i] = static_cast<double>(firstSample + i) * kSamplePeriodSeconds;
  }
  return time;
}

}  // namespace

Outcome<Trace> CutTrace(std::span<const std::int32_t> voltage, std::span<const float> temperature,
                        int start, int end) {
  if (voltage.size() != temperature.size()) return Refusal{reason::kSeriesLengthsDiffer};
  if (start < 0) return Refusal{reason::kCutStartsBeforeData};
  const auto count = static_cast<std::int64_t>(voltage.size());
  if (start >= count) return Refusal{reason::kCutStartsAfterData};
  // With 100 samples, an end of 500 becomes 99; a negative end stays negative and is refused as an
  // empty cut.
  const std::int64_t last = std::min<std::int64_t>(end, count - 1);
  if (last <= start) return Refusal{reason::kCutEmpty};

  const Eigen::Index size = last - start + 1;
  Trace trace;
  trace.firstSample = start;
  trace.time = SampleTimes(start, size);
  trace.temperature.resize(size);
  trace.signal.resize(size);
  for (Eigen::Index i = 0; i < size; ++i) {
    trace.temperature[i] = temperature[start + i];
    trace.signal[i] = voltage[start + i];
  }
  // Only the temperature needs this check, because the signal comes from integers.
  if (!trace.temperature.allFinite()) return Refusal{reason::kTemperatureNotFinite};
  return trace;
}

Outcome<Trace> MakeTrace(std::span<const double> signal, std::span<const double> temperature,
                         int firstSample) {
  if (signal.size() != temperature.size()) return Refusal{reason::kSeriesLengthsDiffer};
  if (firstSample < 0) return Refusal{reason::kCutStartsBeforeData};
  const auto size = static_cast<Eigen::Index>(signal.size());
  Trace trace;
  trace.firstSample = firstSample;
  trace.time = SampleTimes(firstSample, size);
  trace.signal = Eigen::Map<const Eigen::VectorXd>(signal.data(), size);
  trace.temperature = Eigen::Map<const Eigen::VectorXd>(temperature.data(), size);
  if (const char* fault = TraceFault(trace)) return Refusal{fault};
  return trace;
}

const char* TraceFault(const Trace& trace) {
  const Eigen::Index n = trace.signal.size();
  if (trace.time.size() != n || trace.temperature.size() != n) return reason::kTraceInconsistent;
  for (Eigen::Index i = 1; i < n; ++i) {
    // Written as a negation so that a NaN, which fails every ordering comparison, is refused as
    // well.
    if (!(trace.time[i] > trace.time[i - 1])) return reason::kTraceInconsistent;
  }
  // The loop lets an infinite last time pass and never looks at a lone sample's time.
  if (!trace.time.allFinite()) return reason::kTraceInconsistent;
  if (!trace.temperature.allFinite()) return reason::kTemperatureNotFinite;
  if (!trace.signal.allFinite()) return reason::kSignalNotFinite;
  return nullptr;
}

}  // namespace analysis
