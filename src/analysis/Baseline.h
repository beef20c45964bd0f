#pragma once
// Baselines under a cut of the signal. Each returns the baseline and the
// corrected signal (signal - baseline), sample by sample over the whole cut.
//
// linear: the straight line through the cut's two ends, each end the mean of
//   a few samples (mean position, mean signal).
// poly:N: a least-squares polynomial of degree 1 to 3 in time through the
//   baseline regions the caller names.
// als: asymmetric least squares (Eilers and Boelens): a smooth curve that
//   follows the signal from below, with smoothness lambda and asymmetry p.
// arpls: asymmetrically reweighted penalised least squares (Baek et al.):
//   like als, but the weights follow the noise of the points below the curve,
//   so there is no p to choose. Both suit long drifting runs.
//
// lambda weighs the curve's second differences per sample against its fit; the
// curve stops following features shorter than about 2 pi lambda^(1/4) samples,
// so 1e8 bridges about 630 samples (two minutes at 5 samples per second).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "Outcome.h"
#include "Trace.h"

namespace analysis {

struct BaselineResult {
  Eigen::VectorXd baseline;
  Eigen::VectorXd corrected;  // signal - baseline
  int iterations = 0;         // reweighting rounds of als and arpls, 0 for the others
  bool converged = true;      // false when als or arpls reached their iteration limit
};

// Samples first to last, both included, as data file sample indices (the
// indices the cut itself uses).
struct SampleRange {
  int first = 0;
  int last = 0;
};

enum class BaselineKind { None, Linear, Polynomial, Als, ArPls };

struct BaselineMethod {
  BaselineKind kind = BaselineKind::None;
  int endSamples = 5;                // linear: samples averaged at each end
  int degree = 1;                    // poly
  std::vector<SampleRange> regions;  // poly
  double lambda = 1e8;               // als, arpls
  double asymmetry = 0.01;           // als: weight of points above the curve
  double tolerance = 1e-3;           // arpls: relative change of the weights that ends it
  int maxIterations = 50;            // als, arpls
};

Outcome<BaselineResult> NoBaseline(const Trace& trace);
Outcome<BaselineResult> LinearBaseline(const Trace& trace, int endSamples);
Outcome<BaselineResult> PolynomialBaseline(const Trace& trace, int degree,
                                           std::span<const SampleRange> regions);
Outcome<BaselineResult> AlsBaseline(const Trace& trace, double lambda, double asymmetry,
                                    int maxIterations);
Outcome<BaselineResult> ArPlsBaseline(const Trace& trace, double lambda, double tolerance,
                                      int maxIterations);

// Dispatches on method.kind.
Outcome<BaselineResult> ComputeBaseline(const Trace& trace, const BaselineMethod& method);

// "none", "linear", "poly:1".."poly:3", "als", "arpls"; the other fields keep
// their defaults.
Outcome<BaselineMethod> BaselineMethodFromName(std::string_view name);
std::string BaselineName(const BaselineMethod& method);

}  // namespace analysis
