/*
 * Minimises a sum of squared residuals inside a box by damped Gauss-Newton steps. Each outer pass
 * evaluates the Jacobian once, derives the gradient and the normal matrix from it, and picks the
 * parameters that may move. The inner loop solves the damped system for those, clips the trial to
 * the box and raises the damping until the cost falls. The point, its residuals and its cost are
 * replaced together on acceptance, so the next gradient belongs to the current point.
 */
#include "BoundedLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <Eigen/Cholesky>

namespace analysis {

namespace {

constexpr double kStartDamping = 1e-3;
// Past this damping a step is a vanishing gradient step; when even that does
// not lower the sum of squares, the minimum is reached to rounding.
constexpr double kDampingLimit = 1e16;

// With bounds 0 and 1 and p = 0, a gradient of 3 would push p below 0, so it is held; a gradient
// of -3 moves it inwards, so it stays free.
bool HeldAtBound(double p, double lower, double upper, double gradient) {
  if (lower == upper) return true;
  // gradient is J' r: the sum of squares falls along -gradient.
  return (p <= lower && gradient > 0.0) || (p >= upper && gradient < 0.0);
}

std::vector<Eigen::Index> FreeParameters(const Eigen::VectorXd& p, const Eigen::VectorXd& lower,
                                         const Eigen::VectorXd& upper,
                                         const Eigen::VectorXd& gradient) {
  std::vector<Eigen::Index> free;
  for (Eigen::Index j = 0; j < p.size(); ++j) {
    if (!HeldAtBound(p[j], lower[j], upper[j], gradient[j])) free.push_back(j);
  }
  return free;
}

// Largest cosine between the residuals and a free column of the Jacobian.
bool GradientVanishes(const std::vector<Eigen::Index>& free, const Eigen::VectorXd& gradient,
                      const Eigen::VectorXd& columnNorms, double sumOfSquares, double tolerance) {
  // The caller tests for a cost of 0 first, so this norm is never a zero divisor.
  const double residualNorm = std::sqrt(sumOfSquares);
  for (Eigen::Index j : free) {
    // A zero column has a zero gradient entry too, and its cosine would be 0 / 0.
    if (columnNorms[j] == 0.0) continue;
    if (std::abs(gradient[j]) / (columnNorms[j] * residualNorm) > tolerance) return false;
  }
  return true;
}

// Where a column of the Jacobian is not zero: a peak's parameters move the
// model only around the peak.
struct Support {
  Eigen::Index first = 0;
  Eigen::Index length = 0;
};

Support ColumnSupport(const Eigen::MatrixXd& jacobian, Eigen::Index j) {
  const auto column = jacobian.col(j);
  // Only the zeros at the ends are cut: {0, 0, 3, 0, 5, 0} gives first 2 and length 3. In an
  // all-zero column first runs past last, which gives length 0.
  Eigen::Index first = 0, last = column.size() - 1;
  while (first <= last && column[first] == 0.0) ++first;
  while (last > first && column[last] == 0.0) --last;
  return {first, last - first + 1};
}

std::vector<Support> Supports(const Eigen::MatrixXd& jacobian) {
  std::vector<Support> support;
  for (Eigen::Index j = 0; j < jacobian.cols(); ++j) support.push_back(ColumnSupport(jacobian, j));
  return support;
}

double SupportedDot(const Eigen::MatrixXd& jacobian, const std::vector<Support>& support,
                    Eigen::Index a, Eigen::Index b) {
  const Support& sa = support[a];
  const Support& sb = support[b];
  const Eigen::Index first = std::max(sa.first, sb.first);
  const Eigen::Index end = std::min(sa.first + sa.length, sb.first + sb.length);
  // Covers columns that do not overlap as well as an empty support.
  if (end <= first) return 0.0;
  return jacobian.col(a)
      .segment(first, end - first)
      .dot(jacobian.col(b).segment(first, end - first));
}

Eigen::MatrixXd NormalOf(const Eigen::MatrixXd& jacobian, const std::vector<Support>& support) {
  const Eigen::Index m = jacobian.cols();
  Eigen::MatrixXd normal(m, m);
  for (Eigen::Index a = 0; a < m; ++a) {
    for (Eigen::Index b = 0; b <= a; ++b) {
      normal(a, b) = SupportedDot(jacobian, support, a, b);
      normal(b, a) = normal(a, b);
    }
  }
  return normal;
}

// J' r over each column's support.
Eigen::VectorXd GradientOf(const Eigen::MatrixXd& jacobian, const std::vector<Support>& support,
                           const Eigen::VectorXd& r) {
  Eigen::VectorXd gradient(jacobian.cols());
  for (Eigen::Index a = 0; a < jacobian.cols(); ++a) {
    const Support& s = support[a];
    gradient[a] = s.length > 0
                      ? jacobian.col(a).segment(s.first, s.length).dot(r.segment(s.first, s.length))
                      : 0.0;
  }
  return gradient;
}

// Solves (N + damping D²) d = -gradient over the free parameters, D being the diagonal of scale;
// the others get a step of 0. Little damping gives nearly the Gauss-Newton step, much damping a
// short step along the scaled negative gradient.
Eigen::VectorXd DampedStep(const Eigen::MatrixXd& normal, const Eigen::VectorXd& gradient,
                           const Eigen::VectorXd& scale, const std::vector<Eigen::Index>& free,
                           double damping) {
  const auto k = static_cast<Eigen::Index>(free.size());
  Eigen::MatrixXd system(k, k);
  Eigen::VectorXd rhs(k);
  for (Eigen::Index a = 0; a < k; ++a) {
    for (Eigen::Index b = 0; b < k; ++b) system(a, b) = normal(free[a], free[b]);
    system(a, a) += damping * scale[free[a]] * scale[free[a]];
    rhs[a] = -gradient[free[a]];
  }
  const Eigen::VectorXd reduced = system.ldlt().solve(rhs);
  Eigen::VectorXd step = Eigen::VectorXd::Zero(gradient.size());
  for (Eigen::Index a = 0; a < k; ++a) step[free[a]] = reduced[a];
  return step;
}

}  // namespace

Eigen::MatrixXd NormalMatrix(const Eigen::MatrixXd& jacobian) {
  return NormalOf(jacobian, Supports(jacobian));
}

LeastSquaresReport MinimiseBounded(const LeastSquaresProblem& problem, const Eigen::VectorXd& start,
                                   const Eigen::VectorXd& lower, const Eigen::VectorXd& upper,
                                   const LeastSquaresOptions& options) {
  LeastSquaresReport report;
  // A parameter with equal bounds is put on its fixed value here, and its zero steps keep it
  // there.
  Eigen::VectorXd p = start.cwiseMax(lower).cwiseMin(upper);
  Eigen::VectorXd r;
  problem.residuals(p, r);
  double cost = r.squaredNorm();
  Eigen::MatrixXd jacobian;
  Eigen::VectorXd scale = Eigen::VectorXd::Zero(p.size());
  double damping = kStartDamping;
  double growth = 2.0;
  bool converged = false;
  int iterations = 0;
  while (!converged && iterations < options.maxIterations) {
    problem.jacobian(p, jacobian);
    ++iterations;
    const std::vector<Support> support = Supports(jacobian);
    const Eigen::VectorXd gradient = GradientOf(jacobian, support, r);
    const Eigen::MatrixXd normal = NormalOf(jacobian, support);
    const Eigen::VectorXd columnNorms = normal.diagonal().cwiseSqrt();
    // The scale never shrinks between passes, so a column that fades for a while does not lose its
    // damping.
    scale = scale.cwiseMax(columnNorms);
    // A parameter without influence so far would leave a zero on the diagonal even after damping;
    // 1 keeps its row solvable.
    for (double& s : scale) {
      if (s == 0.0) s = 1.0;
    }
    const std::vector<Eigen::Index> free = FreeParameters(p, lower, upper, gradient);
    if (cost == 0.0 || free.empty() ||
        GradientVanishes(free, gradient, columnNorms, cost, options.gradientTolerance)) {
      converged = true;
      break;
    }
    // Retries reuse the same gradient and normal matrix; only the damping changes, so a rejected
    // trial costs one evaluation of the residuals and no Jacobian.
    while (true) {
      const Eigen::VectorXd trial =
          (p + DampedStep(normal, gradient, scale, free, damping)).cwiseMax(lower).cwiseMin(upper);
      // Taken after the clipping, so that the predicted reduction below is for the move really
      // made.
      const Eigen::VectorXd step = trial - p;
      Eigen::VectorXd trialResiduals;
      const bool finite = problem.residuals(trial, trialResiduals);
      const double trialCost =
          finite ? trialResiduals.squaredNorm() : std::numeric_limits<double>::infinity();
      if (finite && trialCost < cost) {
        const double actual = cost - trialCost;
        // The fall in cost if the model were linear: |r|² - |r + J step|².
        const double predicted = -2.0 * gradient.dot(step) - step.dot(normal * step);
        // Clipping can turn the step so that the linear model predicts no fall; 0.5 then leaves
        // the damping as it is.
        const double ratio = predicted > 0.0 ? actual / predicted : 0.5;
        // A ratio of 1 cuts the damping to a third, 0.5 keeps it, and a ratio near 0 almost
        // doubles it although the step was accepted.
        damping *= std::max(1.0 / 3.0, 1.0 - std::pow(2.0 * ratio - 1.0, 3));
        growth = 2.0;
        // Both reductions must be small: a tiny actual gain alone may only mean a poor step.
        const bool flat = actual <= options.costTolerance * cost &&
                          std::abs(predicted) <= options.costTolerance * cost;
        const double stepSize = scale.cwiseProduct(step).norm();
        const double size = scale.cwiseProduct(p).norm();
        // The added tolerance keeps the test meaningful when the parameters are near 0.
        const bool still = stepSize <= options.stepTolerance * (size + options.stepTolerance);
        p = trial;
        r = std::move(trialResiduals);
        cost = trialCost;
        converged = flat || still;
        break;
      }
      // The factor itself doubles with each rejection: 2, 4, 8 and so on. From a damping of 1e-3,
      // eleven rejections in a row multiply it by 2^66 and pass the limit.
      damping *= growth;
      growth *= 2.0;
      if (damping > kDampingLimit) {
        converged = true;
        break;
      }
    }
  }
  report.parameters = std::move(p);
  report.residuals = std::move(r);
  report.sumOfSquares = cost;
  report.iterations = iterations;
  report.converged = converged;
  return report;
}

}  // namespace analysis
