#pragma once
// Nonlinear least squares with box bounds: Levenberg-Marquardt with
// Marquardt's scaling, steps projected onto the box, and a parameter that sits
// on a bound with the gradient pushing outwards held still for that step.
// A parameter whose lower and upper bounds are equal stays fixed.

#include <functional>

#include <Eigen/Core>

namespace analysis {

struct LeastSquaresProblem {
  // Fills the residuals (size fixed by the problem) and returns whether they
  // are all finite.
  std::function<bool(const Eigen::VectorXd& p, Eigen::VectorXd& residuals)> residuals;
  // d residual / d parameter.
  std::function<void(const Eigen::VectorXd& p, Eigen::MatrixXd& jacobian)> jacobian;
};

struct LeastSquaresOptions {
  int maxIterations = 200;           // Jacobian evaluations
  double costTolerance = 1e-12;      // relative reduction of the sum of squares
  double stepTolerance = 1e-10;      // relative size of a step
  double gradientTolerance = 1e-10;  // cosine between residuals and any free column
};

struct LeastSquaresReport {
  Eigen::VectorXd parameters;
  Eigen::VectorXd residuals;
  double sumOfSquares = 0.0;
  int iterations = 0;
  bool converged = false;
};

// J' J, each entry taken over the rows where both columns are not zero: a
// peak's parameters move a long trace's model only around the peak.
Eigen::MatrixXd NormalMatrix(const Eigen::MatrixXd& jacobian);

// start must lie in the box and give finite residuals.
LeastSquaresReport MinimiseBounded(const LeastSquaresProblem& problem, const Eigen::VectorXd& start,
                                   const Eigen::VectorXd& lower, const Eigen::VectorXd& upper,
                                   const LeastSquaresOptions& options = {});

}  // namespace analysis
