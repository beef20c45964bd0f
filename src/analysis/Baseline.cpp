#include "Baseline.h"

#include <algorithm>
#include <cmath>

#include <Eigen/QR>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "Reasons.h"

namespace analysis {

namespace {

BaselineResult Corrected(const Trace& trace, Eigen::VectorXd baseline) {
  BaselineResult result;
  result.corrected = trace.signal - baseline;
  result.baseline = std::move(baseline);
  return result;
}

// The weighted least-squares line through the signal.
Eigen::VectorXd WeightedLine(const Eigen::VectorXd& weights, const Eigen::VectorXd& signal) {
  const Eigen::Index n = signal.size();
  const Eigen::VectorXd x = Eigen::VectorXd::LinSpaced(n, -1.0, 1.0);
  const double sw = weights.sum(), sx = weights.dot(x), sxx = weights.dot(x.cwiseProduct(x));
  const Eigen::VectorXd wy = weights.cwiseProduct(signal);
  const double sy = wy.sum(), sxy = wy.dot(x);
  const double determinant = sw * sxx - sx * sx;
  if (!(determinant > 0.0)) return Eigen::VectorXd::Constant(n, sw > 0.0 ? sy / sw : 0.0);
  const double slope = (sw * sxy - sx * sy) / determinant;
  const double offset = (sy - slope * sx) / sw;
  return (offset + slope * x.array()).matrix();
}

// The Whittaker smoother's system (W + lambda D'D) z = W y, D the second
// difference. The matrix is pentadiagonal, so the natural ordering keeps the
// factor banded: the pattern is analysed once and refactored per weighting.
// A large lambda makes the system stiff, and the solve loses digits in
// proportion to the size of its solution; D'D ignores straight lines, so the
// weighted line through the signal is taken out first and only the (small)
// rest is solved for.
class WhittakerSolver {
 public:
  WhittakerSolver(Eigen::Index n, double lambda) {
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(3 * static_cast<std::size_t>(n));
    for (Eigen::Index row = 0; row + 2 < n; ++row) {
      entries.emplace_back(row, row, 1.0);
      entries.emplace_back(row, row + 1, -2.0);
      entries.emplace_back(row, row + 2, 1.0);
    }
    Eigen::SparseMatrix<double> difference(n - 2, n);
    difference.setFromTriplets(entries.begin(), entries.end());
    penalty_ = lambda * (difference.transpose() * difference);
    penalty_.makeCompressed();
    solver_.analyzePattern(penalty_);
  }

  bool Solve(const Eigen::VectorXd& weights, const Eigen::VectorXd& signal, Eigen::VectorXd& z) {
    Eigen::SparseMatrix<double> system = penalty_;
    for (Eigen::Index i = 0; i < weights.size(); ++i) system.coeffRef(i, i) += weights[i];
    solver_.factorize(system);
    if (solver_.info() != Eigen::Success) return false;
    const Eigen::VectorXd line = WeightedLine(weights, signal);
    const Eigen::VectorXd rhs = weights.cwiseProduct(signal - line);
    Eigen::VectorXd rest = solver_.solve(rhs);
    rest += solver_.solve(rhs - system * rest);  // one round of refinement
    z = line + rest;
    return solver_.info() == Eigen::Success && z.allFinite();
  }

 private:
  Eigen::SparseMatrix<double> penalty_;
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::NaturalOrdering<int>>
      solver_;
};

const char* SmootherFault(const Trace& trace, double lambda, int maxIterations) {
  if (const char* fault = TraceFault(trace)) return fault;
  if (trace.size() < 3) return reason::kTooShortForBaseline;
  if (!std::isfinite(lambda) || lambda <= 0.0) return reason::kLambdaInvalid;
  if (maxIterations < 1) return reason::kIterationsInvalid;
  return nullptr;
}

// arPLS weights: a logistic step that lets points far above the noise of the
// negative residuals count for nothing.
Eigen::VectorXd ArPlsWeights(const Eigen::VectorXd& residual, double mean, double spread) {
  Eigen::VectorXd weights(residual.size());
  for (Eigen::Index i = 0; i < residual.size(); ++i) {
    const double exponent = 2.0 * (residual[i] - (2.0 * spread - mean)) / spread;
    weights[i] = 1.0 / (1.0 + std::exp(std::min(exponent, 700.0)));
  }
  return weights;
}

}  // namespace

Outcome<BaselineResult> NoBaseline(const Trace& trace) {
  if (const char* fault = TraceFault(trace)) return Refusal{fault};
  return Corrected(trace, Eigen::VectorXd::Zero(trace.size()));
}

Outcome<BaselineResult> LinearBaseline(const Trace& trace, int endSamples) {
  if (const char* fault = TraceFault(trace)) return Refusal{fault};
  const Eigen::Index n = trace.size();
  if (n < 2) return Refusal{reason::kTooShortForBaseline};
  if (endSamples < 1 || 2 * static_cast<Eigen::Index>(endSamples) > n) {
    return Refusal{reason::kEndWindowInvalid};
  }
  const Eigen::Index k = endSamples;
  const double leftX = (k - 1) / 2.0;
  const double rightX = static_cast<double>(n - 1) - leftX;
  const double leftY = trace.signal.head(k).mean();
  const double rightY = trace.signal.tail(k).mean();
  const double slope = (rightY - leftY) / (rightX - leftX);
  Eigen::VectorXd baseline(n);
  for (Eigen::Index i = 0; i < n; ++i) baseline[i] = leftY + slope * (i - leftX);
  return Corrected(trace, std::move(baseline));
}

Outcome<BaselineResult> PolynomialBaseline(const Trace& trace, int degree,
                                           std::span<const SampleRange> regions) {
  if (const char* fault = TraceFault(trace)) return Refusal{fault};
  if (degree < 1 || degree > 3) return Refusal{reason::kDegreeOutOfRange};
  const Eigen::Index n = trace.size();
  std::vector<bool> inRegion(n, false);
  for (const SampleRange& region : regions) {
    const long first = static_cast<long>(region.first) - trace.firstSample;
    const long last = static_cast<long>(region.last) - trace.firstSample;
    if (first < 0 || last < first || last >= n) return Refusal{reason::kRegionOutsideCut};
    std::fill(inRegion.begin() + first, inRegion.begin() + last + 1, true);
  }
  const auto count = std::count(inRegion.begin(), inRegion.end(), true);
  if (count < degree + 1) return Refusal{reason::kTooFewBaselinePoints};

  // Time mapped onto [-1, 1] keeps the small Vandermonde matrix well scaled.
  const double middle = (trace.time[0] + trace.time[n - 1]) / 2.0;
  const double half = std::max((trace.time[n - 1] - trace.time[0]) / 2.0, 1e-300);
  auto powers = [&](Eigen::Index i) {
    Eigen::RowVectorXd row(degree + 1);
    const double u = (trace.time[i] - middle) / half;
    row[0] = 1.0;
    for (int p = 1; p <= degree; ++p) row[p] = row[p - 1] * u;
    return row;
  };
  Eigen::MatrixXd design(count, degree + 1);
  Eigen::VectorXd values(count);
  for (Eigen::Index i = 0, row = 0; i < n; ++i) {
    if (!inRegion[i]) continue;
    design.row(row) = powers(i);
    values[row++] = trace.signal[i];
  }
  const Eigen::VectorXd coefficients = design.colPivHouseholderQr().solve(values);
  Eigen::VectorXd baseline(n);
  for (Eigen::Index i = 0; i < n; ++i) baseline[i] = powers(i).dot(coefficients);
  if (!baseline.allFinite()) return Refusal{reason::kBaselineSolveFailed};
  return Corrected(trace, std::move(baseline));
}

Outcome<BaselineResult> AlsBaseline(const Trace& trace, double lambda, double asymmetry,
                                    int maxIterations) {
  if (const char* fault = SmootherFault(trace, lambda, maxIterations)) return Refusal{fault};
  if (!(asymmetry > 0.0 && asymmetry < 1.0)) return Refusal{reason::kAsymmetryInvalid};
  const Eigen::VectorXd& y = trace.signal;
  WhittakerSolver solver(y.size(), lambda);
  Eigen::VectorXd weights = Eigen::VectorXd::Ones(y.size());
  Eigen::VectorXd z;
  int iterations = 0;
  bool converged = false;
  while (iterations < maxIterations && !converged) {
    ++iterations;
    if (!solver.Solve(weights, y, z)) return Refusal{reason::kBaselineSolveFailed};
    Eigen::VectorXd next(y.size());
    for (Eigen::Index i = 0; i < y.size(); ++i) {
      next[i] = y[i] > z[i] ? asymmetry : 1.0 - asymmetry;
    }
    converged = next == weights;
    weights = std::move(next);
  }
  BaselineResult result = Corrected(trace, std::move(z));
  result.iterations = iterations;
  result.converged = converged;
  return result;
}

Outcome<BaselineResult> ArPlsBaseline(const Trace& trace, double lambda, double tolerance,
                                      int maxIterations) {
  if (const char* fault = SmootherFault(trace, lambda, maxIterations)) return Refusal{fault};
  if (!std::isfinite(tolerance) || tolerance <= 0.0) return Refusal{reason::kToleranceInvalid};
  const Eigen::VectorXd& y = trace.signal;
  WhittakerSolver solver(y.size(), lambda);
  Eigen::VectorXd weights = Eigen::VectorXd::Ones(y.size());
  Eigen::VectorXd z;
  int iterations = 0;
  bool converged = false;
  while (iterations < maxIterations && !converged) {
    ++iterations;
    if (!solver.Solve(weights, y, z)) return Refusal{reason::kBaselineSolveFailed};
    const Eigen::VectorXd residual = y - z;
    std::vector<double> below;
    for (double r : residual) {
      if (r < 0.0) below.push_back(r);
    }
    // With (almost) nothing under the curve it is as low as it gets.
    converged = below.size() < 2;
    if (converged) break;
    const Eigen::Map<const Eigen::VectorXd> negative(below.data(), below.size());
    const double mean = negative.mean();
    const double spread = std::sqrt((negative.array() - mean).square().mean());
    converged = !(spread > 0.0);
    if (converged) break;
    Eigen::VectorXd next = ArPlsWeights(residual, mean, spread);
    converged = (weights - next).norm() < tolerance * weights.norm();
    weights = std::move(next);
  }
  BaselineResult result = Corrected(trace, std::move(z));
  result.iterations = iterations;
  result.converged = converged;
  return result;
}

Outcome<BaselineResult> ComputeBaseline(const Trace& trace, const BaselineMethod& method) {
  switch (method.kind) {
    case BaselineKind::None:
      return NoBaseline(trace);
    case BaselineKind::Linear:
      return LinearBaseline(trace, method.endSamples);
    case BaselineKind::Polynomial:
      return PolynomialBaseline(trace, method.degree, method.regions);
    case BaselineKind::Als:
      return AlsBaseline(trace, method.lambda, method.asymmetry, method.maxIterations);
    case BaselineKind::ArPls:
      return ArPlsBaseline(trace, method.lambda, method.tolerance, method.maxIterations);
  }
  return Refusal{reason::kUnknownBaseline};
}

Outcome<BaselineMethod> BaselineMethodFromName(std::string_view name) {
  BaselineMethod method;
  if (name == "none") return method;
  if (name == "linear") {
    method.kind = BaselineKind::Linear;
    return method;
  }
  if (name == "als" || name == "arpls") {
    method.kind = name == "als" ? BaselineKind::Als : BaselineKind::ArPls;
    return method;
  }
  constexpr std::string_view kPoly = "poly:";
  if (name.size() == kPoly.size() + 1 && name.substr(0, kPoly.size()) == kPoly) {
    const char digit = name.back();
    if (digit >= '1' && digit <= '3') {
      method.kind = BaselineKind::Polynomial;
      method.degree = digit - '0';
      return method;
    }
  }
  return Refusal{reason::kUnknownBaseline};
}

std::string BaselineName(const BaselineMethod& method) {
  switch (method.kind) {
    case BaselineKind::None:
      return "none";
    case BaselineKind::Linear:
      return "linear";
    case BaselineKind::Polynomial:
      return "poly:" + std::to_string(method.degree);
    case BaselineKind::Als:
      return "als";
    case BaselineKind::ArPls:
      return "arpls";
  }
  return "none";
}

}  // namespace analysis
