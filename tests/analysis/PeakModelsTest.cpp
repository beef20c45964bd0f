/*
 * Checks the peak shape functions against references worked out independently of them. Shapes that
 * depend on time alone share one parameter table, and their derivatives, facts and areas are
 * compared with finite differences and sums over sampled curves. The exponentially modified
 * Gaussian is also held to its Gaussian limit and textbook formula, and the desorption shape to a
 * numerical integration of its rate equation and to the condition at its maximum. Each test builds
 * its own grid, so no state passes between tests and they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PeakModels.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;

namespace {

// The ramp is tied to t = 0 and not to the first sample: 50 °C at 0 s and 1 K every 6 s, so a grid
// from 0 to 120 s ends at 70 °C. Desorb repeats this ramp in its rate constant, and the two must
// change together.
FitGrid TimeGrid(double first, double last, Eigen::Index n) {
  FitGrid grid;
  grid.x = Eigen::VectorXd::LinSpaced(n, first, last);
  grid.time = grid.x;
  grid.temperature = 50.0 + grid.time.array() / 6.0;  // 10 K/min
  return grid;
}

struct ShapeCase {
  PeakShape shape;
  std::vector<double> p;
};

// PolanyiWigner stays out of this table because the wide grid below starts at -20000 s, where the
// ramp would give about -3283 °C and a desorption rate has no meaning.
const ShapeCase kShapes[] = {
    {PeakShape::Gauss, {300.0, 50.0, 12.0}},
    {PeakShape::Lorentz, {300.0, 50.0, 12.0}},
    {PeakShape::PseudoVoigt, {300.0, 50.0, 12.0, 0.3}},
    {PeakShape::Emg, {5000.0, 45.0, 6.0, 9.0}},  // long tail
    {PeakShape::Emg, {5000.0, 45.0, 6.0, 0.4}},  // short tail, near the Gaussian
};

// The Map only views p's storage, but returning it as a VectorXd copies the numbers, so the result
// does not depend on p's lifetime.
Eigen::VectorXd AsVector(const std::vector<double>& p) {
  return Eigen::Map<const Eigen::VectorXd>(p.data(), p.size());
}

// Trapezoid sums and a dense look at the maximum and half width.
PeakFacts Sampled(const FitGrid& grid, const Eigen::VectorXd& v) {
  PeakFacts facts;
  Eigen::Index top = 0;
  facts.height = v.maxCoeff(&top);
  facts.centre = grid.x[top];
  // Both walks stop at the first sample at or below half height, so the width can come out too
  // large by up to one grid step on each side. At the grid's edge a walk ends even if the curve is
  // still higher.
  Eigen::Index left = top, right = top;
  while (left > 0 && v[left] > facts.height / 2) --left;
  while (right + 1 < v.size() && v[right] > facts.height / 2) ++right;
  facts.fwhm = grid.x[right] - grid.x[left];
  for (Eigen::Index i = 1; i < v.size(); ++i) {
    facts.area += 0.5 * (v[i] + v[i - 1]) * (grid.x[i] - grid.x[i - 1]);
  }
  return facts;
}

// Desorption by its rate equation, integrated with fine RK4 steps.
Eigen::VectorXd Desorb(const FitGrid& grid, double area, double energy, double nu) {
  // First-order rate constant at time t, with energy in kJ/mol turned into J/mol and the ramp into
  // kelvin.
  const auto k = [&](double t) {
    const double kelvin = 50.0 + t / 6.0 + kKelvinOffset;
    return nu * std::exp(-energy * 1000.0 / (kGasConstant * kelvin));
  };
  Eigen::VectorXd rate(grid.time.size());
  // theta is the fraction still adsorbed. It starts full and is carried from sample to sample, so
  // the samples must be taken in order.
  double theta = 1.0, t = grid.time[0];
  for (Eigen::Index i = 0; i < rate.size(); ++i) {
    const int steps = 50;
    // The first sample has no interval before it, so it is only evaluated. At 0.2 s between
    // samples the inner step is 0.004 s.
    const double h = i == 0 ? 0.0 : (grid.time[i] - grid.time[i - 1]) / steps;
    for (int s = 0; i > 0 && s < steps; ++s) {
      const double k1 = -k(t) * theta, k2 = -k(t + h / 2) * (theta + h / 2 * k1);
      const double k3 = -k(t + h / 2) * (theta + h / 2 * k2), k4 = -k(t + h) * (theta + h * k3);
      theta += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
      t += h;
    }
    rate[i] = area * k(t) * theta;
  }
  return rate;
}

}  // namespace

TEST(PeakModels, AnalyticDerivativesMatchDifferences) {
  const FitGrid grid = TimeGrid(0.0, 120.0, 241);
  for (const ShapeCase& c : kShapes) {
    const Eigen::VectorXd p = AsVector(c.p);
    const Eigen::MatrixXd jacobian = ComponentJacobian(c.shape, grid, p);
    for (int j = 0; j < ParameterCount(c.shape); ++j) {
      // The step follows each parameter's own scale, since one fixed step would be too coarse for
      // a small parameter and lost in rounding for a large one.
      const double h = 1e-5 * ParameterScale(c.shape, p, j);
      Eigen::VectorXd up = p, down = p;
      up[j] += h;
      down[j] -= h;
      const Eigen::VectorXd difference =
          (ComponentValues(c.shape, grid, up) - ComponentValues(c.shape, grid, down)) / (2 * h);
      const double size = difference.cwiseAbs().maxCoeff();
      // The tolerance is relative to the largest entry of the column, so points where the
      // derivative crosses zero don't demand impossible accuracy.
      EXPECT_LT((jacobian.col(j) - difference).cwiseAbs().maxCoeff(), 1e-6 * size)
          << ShapeName(c.shape) << " parameter " << ParameterNames(c.shape)[j];
    }
  }
}

TEST(PeakModels, FactsMatchTheSampledCurve) {
  // A fine grid for the looks, a wide one for the area: the Lorentzian's
  // tails beyond it hold under 0.1 % of its area.
  const FitGrid fine = TimeGrid(-50.0, 250.0, 30001);
  const FitGrid wide = TimeGrid(-20000.0, 20000.0, 200001);
  for (const ShapeCase& c : kShapes) {
    const Eigen::VectorXd p = AsVector(c.p);
    const PeakFacts facts = DescribeComponent(c.shape, fine, p);
    const PeakFacts sampled = Sampled(fine, ComponentValues(c.shape, fine, p));
    const double area = Sampled(wide, ComponentValues(c.shape, wide, p)).area;
    // The name is streamed as a C string, so ShapeName has to return text that ends in a zero and
    // outlives this statement.
    const char* name = ShapeName(c.shape).data();
    EXPECT_NEAR(facts.centre, sampled.centre, 0.011) << name;
    EXPECT_NEAR(facts.height, sampled.height, 1e-5 * sampled.height) << name;
    // The fine grid's step is 0.01, and the sampled width can be two steps too wide, hence 0.021.
    EXPECT_NEAR(facts.fwhm, sampled.fwhm, 0.021) << name;
    EXPECT_NEAR(facts.area, area, 1e-3 * area) << name;
  }
}

TEST(PeakModels, EmgOfAShortTailIsTheGaussian) {
  const FitGrid grid = TimeGrid(0.0, 100.0, 201);
  const double sigma = 5.0, area = 1000.0;
  const Eigen::VectorXd emg =
      ComponentValues(PeakShape::Emg, grid, Eigen::Vector4d(area, 50.0, sigma, 1e-4));
  for (Eigen::Index i = 0; i < grid.x.size(); ++i) {
    // To first order a short tail only shifts the Gaussian by tau. What remains is of order (tau /
    // sigma)^2 = 4e-10, well inside the tolerance. The textbook formula can't serve here: its
    // exponent would be near 25 / 2e-8 = 1.25e9.
    const double u = (grid.x[i] - 50.0 - 1e-4) / sigma;
    const double gauss = area / (sigma * std::sqrt(2 * std::numbers::pi)) * std::exp(-u * u / 2);
    EXPECT_NEAR(emg[i], gauss, 1e-9 * area);
  }
  // And the textbook formula where that one does not overflow.
  const Eigen::VectorXd tailing =
      ComponentValues(PeakShape::Emg, grid, Eigen::Vector4d(area, 40.0, 3.0, 12.0));
  // Here sigma^2 / (2 tau^2) is 0.03 and the exponent stays below 3.4, so the plain formula is
  // accurate on the whole grid.
  for (Eigen::Index i = 0; i < grid.x.size(); ++i) {
    EXPECT_NEAR(tailing[i], synthetic::Emg(grid.x[i], area, 40.0, 3.0, 12.0), 1e-12 * area);
  }
}

TEST(PeakModels, ScaledErfcHoldsEverywhere) {
  // Reference values from the continued fraction and exp(z^2) erfc(z).
  const struct {
    double z, value;
  } cases[] = {{0.0, 1.0},
               {1.0, 0.427583576155807},
               {-2.0, 108.94090438997797},
               {5.0, 0.11070463773306861},
               {10.0, 0.05614099274382259},
               {26.0, 0.021683584850562907},
               {30.0, 0.01879588886141675},
               {50.0, 0.011281536265323773},
               {1000.0, 0.0005641893014533876}};
  for (const auto& c : cases) EXPECT_NEAR(ScaledErfc(c.z), c.value, 1e-14 * c.value) << c.z;
  // exp(z^2) is still finite at 26 (exponent 676) but overflows by 27 (729). Neighbouring doubles
  // at 26 must agree, so a change of method there may not leave a jump.
  EXPECT_NEAR(ScaledErfc(std::nextafter(26.0, 0.0)), ScaledErfc(26.0), 1e-14);
}

TEST(PeakModels, DesorptionFollowsItsRateEquation) {
  // 110 kJ/mol and 1e11 /s at 10 K/min, sampled five times a second.
  const FitGrid grid = TimeGrid(0.0, 1800.0, 9001);
  // The third parameter is the decimal logarithm of nu: 11 here is the 1e11 given to Desorb.
  const Eigen::Vector3d p(60000.0, 110.0, 11.0);
  const Eigen::VectorXd model = ComponentValues(PeakShape::PolanyiWigner, grid, p);
  const Eigen::VectorXd reference = Desorb(grid, 60000.0, 110.0, 1e11);
  EXPECT_LT((model - reference).cwiseAbs().maxCoeff(), 1e-6 * reference.maxCoeff());

  // Its maximum meets Ea / (R Tm^2) = nu / beta exp(-Ea / (R Tm)).
  const double beta = 1.0 / 6.0, energy = 110000.0;
  const auto condition = [&](double kelvin) {
    return energy / (kGasConstant * kelvin * kelvin) -
           1e11 / beta * std::exp(-energy / (kGasConstant * kelvin));
  };
  double low = 300.0, high = 700.0;
  // The condition is positive below the maximum and falls as temperature rises, so a positive
  // midpoint becomes the new low end. A hundred halvings of 400 K go past double precision.
  for (int i = 0; i < 100; ++i) ((condition((low + high) / 2) > 0) ? low : high) = (low + high) / 2;
  const double tm = (low + high) / 2 - kKelvinOffset;
  const PeakFacts facts = DescribeComponent(PeakShape::PolanyiWigner, grid, p);
  // 0.01 K is 0.06 s on this ramp, less than the 0.2 s between samples, so the centre has to be
  // found between samples.
  EXPECT_NEAR(50.0 + facts.centre / 6.0, tm, 0.01);
  EXPECT_NEAR(facts.area, 60000.0, 1.0);  // the run ends long after the peak
}

TEST(PeakModels, StartsOfADesorptionPeakLieNearItsTruth) {
  const FitGrid grid = TimeGrid(0.0, 1800.0, 9001);
  const Eigen::Vector3d truth(60000.0, 110.0, 11.0);
  const Eigen::VectorXd curve = ComponentValues(PeakShape::PolanyiWigner, grid, truth);
  Eigen::Index top = 0;
  curve.maxCoeff(&top);
  const PeakFacts looks = DescribeComponent(PeakShape::PolanyiWigner, grid, truth);
  const std::vector<double> start = StartValues(PeakShape::PolanyiWigner, grid, looks, top);
  EXPECT_NEAR(start[0], 60000.0, 0.1 * 60000.0);
  EXPECT_NEAR(start[1], 110.0, 5.0);
  // Half a decade, about a factor of 3 in nu.
  EXPECT_NEAR(start[2], 11.0, 0.5);
}

TEST(PeakModels, NamesRoundTrip) {
  for (PeakShape shape : {PeakShape::Gauss, PeakShape::Lorentz, PeakShape::PseudoVoigt,
                          PeakShape::Emg, PeakShape::PolanyiWigner}) {
    const Outcome<PeakShape> back = ShapeFromName(ShapeName(shape));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, shape);
  }
  // A near miss must be refused with its reason and not matched to the pseudo-Voigt.
  EXPECT_EQ(ShapeFromName("voigt").reason(), reason::kUnknownShape);
}
