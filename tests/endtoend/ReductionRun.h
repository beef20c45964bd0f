#pragma once
// A temperature-programmed reduction in instrument time, stepped with the
// program's ticks: 10 % H2/Ar carrier, Ar in the loops; zero; a ramp to
// 500 ℃ and hold; at the top zero again and inject Ar into the carrier, a
// minute apart, as the calibration pulses. What was watched while it ran
// comes back with the saved file; the reduction is cut from it as a chemist
// cuts it, and the detector's lag is measured from the run's own pulses.

#include <cstdint>
#include <vector>

#include "CKIVOpenDoc.h"
#include "DetectorLag.h"
#include "InstrumentPhysics.h"
#include "Outcome.h"
#include "Trace.h"

inline constexpr std::size_t kCalibrationPulses = 5;
// A pulse's window: past its tail, short of the valve's return to load a
// minute after it switched.
inline constexpr int kPulseWindowSamples = 290;
// The carrier: 10 % H2 in Ar at 30 ml/min.
inline constexpr std::int32_t kCarrierHydrogenPercent = 10;
inline constexpr std::int32_t kCarrierMlPerMin = 30;

// The program's smoothing: its ring, one smallest and one largest sample
// left out, and the raw samples as the instrument sends them with each poll.
analysis::SignalSmoothing ProgramSmoothing();

// A saved run and what was watched while it ran.
struct SavedRun {
  CKIVOpenDoc file;
  std::int32_t heatingFrom = 0;        // the ramp's first sample
  std::vector<std::int32_t> switches;  // first samples after each pulse's switch
  std::vector<double> pulseMl;         // gas each loop held, ml at 0 ℃ and 1 atm
};

// Runs the reduction at rate (℃/min) on physics and opens the saved file;
// false (with the failure recorded) when the run or the file fell short.
bool RunReduction(const kivsim::PhysicsConfig& physics, std::int32_t rate, SavedRun& saved);

// The lag from the run's own calibration pulses.
analysis::Outcome<analysis::DetectorLag> LagOf(const SavedRun& saved);

// The reduction between the ramp's start and the first pulse's zeroing, less
// a straight baseline between the cut's ends (the drift and the baseline's
// rise with the bed), so that neither tilts the peaks.
analysis::Outcome<analysis::Trace> ReductionPeak(const SavedRun& saved);
