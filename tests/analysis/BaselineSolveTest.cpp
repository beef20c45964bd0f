// The smoother's banded solve, which meets in the middle from both ends,
// against a dense solve of the same system, for the short lengths where the
// ends and the middle touch and for one long enough for the interior.

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <vector>

#include "Baseline.h"
#include "Synthetic.h"

using namespace analysis;

namespace {

// (W + lambda D'D) z = W y, D the second difference.
Eigen::VectorXd DenseWhittaker(const Eigen::VectorXd& y, const Eigen::VectorXd& w, double lambda) {
  const Eigen::Index n = y.size();
  Eigen::MatrixXd d = Eigen::MatrixXd::Zero(n - 2, n);
  for (Eigen::Index i = 0; i + 2 < n; ++i) d.row(i).segment(i, 3) << 1.0, -2.0, 1.0;
  const Eigen::MatrixXd system = Eigen::MatrixXd(w.asDiagonal()) + lambda * d.transpose() * d;
  return system.ldlt().solve(w.cwiseProduct(y));
}

TEST(BaselineSolve, TwoAlsRoundsMatchADenseSolveAtEveryLength) {
  constexpr double kAsymmetry = 0.2;
  synthetic::Noise noise(5);
  for (Eigen::Index n : {3, 4, 5, 6, 7, 8, 9, 12, 41}) {
    for (double lambda : {0.5, 30.0, 1e4}) {
      Trace trace = synthetic::Ramp(n, 50.0, 10.0);
      for (Eigen::Index i = 0; i < n; ++i) trace.signal[i] = 3.0 + 0.4 * i + 4.0 * noise.Next();
      const Outcome<BaselineResult> result = AlsBaseline(trace, lambda, kAsymmetry, 2);
      ASSERT_TRUE(result.ok()) << result.reason();
      // The second round's weights, uneven along the signal, come from the first.
      const Eigen::VectorXd& y = trace.signal;
      const Eigen::VectorXd first = DenseWhittaker(y, Eigen::VectorXd::Ones(n), lambda);
      Eigen::VectorXd w(n);
      for (Eigen::Index i = 0; i < n; ++i) w[i] = y[i] > first[i] ? kAsymmetry : 1.0 - kAsymmetry;
      const Eigen::VectorXd expected = DenseWhittaker(y, w, lambda);
      EXPECT_LT((result->baseline - expected).cwiseAbs().maxCoeff(), 1e-9 * y.cwiseAbs().maxCoeff())
          << n << " samples, lambda " << lambda;
    }
  }
}

}  // namespace
