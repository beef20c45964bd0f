#pragma once
// One analysis of a run, kept so that it can be repeated on other runs: where
// the cut lies, the x axis, the baseline, the peaks (found on the signal or
// given as components) and, for a pulse run, the quantities that turn the
// peaks' areas into the pulse results with their uncertainties.
//
// ApplyMethod carries a method out on a data file's series. It is the one
// place that does: the tool, the window and the simulator's check call it.
//
// Threads: any; plain data and functions.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Baseline.h"
#include "FitResult.h"
#include "Outcome.h"
#include "PeakFit.h"
#include "PeakModels.h"
#include "Trace.h"
#include "Uncertainty.h"

namespace analysis {

// --- Where the cut lies.

// Samples start to end of the data file, both included.
struct SampleCut {
  int startSample = 0;
  int endSample = 0;
  bool operator==(const SampleCut&) const = default;
};

// The samples whose time (sample i at i x 0.2 s) lies in [from, to].
struct TimeCut {
  double fromSeconds = 0.0;
  double toSeconds = 0.0;
  bool operator==(const TimeCut&) const = default;
};

// The first pass through [from, to]: from the first sample whose recorded
// temperature lies inside to the last inside before the temperature leaves
// the range by more than kTemperatureCutSlack: above it, or below it once it
// has risen clear of its lower edge (so that the recorded noise at either
// edge does not end it, and a run that cools before it reaches `to` ends
// on its way down).
struct TemperatureCut {
  double fromCelsius = 0.0;
  double toCelsius = 0.0;
  bool operator==(const TemperatureCut&) const = default;
};
inline constexpr double kTemperatureCutSlack = 1.0;  // degrees Celsius

// From the start of step `from` to the end of step `to` (the sample before
// the next step starts, or the last sample), steps counted from 1 as the
// run's step log numbers them.
struct StepCut {
  int fromStep = 1;
  int toStep = 1;
  bool operator==(const StepCut&) const = default;
};

using Cut = std::variant<SampleCut, TimeCut, TemperatureCut, StepCut>;

// --- The peaks.

// Found on the corrected signal: up to maxPeaks components of one shape, one
// per peak that stands out; after a fit, a peak that stands out of its
// residuals (a shoulder) is added while it makes the fit better by the
// Bayesian information criterion.
struct PeakDetection {
  int maxPeaks = 3;
  PeakShape shape = PeakShape::Gauss;
  bool operator==(const PeakDetection&) const = default;
};

// One parameter of a given component. Absent values are found: the start
// from the peaks on the signal, the bounds by DefaultBounds. A fixed
// parameter keeps its start value, which must then be given.
struct ParameterSetup {
  std::optional<double> start;
  std::optional<double> lower;
  std::optional<double> upper;
  bool fixed = false;
  bool operator==(const ParameterSetup&) const = default;
};

struct ComponentChoice {
  PeakShape shape = PeakShape::Gauss;
  std::vector<ParameterSetup> parameters;  // ParameterCount(shape), in ParameterNames order
  bool operator==(const ComponentChoice&) const = default;
};

// Exactly these components, in this order. Those that lack start values take
// them from the peaks that stand out of the signal less the fully given
// components, in order of position; a component no such peak is left for
// takes the highest peak of the residuals of a fit of the others.
using ComponentList = std::vector<ComponentChoice>;

struct PeakSetup {
  std::variant<PeakDetection, ComponentList> components = PeakDetection{};
  double minProminence = 10.0;  // noise widths a peak must stand out by
  TemperatureProgram program;   // what pw components desorb on
  int maxIterations = 200;      // of each fit
};

// --- A pulse run's quantities (as the pulse page takes them).

// The calibration: one of a standard area, the areas of saturated pulses
// measured apart, or the last saturatedPeaks fitted peaks of the cut.
// Areas are in the pulse page's units, mV x samples; the fitted areas are
// converted to them (so a pulse method needs the time axis).
struct PulseQuantities {
  std::optional<double> standardArea;
  int standardPulses = 1;  // how many pulses standardArea is the mean of
  std::vector<double> saturatedAreas;
  int saturatedPeaks = 0;
  std::optional<int> pulseCount;  // N; the number of fitted peaks when absent
  double loopVolumeMl = 0.0;
  double massG = 0.0;
  double metalFraction = 1.0;
  double stoichiometry = 0.6667;
  std::string metal;             // the metal the three figures below are of ("pt"), or empty
  double atomicMass = 0.0;       // g/mol
  double crossSectionNm2 = 0.0;  // 0: no surface area nor particle size
  double densityGPerMl = 0.0;
  bool operator==(const PulseQuantities&) const = default;
};

// --- The method.

// A method's baseline unless it names one: linear, through the cut's ends.
inline BaselineMethod DefaultMethodBaseline() {
  BaselineMethod method;
  method.kind = BaselineKind::Linear;
  return method;
}

struct Method {
  Cut cut = SampleCut{};
  XAxis axis = XAxis::Time;
  BaselineMethod baseline = DefaultMethodBaseline();
  PeakSetup peaks;
  std::optional<PulseQuantities> pulse;
  InputUncertainties uncertainties;  // of the pulse results' inputs
  // How long the recorded signal lags the bed temperature (the smoothing's
  // delay plus the gas's way to the detector; DetectorLag.h measures it):
  // each signal sample is given the temperature recorded this long before
  // it, so that Tm and the temperature axis are the bed's. 0: as recorded.
  double detectorLagSeconds = 0.0;
};

// Equal in what each part's kind uses: a baseline's parameters of other
// kinds, or a recorded temperature program's rate, do not count.
bool SameBaseline(const BaselineMethod& a, const BaselineMethod& b);
bool SameProgram(const TemperatureProgram& a, const TemperatureProgram& b);
bool SameUncertainties(const InputUncertainties& a, const InputUncertainties& b);
bool operator==(const PeakSetup& a, const PeakSetup& b);
bool operator==(const Method& a, const Method& b);

// --- Carrying it out.

// A data file's series and, when the run's step log was found, the sample
// at which each step starts (step 1 first).
struct RunSeries {
  std::span<const std::int32_t> voltage;
  std::span<const float> temperature;
  std::optional<std::span<const std::int32_t>> stepStarts;
};

struct MethodResult {
  SampleRange cut;                // data file samples analysed
  BaselineMethod baselineMethod;  // as applied: poly's default regions filled in
  Trace trace;
  BaselineResult baseline;
  PeakFit fit;  // components in order of position when found
  // Per component its full width at half maximum in s, whatever the axis;
  // absent on the temperature axis when a half-height point lies outside the cut.
  std::vector<std::optional<Estimate>> fwhmSeconds;
  // Per component its area with the standard error that includes the
  // baseline's share (FittedAreaUncertainty); the fit's own error is
  // fit.components[k].area.
  std::vector<Estimate> areas;
  std::optional<PulseEstimate> pulse;  // when the method holds pulse quantities
  std::vector<double> pulseAreas;      // the peaks' areas in the pulse page's units
  std::vector<std::string> warnings;   // plain English sentences, each once
};

// The samples the cut takes.
Outcome<SampleRange> ResolveCut(const RunSeries& run, const Cut& cut);

Outcome<MethodResult> ApplyMethod(const RunSeries& run, const Method& method);

}  // namespace analysis
