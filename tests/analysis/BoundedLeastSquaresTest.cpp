/*
 * Checks a bounded least-squares minimiser on two problems whose answers are known. Decay builds
 * its data from the same formula it fits, so its residuals vanish at the true parameters;
 * Rosenbrock gives a curved valley. Each test passes a problem, a start and lower and upper bounds
 * to MinimiseBounded, with infinity for an open side, then reads the report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BoundedLeastSquares.h"

using namespace analysis;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// y = a exp(-b x) at ten points.
LeastSquaresProblem Decay(double a, double b) {
  LeastSquaresProblem problem;
  problem.residuals = [=](const Eigen::VectorXd& p, Eigen::VectorXd& r) {
    r.resize(10);
    for (int i = 0; i < 10; ++i) r[i] = p[0] * std::exp(-p[1] * i) - a * std::exp(-b * i);
    // Returning false marks a trial point whose exponential overflowed.
    return r.allFinite();
  };
  problem.jacobian = [](const Eigen::VectorXd& p, Eigen::MatrixXd& j) {
    j.resize(10, 2);
    for (int i = 0; i < 10; ++i) {
      j(i, 0) = std::exp(-p[1] * i);
      j(i, 1) = -i * p[0] * std::exp(-p[1] * i);
    }
  };
  return problem;
}

// The squares sum to 100 (y - x²)² + (1 - x)², which is zero only at (1, 1).
LeastSquaresProblem Rosenbrock() {
  LeastSquaresProblem problem;
  problem.residuals = [](const Eigen::VectorXd& p, Eigen::VectorXd& r) {
    r = Eigen::Vector2d(10.0 * (p[1] - p[0] * p[0]), 1.0 - p[0]);
    return true;
  };
  problem.jacobian = [](const Eigen::VectorXd& p, Eigen::MatrixXd& j) {
    j.resize(2, 2);
    j << -20.0 * p[0], 10.0, -1.0, 0.0;
  };
  return problem;
}

}  // namespace

TEST(BoundedLeastSquares, FindsTheMinimumInsideTheBox) {
  const LeastSquaresReport report =
      MinimiseBounded(Decay(5.0, 0.3), Eigen::Vector2d(1.0, 1.0), Eigen::Vector2d(0.0, 0.0),
                      Eigen::Vector2d(kInf, kInf));
  EXPECT_TRUE(report.converged);
  EXPECT_NEAR(report.parameters[0], 5.0, 1e-9);
  EXPECT_NEAR(report.parameters[1], 0.3, 1e-9);
  EXPECT_LT(report.sumOfSquares, 1e-18);
}

TEST(BoundedLeastSquares, StopsOnABoundThatCutsTheWay) {
  // Rosenbrock's valley leads to (1, 1); with x at most 0.5 the best point
  // is (0.5, 0.25), on the bound.
  const LeastSquaresReport report =
      MinimiseBounded(Rosenbrock(), Eigen::Vector2d(-1.2, 1.0), Eigen::Vector2d(-kInf, -kInf),
                      Eigen::Vector2d(0.5, kInf));
  EXPECT_TRUE(report.converged);
  // Held to a few units in the last place, since a parameter stopped by a bound should sit on it;
  // the free one gets a tolerance.
  EXPECT_DOUBLE_EQ(report.parameters[0], 0.5);
  EXPECT_NEAR(report.parameters[1], 0.25, 1e-8);
}

TEST(BoundedLeastSquares, KeepsAFixedParameterAndMovesAStartIntoTheBox) {
  // Equal bounds of 0.2 fix the decay constant, and the start 9.0 lies above the upper bound 4.0.
  // With 0.3 replaced by 0.2 the best free amplitude would be about 4.24, so the bound holds it
  // back.
  const LeastSquaresReport report =
      MinimiseBounded(Decay(5.0, 0.3), Eigen::Vector2d(9.0, 0.2), Eigen::Vector2d(0.0, 0.2),
                      Eigen::Vector2d(4.0, 0.2));
  EXPECT_TRUE(report.converged);
  EXPECT_EQ(report.parameters[1], 0.2);
  EXPECT_LE(report.parameters[0], 4.0);
}

TEST(BoundedLeastSquares, SaysWhenTheIterationsRanOut) {
  LeastSquaresOptions options;
  options.maxIterations = 2;
  const LeastSquaresReport report =
      MinimiseBounded(Rosenbrock(), Eigen::Vector2d(-1.2, 1.0), Eigen::Vector2d(-kInf, -kInf),
                      Eigen::Vector2d(kInf, kInf), options);
  EXPECT_FALSE(report.converged);
  EXPECT_EQ(report.iterations, 2);
}
