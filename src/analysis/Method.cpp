/*
 * Carries a method out on a run's series. The cut becomes a range of sample numbers, LaggedCut
 * makes the trace of it with the temperatures shifted, the baseline is taken off, and components
 * are fitted to what is left, either found on the signal or given by the method. Widths in
 * seconds, areas with their errors and, if asked for, the pulse results are then worked out from
 * that one fit. Nearly every step returns an Outcome, and a Refusal from a step that the result
 * depends on ends the whole run with its reason. Problems that leave a usable result become
 * warnings instead.
 */
#include "Method.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "DetectorLag.h"
#include "KineticsReasons.h"
#include "MethodReasons.h"
#include "PeakDetect.h"
#include "Reasons.h"

namespace analysis {

namespace {

// The pulse page sums millivolts per sample; a fitted area is µV x s.
constexpr double kMicrovoltsPerMillivolt = 1000.0;
// With 0.2 s between samples this is 1000 x 0.2 = 200: a fitted area of 200 µV x s is 1 mV x
// sample on the pulse page.
constexpr double kFittedAreaPerPageArea = kMicrovoltsPerMillivolt * kSamplePeriodSeconds;
// A poly baseline without regions is fitted through this share of the cut
// at each end, where a cut around a peak lies on the baseline.
constexpr double kDefaultRegionShare = 0.1;
// A time on the sample grid is not moved off it by rounding.
constexpr double kIndexSlack = 1e-9;

// --- The cut.

Outcome<SampleRange> SampleRangeOf(const RunSeries&, const SampleCut& cut) {
  // Only the order of the two is checked here; ResolveCut holds the end to the last sample
  // afterwards.
  if (cut.endSample < cut.startSample) return Refusal{reason::kCutRangeReversed};
  return SampleRange{cut.startSample, cut.endSample};
}

Outcome<SampleRange> SampleRangeOf(const RunSeries& run, const TimeCut& cut) {
  // Written as a negation so that a NaN limit is refused too.
  if (!(cut.toSeconds >= cut.fromSeconds)) return Refusal{reason::kCutRangeReversed};
  const double last = static_cast<double>(run.voltage.size()) - 1.0;
  // Rounded inwards, so only samples inside the limits count: 1.0 to 2.1 s gives samples 5 to 10.
  // Without the slack, a quotient that comes out a hair above 5 would start the cut at 6.
  const double first =
      std::max(0.0, std::ceil(cut.fromSeconds / kSamplePeriodSeconds - kIndexSlack));
  const double end = std::min(last, std::floor(cut.toSeconds / kSamplePeriodSeconds + kIndexSlack));
  // Catches a cut that falls between two samples (0.25 to 0.35 s gives 2 and 1), one wholly
  // outside the data, and an empty run, whose last sample is -1. Past this point both values lie
  // within the series, so the casts to int hold.
  if (!(first <= end)) return Refusal{reason::kTimeCutEmpty};
  return SampleRange{static_cast<int>(first), static_cast<int>(end)};
}

Outcome<SampleRange> SampleRangeOf(const RunSeries& run, const TemperatureCut& cut) {
  if (!(cut.toCelsius >= cut.fromCelsius)) return Refusal{reason::kCutRangeReversed};
  const std::span<const float> t = run.temperature;
  const auto inside = [&](double value) {
    return value >= cut.fromCelsius && value <= cut.toCelsius;
  };
  // NaN temperatures compare as outside and are passed over here, while after the first sample
  // inside a NaN ends the pass.
  std::size_t first = 0;
  while (first < t.size() && !inside(t[first])) ++first;
  if (first == t.size()) return Refusal{reason::kTemperatureCutEmpty};
  // The pass ends where the temperature leaves the range by more than the
  // slack: above it, or below it once it has risen clear of its lower edge.
  std::size_t last = first;
  // The highest temperature so far tells noise at the lower edge from cooling. For 100 to 500 ℃
  // with a slack of 1, a reading of 98.5 after a highest of 100.8 does not end the pass; after a
  // highest of 101.5 it does.
  double highest = t[first];
  for (std::size_t i = first + 1; i < t.size(); ++i) {
    const double value = t[i];
    if (std::isnan(value) || value > cut.toCelsius + kTemperatureCutSlack) break;
    highest = std::max(highest, value);
    if (value < cut.fromCelsius - kTemperatureCutSlack &&
        highest > cut.fromCelsius + kTemperatureCutSlack)
      break;
    // Moves on inside samples only. A reading just outside, such as 500.6 for an upper limit of
    // 500, is kept if a later one is inside again, but never becomes the end of the cut.
    if (inside(value)) last = i;
  }
  return SampleRange{static_cast<int>(first), static_cast<int>(last)};
}

Outcome<SampleRange> SampleRangeOf(const RunSeries& run, const StepCut& cut) {
  if (!run.stepStarts) return Refusal{reason::kNoStepLog};
  const std::span<const std::int32_t> starts = *run.stepStarts;
  if (cut.toStep < cut.fromStep) return Refusal{reason::kStepsReversed};
  // fromStep is tested first, so toStep, which is no smaller, is at least 1 when it is cast to an
  // unsigned type.
  if (cut.fromStep < 1 || static_cast<std::size_t>(cut.toStep) > starts.size()) {
    return Refusal{reason::kStepNotInLog};
  }
  const auto samples = static_cast<std::int64_t>(run.voltage.size());
  // Steps count from 1, so step k starts at starts[k - 1] and starts[k] is where the next one
  // begins. With starts 0, 300 and 900, step 2 alone is samples 300 to 899; steps 2 to 3 of a run
  // of 1500 samples are 300 to 1499.
  const std::int64_t first = starts[static_cast<std::size_t>(cut.fromStep - 1)];
  if (first >= samples) return Refusal{reason::kStepAfterData};
  const std::int64_t next = static_cast<std::size_t>(cut.toStep) < starts.size()
                                ? starts[static_cast<std::size_t>(cut.toStep)]
                                : samples;
  // The log may name a next step that starts after the recorded data end, so the end is held to
  // the last sample.
  const std::int64_t last = std::min(next, samples) - 1;
  return SampleRange{static_cast<int>(first), static_cast<int>(last)};
}

// --- The baseline.

BaselineMethod AppliedBaseline(const BaselineMethod& method, const Trace& trace) {
  // Fills in the regions of a polynomial that has none; every other method is returned as it is.
  // The result is what ComputeBaseline is given and what MethodResult reports, so both speak of
  // the same regions.
  if (method.kind != BaselineKind::Polynomial || !method.regions.empty()) return method;
  BaselineMethod applied = method;
  const auto n = static_cast<int>(trace.size());
  // Each end gets a tenth of the samples, but at least degree + 1 of them, the number a polynomial
  // of that degree needs: 500 samples give 50, while 20 samples at degree 3 give 4 and not 2. Held
  // to n, so that neither region leaves the trace; on a very short trace the two may overlap.
  const int ends = std::min(
      n, std::max(method.degree + 1, static_cast<int>(std::lround(n * kDefaultRegionShare))));
  // Regions are in data file sample numbers, not places in the trace: 1000 samples from number 200
  // on give 200 to 299 and 1100 to 1199.
  const int first = trace.firstSample;
  applied.regions = {{first, first + ends - 1}, {first + n - ends, first + n - 1}};
  return applied;
}

// --- The peaks.

Eigen::Map<const Eigen::VectorXd> AsVector(const std::vector<double>& values) {
  // A view, not a copy: the vector must outlive it and must not be resized meanwhile.
  return {values.data(), static_cast<Eigen::Index>(values.size())};
}

double StartCentre(const ComponentSetup& setup, const FitGrid& grid) {
  return DescribeComponent(setup.shape, grid, AsVector(setup.start)).centre;
}

void SortByCentre(std::vector<ComponentSetup>& setups, const FitGrid& grid) {
  // Stable, so components with equal centres keep the order they had.
  std::stable_sort(setups.begin(), setups.end(),
                   [&](const ComponentSetup& a, const ComponentSetup& b) {
                     return StartCentre(a, grid) < StartCentre(b, grid);
                   });
}

// Schwarz's criterion: lower is better; a parameter must buy its keep.
double InformationCriterion(const PeakFit& fit) {
  const auto n = static_cast<double>(fit.residuals.size());
  // The parameters the fit was free to move, recovered from its degrees of freedom. The criterion
  // compares fits of the same samples only. With 500 samples, three more parameters cost 3 x ln
  // 500 = 18.6, so the sum of squares must fall by more than about 3.7 % to make up for them.
  const double parameters = n - fit.degreesOfFreedom;
  // Keeps the logarithm finite when the fit leaves nothing at all.
  const double ssr = std::max(fit.residuals.squaredNorm(), std::numeric_limits<double>::min());
  return n * std::log(ssr / n) + parameters * std::log(n);
}

// Up to count peaks of signal, the most prominent, in order of position.
Outcome<std::vector<DetectedPeak>> ProminentPeaks(const Eigen::VectorXd& signal,
                                                  double minProminence, double noiseSigma,
                                                  std::size_t count) {
  // Sorted twice: by prominence to choose which peaks stay, then by index, because the callers
  // hand the peaks out in order of position. A count of 0 gives an empty list, though the
  // detection still runs and can still refuse.
  DetectOptions options;
  options.minProminence = minProminence;
  options.noiseSigma = noiseSigma;
  Outcome<std::vector<DetectedPeak>> found = DetectPeaks(signal, options);
  if (!found) return found;
  std::vector<DetectedPeak> peaks = std::move(found).value();
  std::stable_sort(peaks.begin(), peaks.end(), [](const DetectedPeak& a, const DetectedPeak& b) {
    return a.prominence > b.prominence;
  });
  peaks.resize(std::min(peaks.size(), count));
  std::sort(peaks.begin(), peaks.end(),
            [](const DetectedPeak& a, const DetectedPeak& b) { return a.index < b.index; });
  return peaks;
}

// Starting values of one component of shape for a peak of signal.
Outcome<std::vector<double>> Guess(const Trace& trace, const Eigen::VectorXd& signal,
                                   const DetectedPeak& peak, PeakShape shape,
                                   const FitOptions& options) {
  // signal may be the corrected signal or what a fit leaves of it; it must cover the same samples
  // as trace, since the peak's index is a place in both.
  Outcome<std::vector<ComponentSetup>> guessed =
      GuessComponents(trace, signal, std::span(&peak, 1), shape, options);
  if (!guessed) return Refusal{guessed.reason()};
  if (guessed->empty()) return Refusal{reason::kNoPeakFound};
  return guessed->front().start;
}

// What a fit leaves of the signal, and the noise its peaks are measured against.
struct Residual {
  Eigen::VectorXd values;
  // The callers pass the noise of the corrected signal, not one measured anew on the residual, so
  // a peak has to clear the same height in every round.
  double noiseSigma = 0.0;
};

// The most prominent peak of the residual, if one stands out.
Outcome<std::optional<DetectedPeak>> ResidualPeak(const Residual& residual, double minProminence) {
  Outcome<std::vector<DetectedPeak>> peaks =
      ProminentPeaks(residual.values, minProminence, residual.noiseSigma, 1);
  if (!peaks) return Refusal{peaks.reason()};
  // No peak is an answer and not a failure: FitDetected stops adding components on it,
  // GuessFromResidual returns false.
  if (peaks->empty()) return std::optional<DetectedPeak>();
  return std::optional<DetectedPeak>(peaks->front());
}

// The fitted values as the next fit's start, bounds kept.
void TakeFitted(ComponentSetup& setup, const ComponentResult& fitted) {
  for (std::size_t j = 0; j < setup.start.size() && j < fitted.parameters.size(); ++j) {
    setup.start[j] = fitted.parameters[j].value;
  }
}

// Pairs setups and fitted components by place, so it must run before the setups are reordered or
// after nothing but appending.
void StartFromFit(std::vector<ComponentSetup>& setups, const PeakFit& fit) {
  for (std::size_t k = 0; k < setups.size() && k < fit.components.size(); ++k) {
    TakeFitted(setups[k], fit.components[k]);
  }
}

// Holds references only: the trace, the corrected signal and the options belong to ApplyMethod and
// must stay in place while a fit runs.
struct FitInputs {
  const Trace& trace;
  const Eigen::VectorXd& corrected;
  const FitOptions& options;
  double minProminence;
  double noiseSigma;
};

Outcome<PeakFit> FitDetected(const FitInputs& in, const PeakDetection& detection) {
  // Must come before the casts below, where a negative count would turn into a huge one.
  if (detection.maxPeaks < 1) return Refusal{reason::kMaxPeaksInvalid};
  Outcome<std::vector<DetectedPeak>> peaks = ProminentPeaks(
      in.corrected, in.minProminence, in.noiseSigma, static_cast<std::size_t>(detection.maxPeaks));
  if (!peaks) return Refusal{peaks.reason()};
  if (peaks->empty()) return Refusal{reason::kNoPeakFound};
  Outcome<std::vector<ComponentSetup>> guessed =
      GuessComponents(in.trace, in.corrected, *peaks, detection.shape, in.options);
  if (!guessed) return Refusal{guessed.reason()};
  std::vector<ComponentSetup> setups = std::move(guessed).value();
  // This first fit has to succeed. The rounds after it can only improve on it: whatever fails
  // there ends the loop, and the last accepted fit is returned.
  Outcome<PeakFit> fit = FitPeaks(in.trace, in.corrected, setups, in.options);
  if (!fit) return fit;
  // Shoulders do not stand out of the signal, but of what a fit leaves.
  while (setups.size() < static_cast<std::size_t>(detection.maxPeaks)) {
    const Residual residual{in.corrected - fit->fitted, in.noiseSigma};
    Outcome<std::optional<DetectedPeak>> peak = ResidualPeak(residual, in.minProminence);
    if (!peak || !peak.value()) break;
    Outcome<std::vector<double>> start =
        Guess(in.trace, residual.values, **peak, detection.shape, in.options);
    if (!start) break;
    // Works on a copy, so that a round that is turned down leaves the accepted setups alone.
    std::vector<ComponentSetup> next = setups;
    StartFromFit(next, *fit);
    next.push_back({detection.shape, std::move(start).value(), {}, {}});
    // Only after StartFromFit, which relies on the old order. Sorting here keeps the components in
    // order of position although the new one was appended last.
    SortByCentre(next, fit->grid);
    Outcome<PeakFit> nextFit = FitPeaks(in.trace, in.corrected, next, in.options);
    // Negated so that a criterion that is NaN also ends the loop. Each accepted round adds one
    // component, so there are fewer than maxPeaks rounds.
    if (!nextFit || !(InformationCriterion(*nextFit) < InformationCriterion(*fit))) break;
    setups = std::move(next);
    fit = std::move(nextFit);
  }
  return fit;
}

// A given component: its bounds complete, its start where given.
struct PlannedComponent {
  ComponentSetup setup;
  std::vector<bool> given;  // per parameter: start given
  bool started = false;     // every start value known, given or guessed

  bool Complete() const {
    return std::all_of(given.begin(), given.end(), [](bool g) { return g; });
  }
  // Fills only the gaps: a start the method gives wins over the guessed one. Once started, the
  // component also takes part in the fits of GuessFromResidual.
  void TakeGuess(const std::vector<double>& guess) {
    for (std::size_t j = 0; j < given.size() && j < guess.size(); ++j) {
      if (!given[j]) setup.start[j] = guess[j];
    }
    started = true;
  }
};

Outcome<PlannedComponent> Plan(const ComponentChoice& choice, const FitGrid& grid) {
  const auto count = static_cast<std::size_t>(ParameterCount(choice.shape));
  if (choice.parameters.size() != count) return Refusal{reason::kComponentSizeMismatch};
  PlannedComponent plan;
  plan.setup.shape = choice.shape;
  // Default bounds come first and the choice's own values overwrite them one by one, so a
  // parameter may give just one of its two bounds.
  DefaultBounds(choice.shape, grid, plan.setup.lower, plan.setup.upper);
  plan.setup.start.assign(count, 0.0);
  for (std::size_t j = 0; j < count; ++j) {
    const ParameterSetup& p = choice.parameters[j];
    if (p.fixed && !p.start) return Refusal{reason::kFixedWithoutStart};
    plan.given.push_back(p.start.has_value());
    if (p.start) plan.setup.start[j] = *p.start;
    if (p.lower) plan.setup.lower[j] = *p.lower;
    if (p.upper) plan.setup.upper[j] = *p.upper;
    // A parameter is held by giving it equal bounds. This comes after the lower and upper of the
    // choice, which it overrides; the check above makes sure there is a start to hold it at.
    if (p.fixed) plan.setup.lower[j] = plan.setup.upper[j] = *p.start;
  }
  plan.started = plan.Complete();
  return plan;
}

// Gives plans[slot] the start of the highest peak that a fit of the
// components started so far leaves; their fitted values become their
// starts. False when no peak stands out of that residual.
Outcome<bool> GuessFromResidual(const FitInputs& in, std::vector<PlannedComponent>& plans,
                                std::size_t slot) {
  // Remembers which plan each fitted component came from, since the plans not yet started are left
  // out of the fit.
  std::vector<std::size_t> which;
  std::vector<ComponentSetup> started;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    if (!plans[k].started) continue;
    which.push_back(k);
    started.push_back(plans[k].setup);
  }
  // With nothing to fit there is no residual to search; the caller reports this as too few peaks.
  if (started.empty()) return false;
  Outcome<PeakFit> fit = FitPeaks(in.trace, in.corrected, started, in.options);
  if (!fit) return Refusal{fit.reason()};
  for (std::size_t i = 0; i < which.size(); ++i) {
    // Overwrites given starts as well, so later fits set out from here. Bounds are kept, and with
    // them the value of a fixed parameter.
    TakeFitted(plans[which[i]].setup, fit->components[i]);
  }
  // The residual is that of the fit, not of the starting values, so a component that began a
  // little off does not leave a false peak beside it.
  const Residual residual{in.corrected - fit->fitted, in.noiseSigma};
  Outcome<std::optional<DetectedPeak>> peak = ResidualPeak(residual, in.minProminence);
  if (!peak) return Refusal{peak.reason()};
  if (!peak.value()) return false;
  Outcome<std::vector<double>> guess =
      Guess(in.trace, residual.values, **peak, plans[slot].setup.shape, in.options);
  if (!guess) return Refusal{guess.reason()};
  plans[slot].TakeGuess(*guess);
  return true;
}

Outcome<PeakFit> FitGiven(const FitInputs& in, const ComponentList& list) {
  if (list.empty()) return Refusal{reason::kNoComponents};
  // The grid is needed before any fit: the default bounds and the curves of the components given
  // whole are worked out on it.
  Outcome<FitGrid> grid = MakeFitGrid(in.trace, in.options);
  if (!grid) return Refusal{grid.reason()};
  std::vector<PlannedComponent> plans;
  for (const ComponentChoice& choice : list) {
    Outcome<PlannedComponent> plan = Plan(choice, *grid);
    if (!plan) return Refusal{plan.reason()};
    plans.push_back(std::move(plan).value());
  }
  // The peaks of the signal less the components given whole.
  Eigen::VectorXd rest = in.corrected;
  std::vector<std::size_t> needing;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    if (plans[k].started) {
      rest -= ComponentValues(plans[k].setup.shape, *grid, AsVector(plans[k].setup.start));
    } else {
      needing.push_back(k);
    }
  }
  // Given start values can make a curve overflow or turn into NaN; refused here, before the peak
  // search sees it.
  if (!rest.allFinite()) return Refusal{reason::kModelNotFinite};
  Outcome<std::vector<DetectedPeak>> peaks =
      ProminentPeaks(rest, in.minProminence, in.noiseSigma, needing.size());
  if (!peaks) return Refusal{peaks.reason()};
  // Both lists are in order, so the first component in need takes the leftmost peak. If the second
  // of three components is given whole and peaks stand at samples 120 and 480, the first takes 120
  // and the third 480. With only the peak at 120, the third is guessed from what a fit of the
  // first two leaves.
  for (std::size_t i = 0; i < needing.size(); ++i) {
    PlannedComponent& plan = plans[needing[i]];
    if (i < peaks->size()) {
      Outcome<std::vector<double>> guess =
          Guess(in.trace, rest, (*peaks)[i], plan.setup.shape, in.options);
      if (!guess) return Refusal{guess.reason()};
      plan.TakeGuess(*guess);
      continue;
    }
    // Slots are filled in turn: each one guessed here joins the fit that serves the next, while
    // those still waiting are left out.
    Outcome<bool> found = GuessFromResidual(in, plans, needing[i]);
    if (!found) return Refusal{found.reason()};
    if (!found.value()) return Refusal{reason::kTooFewPeaksForComponents};
  }
  std::vector<ComponentSetup> setups;
  for (const PlannedComponent& plan : plans) setups.push_back(plan.setup);
  // The setups stay in the order of the list; unlike FitDetected, nothing is sorted.
  return FitPeaks(in.trace, in.corrected, setups, in.options);
}

// Where the component's curve crosses half its height, as a fractional
// sample position, walking from its maximum by step (+1 or -1).
std::optional<double> HalfHeightPosition(const Eigen::VectorXd& curve, Eigen::Index top, int step) {
  // The value at top must be positive. Then it lies above half, and so does each a that the walk
  // reaches, which keeps a - b above zero in the division.
  const double half = curve[top] / 2.0;
  for (Eigen::Index i = top; i + step >= 0 && i + step < curve.size(); i += step) {
    const double a = curve[i], b = curve[i + step];
    // Straight line between the two samples: with half = 5, 6 at sample 40 and 2 at sample 41 give
    // 40 + 1/4 = 40.25; walking the other way the quarter is subtracted.
    if (b <= half) return static_cast<double>(i) + step * (a - half) / (a - b);
  }
  return std::nullopt;
}

// On the temperature axis the fitted width is in degrees, so the width in seconds is read off the
// component's curve over the samples.
std::optional<Estimate> WidthInTime(const ComponentResult& c, const Trace& trace, XAxis axis) {
  if (axis == XAxis::Time) return c.fwhm;
  if (c.curve.size() < 2) return std::nullopt;
  Eigen::Index top = 0;
  // Refuses a curve without a positive maximum, which has no half height to walk down to, and sets
  // top for the two walks.
  if (!(c.curve.maxCoeff(&top) > 0.0)) return std::nullopt;
  const std::optional<double> left = HalfHeightPosition(c.curve, top, -1);
  const std::optional<double> right = HalfHeightPosition(c.curve, top, +1);
  if (!left || !right) return std::nullopt;
  // Samples are evenly spaced in time.
  Estimate width{(*right - *left) * (trace.time[1] - trace.time[0]), std::nullopt};
  // Keeps the relative error of the fitted width: 20 ± 1 on the temperature axis and a width of
  // 120 s give ± 6 s.
  if (c.fwhm.error && c.fwhm.value > 0.0) width.error = *c.fwhm.error * width.value / c.fwhm.value;
  return width;
}

void AddWarning(std::vector<std::string>& warnings, const std::string& warning) {
  if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end()) {
    warnings.push_back(warning);
  }
}

// The fit's errors hold the noise of the samples under the peak, not that of
// the baseline the peak stands on.
void AddAreas(MethodResult& result) {
  // Reads the fit, the trace and the applied baseline from result, so these must be filled in
  // first. Adds one entry per component, in the same order.
  for (std::size_t k = 0; k < result.fit.components.size(); ++k) {
    const int component = static_cast<int>(k);
    const Outcome<UncertainArea> area = FittedAreaUncertainty(result.fit, std::span(&component, 1),
                                                              result.trace, result.baselineMethod);
    // When the uncertainty cannot be worked out the area is still reported, only without an error.
    Estimate e{result.fit.components[k].area.value, std::nullopt};
    if (area) {
      e.error = area->area.u;
      for (const std::string& note : area->notes) AddWarning(result.warnings, note);
    }
    result.areas.push_back(e);
  }
}

// --- The pulse results.

double Mean(std::span<const double> values) {
  // Values must not be empty, or this divides zero by zero; PulseResults checks before it calls.
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

Outcome<PulseEstimate> PulseResults(const std::vector<double>& areas, const PulseQuantities& q,
                                    const InputUncertainties& u,
                                    std::vector<std::string>& warnings) {
  PulseMeasurement m;
  // The first calibration present wins, in this order: saturated peaks of the cut, saturated areas
  // measured apart, a standard area.
  if (q.saturatedPeaks > 0) {
    if (static_cast<std::size_t>(q.saturatedPeaks) > areas.size()) {
      return Refusal{reason::kSaturatedPeaksBeyondFit};
    }
    // Takes the last areas in component order; the check above keeps the iterator from stepping
    // before the first.
    m.saturatedAreas.assign(areas.end() - q.saturatedPeaks, areas.end());
  } else if (!q.saturatedAreas.empty()) {
    m.saturatedAreas = q.saturatedAreas;
  } else if (q.standardArea) {
    m.standardArea = *q.standardArea;
    m.standardPulses = q.standardPulses;
  } else {
    return Refusal{reason::kPulseWithoutStandard};
  }
  // Areas 40, 70, 100, 98 and 102 with three saturated peaks give a standard area of 100 from 3
  // pulses.
  if (!m.saturatedAreas.empty()) {
    m.standardArea = Mean(m.saturatedAreas);
    m.standardPulses = static_cast<int>(m.saturatedAreas.size());
  }
  // Sums all fitted peaks, including those used as the standard: 410 over 5 pulses in the example
  // above.
  m.residualArea = std::accumulate(areas.begin(), areas.end(), 0.0);
  m.pulseCount = q.pulseCount.value_or(static_cast<int>(areas.size()));
  // A given pulse count stands even when the fit found another number of peaks; the difference is
  // only a warning.
  if (q.pulseCount && static_cast<std::size_t>(*q.pulseCount) != areas.size()) {
    AddWarning(warnings, reason::kPulseCountDiffers);
  }
  m.loopVolumeMl = q.loopVolumeMl;
  m.massG = q.massG;
  m.metalFraction = q.metalFraction;
  m.stoichiometry = q.stoichiometry;
  m.atomicMass = q.atomicMass;
  m.crossSectionNm2 = q.crossSectionNm2;
  m.densityGPerMl = q.densityGPerMl;
  return PulseWithUncertainty(m, u);
}

}  // namespace

bool SameBaseline(const BaselineMethod& a, const BaselineMethod& b) {
  if (a.kind != b.kind) return false;
  const auto sameRegions = [&] {
    // With both ends given, lists of different length are unequal. The order of the regions
    // counts.
    return std::equal(a.regions.begin(), a.regions.end(), b.regions.begin(), b.regions.end(),
                      [](const SampleRange& x, const SampleRange& y) {
                        return x.first == y.first && x.last == y.last;
                      });
  };
  // A new kind, or a new parameter of a kind, must be added here, or methods that differ in it
  // compare as equal.
  switch (a.kind) {
    case BaselineKind::None:
      return true;
    case BaselineKind::Linear:
      return a.endSamples == b.endSamples;
    case BaselineKind::Polynomial:
      return a.degree == b.degree && sameRegions();
    case BaselineKind::Als:
      return a.lambda == b.lambda && a.asymmetry == b.asymmetry &&
             a.maxIterations == b.maxIterations;
    case BaselineKind::ArPls:
      return a.lambda == b.lambda && a.tolerance == b.tolerance &&
             a.maxIterations == b.maxIterations;
  }
  return false;
}

bool SameProgram(const TemperatureProgram& a, const TemperatureProgram& b) {
  if (a.source != b.source) return false;
  // Start and rate are compared only when the program is not the recorded one.
  return a.source == TemperatureProgram::Source::Recorded ||
         (a.startCelsius == b.startCelsius && a.ratePerMinute == b.ratePerMinute);
}

bool SameUncertainties(const InputUncertainties& a, const InputUncertainties& b) {
  return a.loopVolumeRelative == b.loopVolumeRelative &&
         a.balanceResolutionG == b.balanceResolutionG &&
         a.metalFractionRelative == b.metalFractionRelative &&
         a.calibrationAreaRelative == b.calibrationAreaRelative;
}

bool operator==(const PeakSetup& a, const PeakSetup& b) {
  return a.components == b.components && a.minProminence == b.minProminence &&
         SameProgram(a.program, b.program) && a.maxIterations == b.maxIterations;
}

// Written out because the baseline and the temperature program ignore values their kind does not
// use. A member added to Method has to be added here by hand.
bool operator==(const Method& a, const Method& b) {
  return a.cut == b.cut && a.axis == b.axis && SameBaseline(a.baseline, b.baseline) &&
         a.peaks == b.peaks && a.pulse == b.pulse &&
         SameUncertainties(a.uncertainties, b.uncertainties) &&
         a.detectorLagSeconds == b.detectorLagSeconds;
}

Outcome<SampleRange> ResolveCut(const RunSeries& run, const Cut& cut) {
  Outcome<SampleRange> range =
      std::visit([&](const auto& c) { return SampleRangeOf(run, c); }, cut);
  // A run without samples has no last sample to hold the range to, so its range passes unchanged.
  if (!range || run.voltage.empty()) return range;
  SampleRange held = *range;
  // Compared in 64 bits before the cast back to int. This matters mainly for a SampleCut, whose
  // end comes straight from the method.
  held.last = static_cast<int>(
      std::min<std::int64_t>(held.last, static_cast<std::int64_t>(run.voltage.size()) - 1));
  return held;
}

// The cut's samples, each signal sample with the temperature recorded lag
// seconds before it, read from before the cut where the file has it (at the
// file's start the first samples have none and are left out).
Outcome<Trace> LaggedCut(const RunSeries& run, const SampleRange& range, double lag) {
  if (lag == 0.0) return CutTrace(run.voltage, run.temperature, range.first, range.last);
  // Refuses NaN along with negative lags. The next check keeps the lag shorter than the run and,
  // with it, the cast to int below within range.
  if (!(lag >= 0.0)) return Refusal{reason::kLagInvalid};
  if (!(lag < kSamplePeriodSeconds * static_cast<double>(run.voltage.size())))
    return Refusal{reason::kLagBeyondRun};
  // The samples needed before the cut, plus one to spare: a lag of 1.5 s is 7.5 samples, so 8 + 1
  // = 9 are read.
  const int reach = static_cast<int>(std::ceil(lag / kSamplePeriodSeconds)) + 1;
  const Outcome<Trace> wide =
      CutTrace(run.voltage, run.temperature, std::max(0, range.first - reach), range.last);
  if (!wide) return wide;
  Outcome<Trace> shifted = ShiftTemperature(*wide, lag);
  if (!shifted) return shifted;
  // How many samples read only for the shift now stand before the cut. Near the file's start this
  // is 0 and the trace may even begin later than the cut asks.
  const Eigen::Index early = std::max(0, range.first - shifted->firstSample);
  if (early == 0) return shifted;
  Trace& t = shifted.value();
  const Eigen::Index keep = t.size() - early;
  if (keep < 2) return Refusal{reason::kLagBeyondRun};
  t.firstSample += static_cast<int>(early);
  // eval copies the tail first, since assigning a vector from a part of itself would resize it
  // while it is being read. All three vectors and firstSample must move together.
  t.time = t.time.tail(keep).eval();
  t.temperature = t.temperature.tail(keep).eval();
  t.signal = t.signal.tail(keep).eval();
  return shifted;
}

Outcome<MethodResult> ApplyMethod(const RunSeries& run, const Method& method) {
  if (run.voltage.size() != run.temperature.size()) return Refusal{reason::kSeriesLengthsDiffer};
  // The conversion to the pulse page's units holds for areas over time only.
  if (method.pulse && method.axis != XAxis::Time) return Refusal{reason::kPulseNeedsTimeAxis};
  Outcome<SampleRange> range = ResolveCut(run, method.cut);
  if (!range) return Refusal{range.reason()};
  Outcome<Trace> trace = LaggedCut(run, *range, method.detectorLagSeconds);
  if (!trace) return Refusal{trace.reason()};

  MethodResult result;
  // Taken from the trace and not from range, as the lag may have cost the first samples; read
  // before the trace is moved away.
  result.cut = {trace->firstSample, trace->firstSample + static_cast<int>(trace->size()) - 1};
  result.trace = std::move(trace).value();
  result.baselineMethod = AppliedBaseline(method.baseline, result.trace);
  Outcome<BaselineResult> baseline = ComputeBaseline(result.trace, result.baselineMethod);
  if (!baseline) return Refusal{baseline.reason()};
  result.baseline = std::move(baseline).value();
  if (!result.baseline.converged) AddWarning(result.warnings, reason::kBaselineNotConverged);

  FitOptions options;
  options.axis = method.axis;
  options.program = method.peaks.program;
  options.maxIterations = method.peaks.maxIterations;
  // Refers to members of result, so the trace and the baseline must not be replaced from here
  // until the fit is done.
  const FitInputs in{result.trace, result.baseline.corrected, options, method.peaks.minProminence,
                     NoiseSigma(result.baseline.corrected)};
  Outcome<PeakFit> fit = std::holds_alternative<PeakDetection>(method.peaks.components)
                             ? FitDetected(in, std::get<PeakDetection>(method.peaks.components))
                             : FitGiven(in, std::get<ComponentList>(method.peaks.components));
  if (!fit) return Refusal{fit.reason()};
  result.fit = std::move(fit).value();
  for (const std::string& note : result.fit.notes) AddWarning(result.warnings, note);
  for (const ComponentResult& c : result.fit.components) {
    result.fwhmSeconds.push_back(WidthInTime(c, result.trace, method.axis));
  }
  AddAreas(result);

  if (method.pulse) {
    for (const ComponentResult& c : result.fit.components) {
      // Uses the fitted values alone; PulseResults works out the uncertainties from
      // method.uncertainties.
      result.pulseAreas.push_back(c.area.value / kFittedAreaPerPageArea);
    }
    Outcome<PulseEstimate> pulse =
        PulseResults(result.pulseAreas, *method.pulse, method.uncertainties, result.warnings);
    // A pulse calculation that fails refuses the whole method, although the fit itself succeeded.
    if (!pulse) return Refusal{pulse.reason()};
    result.pulse = std::move(pulse).value();
    for (const std::string& note : result.pulse->notes) AddWarning(result.warnings, note);
  }
  return result;
}

}  // namespace analysis
