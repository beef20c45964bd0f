#pragma once
// How long the recorded detector signal trails the bed temperature, and
// moving the temperature back against the signal by that lag.
//
// The two series of a run are recorded together, but the signal is late: the
// program records the trimmed mean of a ring of the latest raw detector
// samples, which trails a change by half the ring, and the gas takes a few
// seconds from the sample to the detector. The first follows from the
// smoothing's figures; the second is measured from the run's own calibration
// pulses (each pulse's signal centroid against its valve switch) or given by
// the user. A peak read off the chart against temperature therefore sits at
// β × lag above its true Tm.
//
// Units: seconds, degrees Celsius, the signal in the file's counts (µV).
// Threads: any; plain functions.

#include <optional>
#include <span>
#include <vector>

#include "Outcome.h"
#include "Trace.h"

namespace analysis {

// The smoothing of the detector signal before it is recorded. The program's
// figures: a ring of kSignalRingSize (1000) raw samples, the smallest and the
// largest left out (SmoothSignal: one at each end), raw samples as the
// instrument sends them, ten per 200 ms poll (0.02 s apart). They belong to
// the link and to the instrument, so the caller gives them.
struct SignalSmoothing {
  int ringLength = 0;             // raw samples the mean runs over
  int trimmedEachEnd = 0;         // left out at either end of the ring's sorted values
  double rawSampleSeconds = 0.0;  // between raw samples
};

// The smoothed signal's delay behind the newest raw sample, s: the mean
// delay of its response to a step. A trim alike at both ends leaves it at
// (ring length - 1) / 2 raw samples, as for the plain mean.
Outcome<double> SmoothingDelay(const SignalSmoothing& smoothing);

// Where calibration pulses' signals arrive after their valve switches.
struct PulseDelays {
  std::vector<double> delays;           // s, per pulse: signal centroid less switch time
  double mean = 0.0;                    // s
  std::optional<double> standardError;  // of the mean, s; from two pulses on
};

inline constexpr int kPulseEdgeSamples = 3;  // at either end of a pulse, for its baseline

// A data file keeps no valve switches: they come from what ran the pulses
// (the run's step machine) or from the user. Each switch is the data file's
// index of the first sample recorded after the valve went to inject; the switch itself lay within
// the sample period before it, taken here at its middle. A pulse is looked for over windowSamples
// samples from that index, on a straight baseline from the kPulseEdgeSamples
// samples before it to the window's last ones: the window must reach past
// the pulse's tail but end before anything else arrives (the valve's return
// to load).
Outcome<PulseDelays> MeasurePulseDelays(const Trace& run, std::span<const int> switches,
                                        int windowSamples);

// The lag of the recorded signal behind the bed temperature.
struct DetectorLag {
  double smoothingSeconds = 0.0;
  double transportSeconds = 0.0;  // from the sample to the detector, with the recording's latency
  double TotalSeconds() const { return smoothingSeconds + transportSeconds; }
};

// The transport is what the pulses' delay leaves after the smoothing.
Outcome<DetectorLag> LagFromPulses(const PulseDelays& pulses, double smoothingSeconds);

// The temperature recorded at time t (s), linear between samples and held
// beyond the run's ends; NaN for an empty run.
double TemperatureAtTime(const Trace& run, double t);

// The run with each signal sample given the temperature recorded lagSeconds
// before it (linear between samples). Samples with no record that long
// before them are left out.
Outcome<Trace> ShiftTemperature(const Trace& run, double lagSeconds);

// A peak marked at tmCelsius on the recorded curve, corrected: the
// temperature lagSeconds before the record first reached tmCelsius.
Outcome<double> LagCorrectedTm(const Trace& run, double tmCelsius, double lagSeconds);

}  // namespace analysis
