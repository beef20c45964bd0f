#pragma once
// Fitting a sum of peak components to a corrected signal, by bounded
// Levenberg-Marquardt, on time or on the recorded temperature.
//
// The fit is unweighted. Its standard errors are those of the fit on the
// corrected signal as given: the baseline's own uncertainty is not in them.

#include <optional>
#include <span>
#include <vector>

#include <Eigen/Core>

#include "FitResult.h"
#include "Outcome.h"
#include "PeakDetect.h"
#include "PeakModels.h"
#include "Trace.h"

namespace analysis {

// The temperature a desorption component desorbs on: the recorded one, or a
// linear heating program from startCelsius (the recorded temperature at the
// cut's first sample when not given) at ratePerMinute.
struct TemperatureProgram {
  enum class Source { Recorded, Linear };
  Source source = Source::Recorded;
  std::optional<double> startCelsius;
  double ratePerMinute = 10.0;  // K / min
};

// One component to fit: its shape, starting values and bounds (in
// ParameterNames order). Empty bounds take DefaultBounds; equal lower and
// upper bounds fix a parameter. Starting values outside the bounds are moved
// onto them.
struct ComponentSetup {
  PeakShape shape = PeakShape::Gauss;
  std::vector<double> start;
  std::vector<double> lower;
  std::vector<double> upper;
};

struct FitOptions {
  XAxis axis = XAxis::Time;
  TemperatureProgram program;
  int maxIterations = 200;       // at least 1
  double noiseSigma = 0.0;       // 0: estimated from the corrected signal (NoiseSigma)
  double conditionLimit = 1e10;  // of the scaled normal matrix; beyond it no standard errors
};

// The grid a fit of this trace is made on.
Outcome<FitGrid> MakeFitGrid(const Trace& trace, const FitOptions& options);

// Starting values for one component of the given shape per detected peak.
Outcome<std::vector<ComponentSetup>> GuessComponents(const Trace& trace,
                                                     const Eigen::VectorXd& corrected,
                                                     std::span<const DetectedPeak> peaks,
                                                     PeakShape shape, const FitOptions& options);

// Fits the components to corrected (the trace's signal less its baseline).
// Bad input is refused with its reason; a fit that was made but did not
// converge or is ill-conditioned comes back with converged or wellConditioned
// false and a note that says so.
Outcome<PeakFit> FitPeaks(const Trace& trace, const Eigen::VectorXd& corrected,
                          std::span<const ComponentSetup> components,
                          const FitOptions& options = {});

// nu in 1/s of a desorption component, from its log10 nu.
Estimate PreExponentialFactor(const ComponentResult& component);

}  // namespace analysis
