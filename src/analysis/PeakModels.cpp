#include "PeakModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "Reasons.h"

namespace analysis {

namespace {

constexpr double kLn2 = std::numbers::ln2;
constexpr double kGaussAreaFactor = 1.0644670194312262;  // sqrt(pi / ln 2) / 2
constexpr double kLorentzAreaFactor = std::numbers::pi / 2.0;
constexpr double kDerivativeStep = 1e-6;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr std::array<std::string_view, 3> kPeakNames{"height", "centre", "fwhm"};
constexpr std::array<std::string_view, 4> kPseudoVoigtNames{"height", "centre", "fwhm", "eta"};
constexpr std::array<std::string_view, 4> kEmgNames{"area", "mu", "sigma", "tau"};
constexpr std::array<std::string_view, 3> kDesorptionNames{"area", "Ea", "log10_nu"};

// --- Gauss, Lorentz and their mix: analytic values and derivatives.

struct BellTerms {
  double value;    // unit height
  double dCentre;  // d value / d centre, unit height
  double dWidth;   // d value / d fwhm, unit height
};

BellTerms GaussTerms(double x, double centre, double fwhm) {
  const double d = x - centre;
  const double value = std::exp(-4.0 * kLn2 * d * d / (fwhm * fwhm));
  const double slope = 8.0 * kLn2 * value / (fwhm * fwhm);
  return {value, slope * d, slope * d * d / fwhm};
}

BellTerms LorentzTerms(double x, double centre, double fwhm) {
  const double v = 2.0 * (x - centre) / fwhm;
  const double value = 1.0 / (1.0 + v * v);
  const double slope = 2.0 * v * value * value / fwhm;
  return {value, 2.0 * slope, slope * v};
}

// Beyond this exponent a Gaussian is under 2e-22 of its height, nothing
// against any sample it is added to: its tails are zero from there on.
constexpr double kGaussTailExponent = -50.0;

// A Gaussian takes the same terms as above, a vector of samples at a time
// and only between its tails (found from the grid's ends inward, so that an
// axis need not be monotone): it is what most fits are made of, and the
// exponential dominates them.
void GaussColumns(const FitGrid& grid, Parameters p, Eigen::VectorXd* values,
                  Eigen::MatrixXd* jacobian) {
  const double height = p[0], centre = p[1], fwhm = p[2];
  const Eigen::Index n = grid.x.size();
  const double reach = std::abs(fwhm) * std::sqrt(-kGaussTailExponent / (4.0 * kLn2));
  const auto inside = [&](Eigen::Index i) { return !(std::abs(grid.x[i] - centre) > reach); };
  Eigen::Index first = 0, last = n - 1;
  while (first < n && !inside(first)) ++first;
  while (last > first && !inside(last)) --last;
  const Eigen::Index length = first < n ? last - first + 1 : 0;
  const Eigen::ArrayXd d = grid.x.segment(first, length).array() - centre;
  const Eigen::ArrayXd unit = (-4.0 * kLn2 * d * d / (fwhm * fwhm)).exp();
  if (values) {
    values->setZero(n);
    values->segment(first, length) = height * unit.matrix();
  }
  if (!jacobian) return;
  jacobian->setZero();
  const Eigen::ArrayXd slope = 8.0 * kLn2 / (fwhm * fwhm) * unit;
  jacobian->col(0).segment(first, length) = unit.matrix();
  jacobian->col(1).segment(first, length) = (height * (slope * d)).matrix();
  jacobian->col(2).segment(first, length) = (height / fwhm * (slope * d.square())).matrix();
}

void BellColumns(PeakShape shape, const FitGrid& grid, Parameters p, Eigen::VectorXd* values,
                 Eigen::MatrixXd* jacobian) {
  if (shape == PeakShape::Gauss) return GaussColumns(grid, p, values, jacobian);
  const double height = p[0];
  const double eta = shape == PeakShape::Gauss ? 0.0 : shape == PeakShape::Lorentz ? 1.0 : p[3];
  for (Eigen::Index i = 0; i < grid.x.size(); ++i) {
    const BellTerms g = GaussTerms(grid.x[i], p[1], p[2]);
    const BellTerms l = LorentzTerms(grid.x[i], p[1], p[2]);
    const double unit = (1.0 - eta) * g.value + eta * l.value;
    if (values) (*values)[i] = height * unit;
    if (!jacobian) continue;
    (*jacobian)(i, 0) = unit;
    (*jacobian)(i, 1) = height * ((1.0 - eta) * g.dCentre + eta * l.dCentre);
    (*jacobian)(i, 2) = height * ((1.0 - eta) * g.dWidth + eta * l.dWidth);
    if (shape == PeakShape::PseudoVoigt) (*jacobian)(i, 3) = height * (l.value - g.value);
  }
}

// --- Exponentially modified Gaussian.

// Written with the scaled complementary error function where the plain form
// would overflow (short tails) and in the plain form far out on the tail,
// where it cannot.
double EmgValue(double x, double area, double mu, double sigma, double tau) {
  if (!(sigma > 0.0) || !(tau > 0.0)) return 0.0;
  const double u = (x - mu) / sigma;
  const double r = sigma / tau;
  const double z = (r - u) / std::numbers::sqrt2;
  const double scale = area / (2.0 * tau);
  if (z >= 0.0) return scale * std::exp(-0.5 * u * u) * ScaledErfc(z);
  return scale * std::exp(r * (0.5 * r - u)) * std::erfc(z);
}

Eigen::VectorXd EmgValues(const FitGrid& grid, Parameters p) {
  Eigen::VectorXd values(grid.x.size());
  for (Eigen::Index i = 0; i < grid.x.size(); ++i) {
    values[i] = EmgValue(grid.x[i], p[0], p[1], p[2], p[3]);
  }
  return values;
}

// Short tails (sigma / tau beyond this) make the analytic derivatives cancel
// to few digits; central differences hold up there.
constexpr double kEmgAnalyticLimit = 20.0;

Eigen::MatrixXd EmgJacobian(const FitGrid& grid, Parameters p) {
  const double area = p[0], mu = p[1], sigma = p[2], tau = p[3];
  Eigen::MatrixXd jacobian(grid.x.size(), 4);
  const double gScale = 1.0 / (tau * std::sqrt(std::numbers::pi));
  for (Eigen::Index i = 0; i < grid.x.size(); ++i) {
    const double d = grid.x[i] - mu;
    const double u = d / sigma;
    const double unit = EmgValue(grid.x[i], 1.0, mu, sigma, tau);
    const double f = area * unit;
    // The derivative of erfc, carried through the exponential prefactor.
    const double g = area * gScale * std::exp(-0.5 * u * u) / std::numbers::sqrt2;
    jacobian(i, 0) = unit;
    jacobian(i, 1) = f / tau - g / sigma;
    jacobian(i, 2) = f * sigma / (tau * tau) - g * (1.0 / tau + d / (sigma * sigma));
    jacobian(i, 3) = f * (-1.0 / tau - sigma * sigma / (tau * tau * tau) + d / (tau * tau)) +
                     g * sigma / (tau * tau);
  }
  return jacobian;
}

// Solves f(x) = level by bisection between a point below and one above.
template <class F>
double Bisect(F f, double below, double above, double level) {
  for (int round = 0; round < 200; ++round) {
    const double middle = 0.5 * (below + above);
    if (middle == below || middle == above) break;
    (f(middle) < level ? below : above) = middle;
  }
  return 0.5 * (below + above);
}

// The mode of an EMG is where it meets its own Gaussian: there
// exp(z^2) erfc(z) = sqrt(2 / pi) tau / sigma, and the left side falls with z.
double EmgMode(double mu, double sigma, double tau) {
  const double r = sigma / tau;
  const double target = std::sqrt(2.0 / std::numbers::pi) / r;
  double low = -1.0;
  while (ScaledErfc(low) <= target && low > -26.0) low *= 2.0;
  double high = 1.0;
  while (ScaledErfc(high) >= target && high < 1e300) high *= 2.0;
  const auto falling = [](double z) { return -ScaledErfc(z); };
  const double z = Bisect(falling, low, high, -target);
  return mu + sigma * (r - std::numbers::sqrt2 * z);
}

PeakFacts EmgFacts(Parameters p) {
  const double area = p[0], mu = p[1], sigma = p[2], tau = p[3];
  PeakFacts facts;
  facts.area = area;
  if (!(sigma > 0.0) || !(tau > 0.0)) return facts;
  facts.centre = EmgMode(mu, sigma, tau);
  const auto f = [&](double x) { return EmgValue(x, area, mu, sigma, tau); };
  facts.height = f(facts.centre);
  const double half = facts.height / 2.0;
  if (!(half > 0.0)) return facts;
  // Widen until the curve is below half on each side; a width lost to
  // rounding against a far centre stops the search.
  double left = facts.centre - 2.0 * sigma;
  for (int round = 0; round < 64 && f(left) >= half; ++round) left -= 2.0 * (facts.centre - left);
  double right = facts.centre + 2.0 * (sigma + tau);
  for (int round = 0; round < 64 && f(right) >= half; ++round) {
    right += 2.0 * (right - facts.centre);
  }
  const auto rising = [&](double x) { return f(x); };
  const auto falling = [&](double x) { return -f(x); };
  facts.fwhm =
      Bisect(falling, facts.centre, right, -half) - Bisect(rising, left, facts.centre, half);
  return facts;
}

// --- First-order desorption on the grid's time and temperature.

// Mean of k over a step where ln k changes linearly in time: exact for the
// Arrhenius factor under a linear ramp between two samples.
double LogarithmicMean(double a, double b, double lnA, double lnB) {
  const double d = lnB - lnA;
  if (std::abs(d) < 1e-8) return 0.5 * (a + b);
  return (b - a) / d;
}

Eigen::VectorXd DesorptionValues(const FitGrid& grid, Parameters p) {
  const Eigen::Index n = grid.time.size();
  const double lnNu = p[2] * std::numbers::ln10;
  const double energy = p[1] * 1000.0;
  Eigen::VectorXd values(n);
  double desorbed = 0.0;  // integral of the rate constant: theta = exp(-desorbed)
  double lastK = 0.0, lastLnK = 0.0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double lnK = lnNu - energy / (kGasConstant * (grid.temperature[i] + kKelvinOffset));
    const double k = std::exp(lnK);
    if (i > 0) {
      desorbed += LogarithmicMean(lastK, k, lastLnK, lnK) * (grid.time[i] - grid.time[i - 1]);
    }
    values[i] = p[0] * k * std::exp(-desorbed);
    lastK = k;
    lastLnK = lnK;
  }
  return values;
}

// Parabola through the maximum sample and its neighbours; the sample itself
// when the vertex would leave them or two of them share their x.
void RefineMaximum(const FitGrid& grid, const Eigen::VectorXd& v, Eigen::Index i,
                   PeakFacts& facts) {
  facts.centre = grid.x[i];
  facts.height = v[i];
  if (i == 0 || i + 1 >= v.size()) return;
  const double x0 = grid.x[i - 1], x1 = grid.x[i], x2 = grid.x[i + 1];
  const double y0 = v[i - 1], y1 = v[i], y2 = v[i + 1];
  // A temperature recorded to a tenth repeats on a slow ramp: no parabola
  // through two samples at one place.
  if (x0 == x1 || x1 == x2 || x0 == x2) return;
  const double a = (x1 - x0) * (y1 - y2), b = (x1 - x2) * (y1 - y0);
  const double denominator = a - b;
  if (denominator == 0.0) return;
  const double vertex = x1 - 0.5 * ((x1 - x0) * a - (x1 - x2) * b) / denominator;
  if (vertex < std::min(x0, x2) || vertex > std::max(x0, x2)) return;
  const double l0 = (vertex - x1) * (vertex - x2) / ((x0 - x1) * (x0 - x2));
  const double l1 = (vertex - x0) * (vertex - x2) / ((x1 - x0) * (x1 - x2));
  const double l2 = (vertex - x0) * (vertex - x1) / ((x2 - x0) * (x2 - x1));
  facts.centre = vertex;
  facts.height = y0 * l0 + y1 * l1 + y2 * l2;
}

// x where the sampled curve falls to level, walking from i by step; the last
// sample when it never does.
double HalfCrossing(const FitGrid& grid, const Eigen::VectorXd& v, Eigen::Index i, int step,
                    double level) {
  Eigen::Index k = i;
  while (k + step >= 0 && k + step < v.size() && v[k] > level) k += step;
  if (v[k] > level || k == i) return grid.x[k];
  const Eigen::Index inner = k - step;
  const double fraction = (v[inner] - level) / (v[inner] - v[k]);
  return grid.x[inner] + fraction * (grid.x[k] - grid.x[inner]);
}

PeakFacts SampledFacts(const FitGrid& grid, const Eigen::VectorXd& v) {
  PeakFacts facts;
  if (v.size() == 0) return facts;
  Eigen::Index i = 0;
  v.maxCoeff(&i);
  RefineMaximum(grid, v, i, facts);
  if (!(facts.height > 0.0)) return facts;
  const double half = facts.height / 2.0;
  facts.fwhm = std::abs(HalfCrossing(grid, v, i, 1, half) - HalfCrossing(grid, v, i, -1, half));
  for (Eigen::Index k = 1; k < v.size(); ++k) {
    facts.area += 0.5 * (v[k] + v[k - 1]) * (grid.x[k] - grid.x[k - 1]);
  }
  return facts;
}

// --- Shared helpers.

Eigen::MatrixXd NumericJacobian(PeakShape shape, const FitGrid& grid, Parameters p, int first) {
  const int count = ParameterCount(shape);
  Eigen::MatrixXd jacobian(grid.x.size(), count);
  for (int j = first; j < count; ++j) {
    const double step = kDerivativeStep * ParameterScale(shape, p, j);
    Eigen::VectorXd up = p, down = p;
    up[j] += step;
    down[j] -= step;
    jacobian.col(j) =
        (ComponentValues(shape, grid, up) - ComponentValues(shape, grid, down)) / (2.0 * step);
  }
  return jacobian;
}

double Span(const Eigen::VectorXd& x) {
  return x.maxCoeff() - x.minCoeff();
}

// Local slope d(y)/d(x) over a few samples either side of i.
double LocalSlope(const Eigen::VectorXd& y, const Eigen::VectorXd& x, Eigen::Index i) {
  constexpr Eigen::Index kReach = 5;
  const Eigen::Index a = std::max<Eigen::Index>(0, i - kReach);
  const Eigen::Index b = std::min<Eigen::Index>(x.size() - 1, i + kReach);
  const double dx = x[b] - x[a];
  return dx == 0.0 ? 0.0 : (y[b] - y[a]) / dx;
}

// Starting Ea and nu of a first-order peak from its maximum and width
// (Chan, Aris and Weinberg), given the heating rate there.
std::vector<double> DesorptionStart(const FitGrid& grid, const PeakFacts& looks,
                                    Eigen::Index index) {
  const double kelvin = grid.temperature[index] + kKelvinOffset;
  double rate = LocalSlope(grid.temperature, grid.time, index);  // K / s
  if (!(rate > 0.0)) rate = 10.0 / 60.0;
  const double widthPerX = std::abs(LocalSlope(grid.temperature, grid.x, index));
  double widthKelvin = looks.fwhm * widthPerX;
  if (!(widthKelvin > 0.0)) widthKelvin = 0.1 * kelvin;
  const double ratio = kelvin / widthKelvin;
  const double energy = kGasConstant * kelvin * (std::sqrt(1.0 + 5.832 * ratio * ratio) - 1.0);
  const double log10Nu = std::log10(rate * energy / (kGasConstant * kelvin * kelvin)) +
                         energy / (kGasConstant * kelvin * std::numbers::ln10);
  const double area = looks.height * widthKelvin / rate;
  return {std::max(area, 0.0), std::clamp(energy / 1000.0, 1.0, 1000.0),
          std::clamp(log10Nu, 0.0, 30.0)};
}

}  // namespace

std::string_view ShapeName(PeakShape shape) {
  switch (shape) {
    case PeakShape::Gauss:
      return "gauss";
    case PeakShape::Lorentz:
      return "lorentz";
    case PeakShape::PseudoVoigt:
      return "pvoigt";
    case PeakShape::Emg:
      return "emg";
    case PeakShape::PolanyiWigner:
      return "pw";
  }
  return "gauss";
}

Outcome<PeakShape> ShapeFromName(std::string_view name) {
  for (PeakShape shape : {PeakShape::Gauss, PeakShape::Lorentz, PeakShape::PseudoVoigt,
                          PeakShape::Emg, PeakShape::PolanyiWigner}) {
    if (ShapeName(shape) == name) return shape;
  }
  return Refusal{reason::kUnknownShape};
}

int ParameterCount(PeakShape shape) {
  return static_cast<int>(ParameterNames(shape).size());
}

std::span<const std::string_view> ParameterNames(PeakShape shape) {
  switch (shape) {
    case PeakShape::Gauss:
    case PeakShape::Lorentz:
      return kPeakNames;
    case PeakShape::PseudoVoigt:
      return kPseudoVoigtNames;
    case PeakShape::Emg:
      return kEmgNames;
    case PeakShape::PolanyiWigner:
      return kDesorptionNames;
  }
  return kPeakNames;
}

Eigen::VectorXd ComponentValues(PeakShape shape, const FitGrid& grid, Parameters p) {
  switch (shape) {
    case PeakShape::Emg:
      return EmgValues(grid, p);
    case PeakShape::PolanyiWigner:
      return DesorptionValues(grid, p);
    default: {
      Eigen::VectorXd values(grid.x.size());
      BellColumns(shape, grid, p, &values, nullptr);
      return values;
    }
  }
}

Eigen::MatrixXd ComponentJacobian(PeakShape shape, const FitGrid& grid, Parameters p) {
  switch (shape) {
    case PeakShape::Emg:
      if (p[2] > kEmgAnalyticLimit * p[3]) return NumericJacobian(shape, grid, p, 0);
      return EmgJacobian(grid, p);
    case PeakShape::PolanyiWigner: {
      // Linear in the area: its column is the curve of unit area.
      Eigen::MatrixXd jacobian = NumericJacobian(shape, grid, p, 1);
      Eigen::VectorXd unit = p;
      unit[0] = 1.0;
      jacobian.col(0) = DesorptionValues(grid, unit);
      return jacobian;
    }
    default: {
      Eigen::MatrixXd jacobian(grid.x.size(), ParameterCount(shape));
      BellColumns(shape, grid, p, nullptr, &jacobian);
      return jacobian;
    }
  }
}

PeakFacts DescribeComponent(PeakShape shape, const FitGrid& grid, Parameters p) {
  switch (shape) {
    case PeakShape::Gauss:
      return {p[1], p[0], p[2], kGaussAreaFactor * p[0] * p[2]};
    case PeakShape::Lorentz:
      return {p[1], p[0], p[2], kLorentzAreaFactor * p[0] * p[2]};
    case PeakShape::PseudoVoigt: {
      const double factor = (1.0 - p[3]) * kGaussAreaFactor + p[3] * kLorentzAreaFactor;
      return {p[1], p[0], p[2], factor * p[0] * p[2]};
    }
    case PeakShape::Emg:
      return EmgFacts(p);
    case PeakShape::PolanyiWigner:
      return SampledFacts(grid, DesorptionValues(grid, p));
  }
  return {};
}

double ParameterScale(PeakShape shape, Parameters p, int j) {
  const auto magnitude = [](double v) { return v != 0.0 ? std::abs(v) : 1.0; };
  switch (shape) {
    case PeakShape::Emg:
      return j == 0 ? magnitude(p[0]) : j == 1 ? p[2] + p[3] : magnitude(p[j]);
    case PeakShape::PolanyiWigner:
      return j == 2 ? 1.0 : magnitude(p[j]);
    default:
      return j == 0 ? magnitude(p[0]) : j == 3 ? 1.0 : magnitude(p[2]);
  }
}

void DefaultBounds(PeakShape shape, const FitGrid& grid, std::vector<double>& lower,
                   std::vector<double>& upper) {
  const double low = grid.x.minCoeff(), high = grid.x.maxCoeff();
  const double span = Span(grid.x);
  const double step = span / static_cast<double>(std::max<Eigen::Index>(grid.x.size() - 1, 1));
  switch (shape) {
    case PeakShape::Gauss:
    case PeakShape::Lorentz:
      lower = {0.0, low, step};
      upper = {kInfinity, high, 2.0 * span};
      break;
    case PeakShape::PseudoVoigt:
      lower = {0.0, low, step, 0.0};
      upper = {kInfinity, high, 2.0 * span, 1.0};
      break;
    case PeakShape::Emg:
      lower = {0.0, low - span, step / 2.0, step / 100.0};
      upper = {kInfinity, high, span, 2.0 * span};
      break;
    case PeakShape::PolanyiWigner:
      lower = {0.0, 1.0, 0.0};
      upper = {kInfinity, 1000.0, 30.0};
      break;
  }
}

std::vector<double> StartValues(PeakShape shape, const FitGrid& grid, const PeakFacts& looks,
                                Eigen::Index index) {
  const double h = looks.height, c = looks.centre, w = looks.fwhm;
  switch (shape) {
    case PeakShape::Gauss:
    case PeakShape::Lorentz:
      return {h, c, w};
    case PeakShape::PseudoVoigt:
      return {h, c, w, 0.5};
    case PeakShape::Emg:
      return {kGaussAreaFactor * h * w, c - 0.2 * w, 0.34 * w, 0.25 * w};
    case PeakShape::PolanyiWigner:
      return DesorptionStart(grid, looks, index);
  }
  return {h, c, w};
}

double ScaledErfc(double z) {
  if (z < 0.0) return 2.0 * std::exp(z * z) - ScaledErfc(-z);
  if (z < 26.0) return std::exp(z * z) * std::erfc(z);
  // Asymptotic series; its next term is below 2e-15 of the sum here.
  const double w = 1.0 / (z * z);
  const double series =
      1.0 - 0.5 * w * (1.0 - 1.5 * w * (1.0 - 2.5 * w * (1.0 - 3.5 * w * (1.0 - 4.5 * w))));
  return series / (z * std::sqrt(std::numbers::pi));
}

}  // namespace analysis
