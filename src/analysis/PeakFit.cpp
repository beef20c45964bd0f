/*
 * Fits a sum of peak shapes to a corrected signal by bounded least squares and derives errors,
 * areas and area fractions. Prepare checks the input and builds the grid, the parameter layout and
 * the box of bounds; later steps rely on its checks for their divisions. FitPeaks then minimises
 * through a ModelCache and takes the quality measures, the covariance and the component
 * descriptions in that order, since the later ones use the earlier. GuessComponents can run ahead
 * of a fit to turn detected peaks into start values.
 */
#include "PeakFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <Eigen/Eigenvalues>

#include "BoundedLeastSquares.h"
#include "Reasons.h"

namespace analysis {

namespace {

// Below this span the recorded temperature is too flat to be an axis.
constexpr double kLeastTemperatureSpan = 0.5;  // degrees Celsius
// Relative step: FactsGradient multiplies it by each parameter's own scale.
constexpr double kDerivativeStep = 1e-6;
constexpr Eigen::Index kSlopeReach = 5;  // samples either side for local slopes

// Where each component's parameters sit in the fit's parameter vector.
struct Layout {
  std::vector<PeakShape> shapes;
  std::vector<Eigen::Index> offsets;
  Eigen::Index total = 0;

  Eigen::Index Count(std::size_t k) const { return ParameterCount(shapes[k]); }
};

// Packs the components one after another in the order given. Parameter counts of 3 and 4 would
// give offsets 0 and 3 and a total of 7; the bounds, the Jacobian's columns and the covariance all
// use these positions.
Layout MakeLayout(std::span<const ComponentSetup> components) {
  Layout layout;
  for (const ComponentSetup& c : components) {
    layout.shapes.push_back(c.shape);
    layout.offsets.push_back(layout.total);
    layout.total += ParameterCount(c.shape);
  }
  return layout;
}

struct Box {
  Eigen::VectorXd start, lower, upper;
};

// Gathers starts and bounds into single vectors laid out as the layout says. Equal bounds are
// allowed and fix a parameter; a start outside its bounds is moved to the nearer one instead of
// being refused.
Outcome<Box> MakeBox(std::span<const ComponentSetup> components, const Layout& layout,
                     const FitGrid& grid) {
  Box box{Eigen::VectorXd(layout.total), Eigen::VectorXd(layout.total),
          Eigen::VectorXd(layout.total)};
  for (std::size_t k = 0; k < components.size(); ++k) {
    const ComponentSetup& c = components[k];
    const auto count = static_cast<std::size_t>(layout.Count(k));
    std::vector<double> lower = c.lower, upper = c.upper;
    // Default bounds replace both sides or neither. A component that gives just one side keeps the
    // other empty and fails the size check below.
    if (lower.empty() && upper.empty()) DefaultBounds(c.shape, grid, lower, upper);
    if (c.start.size() != count || lower.size() != count || upper.size() != count) {
      return Refusal{reason::kComponentSizeMismatch};
    }
    for (std::size_t j = 0; j < count; ++j) {
      if (!std::isfinite(c.start[j])) return Refusal{reason::kStartNotFinite};
      // Must come before the clamp, whose result is undefined when the lower bound is above the
      // upper. Infinite bounds pass, which leaves a side open.
      if (std::isnan(lower[j]) || std::isnan(upper[j]) || lower[j] > upper[j]) {
        return Refusal{reason::kBoundsReversed};
      }
      const Eigen::Index at = layout.offsets[k] + static_cast<Eigen::Index>(j);
      box.lower[at] = lower[j];
      box.upper[at] = upper[j];
      box.start[at] = std::clamp(c.start[j], lower[j], upper[j]);
    }
  }
  return box;
}

Eigen::VectorXd ModelValues(const Layout& layout, const FitGrid& grid, const Eigen::VectorXd& p) {
  Eigen::VectorXd values = Eigen::VectorXd::Zero(grid.x.size());
  for (std::size_t k = 0; k < layout.shapes.size(); ++k) {
    values +=
        ComponentValues(layout.shapes[k], grid, p.segment(layout.offsets[k], layout.Count(k)));
  }
  return values;
}

// Each parameter belongs to one component, so the components fill separate blocks of columns and
// none needs adding up.
Eigen::MatrixXd ModelJacobian(const Layout& layout, const FitGrid& grid, const Eigen::VectorXd& p) {
  Eigen::MatrixXd jacobian(grid.x.size(), layout.total);
  for (std::size_t k = 0; k < layout.shapes.size(); ++k) {
    const Eigen::Index count = layout.Count(k);
    jacobian.middleCols(layout.offsets[k], count) =
        ComponentJacobian(layout.shapes[k], grid, p.segment(layout.offsets[k], count));
  }
  return jacobian;
}

// The model's values and Jacobian at the parameters last asked for. The
// bell shapes are linear in their height and their Jacobian costs little more
// than their values, so for them each evaluation of the values makes the
// Jacobian too (the values are the heights times its first columns, as the
// shapes compute them), and the minimiser's call for the Jacobian at the
// point it has just accepted, or the covariance's at the end, finds it made.
class ModelCache {
 public:
  // Layout and grid are held by reference and must outlive the cache. One shape outside the bell
  // list turns the shortcut off for the whole model.
  ModelCache(const Layout& layout, const FitGrid& grid) : layout_(layout), grid_(grid) {
    bells_ = std::all_of(layout.shapes.begin(), layout.shapes.end(), [](PeakShape shape) {
      return shape == PeakShape::Gauss || shape == PeakShape::Lorentz ||
             shape == PeakShape::PseudoVoigt;
    });
  }

  // The returned reference is overwritten by the next call, so a caller that needs the values
  // longer must copy them.
  const Eigen::VectorXd& Values(const Eigen::VectorXd& p) {
    if (!bells_) {
      values_ = ModelValues(layout_, grid_, p);
      return values_;
    }
    MakeJacobian(p);
    values_ = Eigen::VectorXd::Zero(grid_.x.size());
    // The parameter at each component's offset is its height, and the column there is the shape at
    // unit height.
    for (const Eigen::Index offset : layout_.offsets) values_ += p[offset] * jacobian_.col(offset);
    return values_;
  }

  const Eigen::MatrixXd& Jacobian(const Eigen::VectorXd& p) {
    MakeJacobian(p);
    return jacobian_;
  }

 private:
  void MakeJacobian(const Eigen::VectorXd& p) {
    // The size is compared first because at_ starts empty and Eigen compares only vectors of equal
    // size. The match is exact: a parameter that moved by the smallest amount makes a new
    // Jacobian.
    if (at_.size() == p.size() && at_ == p) return;
    jacobian_ = ModelJacobian(layout_, grid_, p);
    at_ = p;
  }

  const Layout& layout_;
  const FitGrid& grid_;
  bool bells_ = false;
  Eigen::VectorXd at_;  // where jacobian_ was made
  Eigen::MatrixXd jacobian_;
  Eigen::VectorXd values_;
};

bool UsesDesorption(const Layout& layout) {
  return std::find(layout.shapes.begin(), layout.shapes.end(), PeakShape::PolanyiWigner) !=
         layout.shapes.end();
}

// Counts parameters whose bounds leave room to move. It looks at the box alone, so a parameter
// that ends the fit on a bound still counts as free.
Eigen::Index FreeCount(const Box& box) {
  return (box.lower.array() < box.upper.array()).count();
}

// Returns the first fault found, or null when there is none. The order matters: lengths and finite
// values are settled before the extremes are taken. Refusing a flat signal also keeps the total
// sum of squares, the divisor of R squared, from being zero.
const char* FitInputFault(const Trace& trace, const Eigen::VectorXd& corrected,
                          std::span<const ComponentSetup> components) {
  if (const char* fault = TraceFault(trace)) return fault;
  if (corrected.size() != trace.size()) return reason::kSignalLengthDiffers;
  if (!corrected.allFinite()) return reason::kSignalNotFinite;
  if (components.empty()) return reason::kNoComponents;
  if (trace.size() < 2 || corrected.maxCoeff() == corrected.minCoeff()) return reason::kFlatSignal;
  return nullptr;
}

// --- Covariance.

struct Covariance {
  Eigen::MatrixXd matrix;  // empty when ill-conditioned
  std::vector<bool> held;  // per parameter: fixed or on a bound
};

// Inverts the normal matrix over the parameters that are off their bounds and scales it by the
// residual variance. Held parameters get rows and columns of zeros. An empty matrix tells the
// caller that the problem is ill-conditioned; with every parameter held the matrix is full size
// and zero, which counts as well-conditioned.
Covariance MakeCovariance(const Eigen::MatrixXd& jacobian, const Eigen::VectorXd& p, const Box& box,
                          double residualVariance, double conditionLimit) {
  Covariance result;
  std::vector<Eigen::Index> active;
  for (Eigen::Index j = 0; j < p.size(); ++j) {
    const bool held = p[j] <= box.lower[j] || p[j] >= box.upper[j];
    result.held.push_back(held);
    if (!held) active.push_back(j);
  }
  const auto k = static_cast<Eigen::Index>(active.size());
  const Eigen::MatrixXd full = NormalMatrix(jacobian);
  Eigen::MatrixXd normal(k, k);
  for (Eigen::Index a = 0; a < k; ++a) {
    for (Eigen::Index b = 0; b < k; ++b) normal(a, b) = full(active[a], active[b]);
  }
  // Scaled to unit diagonal, the condition number measures how nearly some
  // combination of parameters leaves the model unchanged, whatever their units.
  const Eigen::VectorXd d = normal.diagonal().cwiseSqrt();
  // A zero diagonal means that a parameter has no effect on the model, and scaling would divide by
  // zero. The negated test also catches NaN.
  if (k > 0 && !(d.minCoeff() > 0.0)) return result;
  const Eigen::MatrixXd scaled =
      d.cwiseInverse().asDiagonal() * normal * d.cwiseInverse().asDiagonal();
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(scaled);
  if (k > 0) {
    const Eigen::VectorXd& values = eigen.eigenvalues();
    // With a limit of 1000 and a largest eigenvalue of 2, the smallest must be above 0.002. This
    // also rules out zero and negative eigenvalues before they are inverted below.
    if (!(values.minCoeff() > values.maxCoeff() / conditionLimit)) return result;
  }
  const Eigen::MatrixXd inverse = eigen.eigenvectors() *
                                  eigen.eigenvalues().cwiseInverse().asDiagonal() *
                                  eigen.eigenvectors().transpose();
  result.matrix = Eigen::MatrixXd::Zero(p.size(), p.size());
  for (Eigen::Index a = 0; a < k; ++a) {
    for (Eigen::Index b = 0; b < k; ++b) {
      // Dividing by both scales undoes the unit diagonal, so the entry is back in the parameters'
      // own units.
      result.matrix(active[a], active[b]) = residualVariance * inverse(a, b) / (d[a] * d[b]);
    }
  }
  return result;
}

// Rounding can leave a variance slightly below zero, which is taken as zero; one that is not
// finite gives no error at all.
std::optional<double> ErrorFromVariance(double variance) {
  if (!std::isfinite(variance)) return std::nullopt;
  return std::sqrt(std::max(variance, 0.0));
}

// --- Per component.

Eigen::Vector4d FactsVector(const PeakFacts& f) {
  return {f.centre, f.height, f.fwhm, f.area};
}

// d facts / d parameters (4 x count) by central differences; columns of held
// parameters stay zero, their variance is zero anyway.
Eigen::MatrixXd FactsGradient(PeakShape shape, const FitGrid& grid, const Eigen::VectorXd& p,
                              const std::vector<bool>& held) {
  const auto count = static_cast<Eigen::Index>(p.size());
  Eigen::MatrixXd gradient = Eigen::MatrixXd::Zero(4, count);
  for (Eigen::Index j = 0; j < count; ++j) {
    if (held[j]) continue;
    // Steps in proportion to the parameter's scale, so that large and small parameters are
    // differenced with similar relative accuracy. The stepped values are not held to the bounds.
    const double step = kDerivativeStep * ParameterScale(shape, p, static_cast<int>(j));
    Eigen::VectorXd up = p, down = p;
    up[j] += step;
    down[j] -= step;
    gradient.col(j) = (FactsVector(DescribeComponent(shape, grid, up)) -
                       FactsVector(DescribeComponent(shape, grid, down))) /
                      (2.0 * step);
  }
  return gradient;
}

// Interpolates y at the place where x equals value, taking the crossing
// nearest to sample near (x need not be monotone), with the local slope dy/dx.
struct Located {
  double value = 0.0;
  std::optional<double> slope;
};

// Used to carry a centre from the fit's axis to the other one. The slope comes from a wider
// stretch than the crossing itself, so noise in a single recorded step does not set the error.
Located Locate(const Eigen::VectorXd& x, const Eigen::VectorXd& y, double value,
               Eigen::Index near) {
  const Eigen::Index n = x.size();
  Eigen::Index segment = -1;
  for (Eigen::Index d = 0; d < n && segment < 0; ++d) {
    // Tries the segments on both sides of near first and then moves outward. A product not above
    // zero means that the value lies between the segment's ends or on one of them.
    for (Eigen::Index j : {near - d, near + d - 1}) {
      if (j >= 0 && j + 1 < n && (x[j] - value) * (x[j + 1] - value) <= 0.0) {
        segment = j;
        break;
      }
    }
  }
  Located located;
  Eigen::Index centre = near;
  // The value lies outside the series, so the sample whose x is closest stands in, without
  // extrapolation.
  if (segment < 0) {
    (x.array() - value).abs().minCoeff(&centre);
    located.value = y[centre];
  } else {
    const double dx = x[segment + 1] - x[segment];
    // A segment of equal x has no direction, so its first sample is taken. Otherwise, x from 300
    // to 302 and a value of 301 give the fraction 0.5.
    const double fraction = dx == 0.0 ? 0.0 : (value - x[segment]) / dx;
    located.value = y[segment] + fraction * (y[segment + 1] - y[segment]);
    centre = segment;
  }
  // Reaches five samples beyond each end of the segment, fewer at the ends of the series. If x is
  // equal at both ends there is no slope, and so no error for the converted value.
  const Eigen::Index a = std::max<Eigen::Index>(0, centre - kSlopeReach);
  const Eigen::Index b = std::min<Eigen::Index>(n - 1, centre + 1 + kSlopeReach);
  if (x[b] != x[a]) located.slope = (y[b] - y[a]) / (x[b] - x[a]);
  return located;
}

// First-order error propagation: an error of 2 with a slope of -0.1 gives 0.2. If either is absent
// the value stands without an error.
Estimate Scaled(double value, std::optional<double> error, std::optional<double> factor) {
  Estimate e{value, std::nullopt};
  if (error && factor) e.error = std::abs(*factor) * *error;
  return e;
}

struct ComponentWork {
  ComponentResult result;
  Eigen::MatrixXd gradient;  // d facts / d this component's parameters
};

// Turns one component's fitted parameters into its curve, looks and errors. The covariance passed
// in is this component's own block, and an empty one leaves every error unset while the values are
// still filled in.
ComponentWork DescribeFitted(PeakShape shape, const FitGrid& grid, const Trace& trace, XAxis axis,
                             const Eigen::VectorXd& p, const Eigen::MatrixXd& covariance,
                             const std::vector<bool>& held) {
  ComponentWork work;
  ComponentResult& r = work.result;
  r.shape = shape;
  r.atBound = held;
  r.curve = ComponentValues(shape, grid, p);
  const PeakFacts facts = DescribeComponent(shape, grid, p);
  work.gradient = FactsGradient(shape, grid, p, held);
  Eigen::Matrix4d factsCovariance = Eigen::Matrix4d::Constant(-1.0);
  if (covariance.size() > 0) {
    // The looks depend on several parameters at once, so their variances come from the whole block
    // with its correlations, not from its diagonal alone.
    factsCovariance = work.gradient * covariance * work.gradient.transpose();
  }
  // A look that does not move with any free parameter is one read off the
  // samples (a sampled peak's maximum on a grid of repeated temperatures): it
  // has an error, but not one this covariance can tell, so none is given.
  const bool anyFree = std::find(held.begin(), held.end(), false) != held.end();
  const auto error = [&](int i) -> std::optional<double> {
    if (covariance.size() == 0) return std::nullopt;
    if (anyFree && work.gradient.row(i).isZero(0.0)) return std::nullopt;
    return ErrorFromVariance(factsCovariance(i, i));
  };
  for (Eigen::Index j = 0; j < p.size(); ++j) {
    Estimate e{p[j], std::nullopt};
    if (covariance.size() > 0 && !held[j]) e.error = ErrorFromVariance(covariance(j, j));
    r.parameters.push_back(e);
  }
  r.centre = {facts.centre, error(0)};
  r.height = {facts.height, error(1)};
  r.fwhm = {facts.fwhm, error(2)};
  r.area = {facts.area, error(3)};

  Eigen::Index near = 0;
  r.curve.maxCoeff(&near);
  // The centre is known on the fit's axis and looked up on the other. The lookup uses the recorded
  // temperature even when the model runs on a linear program, and starts at the curve's maximum so
  // that a temperature passed twice is read near the peak.
  if (axis == XAxis::Time) {
    r.centreTime = r.centre;
    const Located t = Locate(grid.x, trace.temperature, facts.centre, near);
    r.tm = Scaled(t.value, r.centre.error, t.slope);
  } else {
    r.tm = r.centre;
    const Located t = Locate(grid.x, trace.time, facts.centre, near);
    r.centreTime = Scaled(t.value, r.centre.error, t.slope);
  }
  return work;
}

// Area fractions with errors from the areas' full covariance (components
// that overlap share information, so their areas correlate).
bool AddAreaFractions(std::vector<ComponentWork>& work, const Layout& layout,
                      const Eigen::MatrixXd& covariance) {
  const auto m = static_cast<Eigen::Index>(work.size());
  Eigen::VectorXd areas(m);
  for (Eigen::Index k = 0; k < m; ++k) areas[k] = work[k].result.area.value;
  const double total = areas.sum();
  // Areas of opposite sign can cancel, and a share of a total that is not positive has no meaning.
  // The fractions are then left unset and the caller adds a note.
  if (!(total > 0.0)) return false;
  Eigen::MatrixXd areaCovariance(m, m);
  if (covariance.size() > 0) {
    for (Eigen::Index j = 0; j < m; ++j) {
      for (Eigen::Index k = 0; k < m; ++k) {
        // Needs the blocks between components as well as those on the diagonal, which is why the
        // full covariance is passed here and not the blocks that DescribeFitted gets.
        areaCovariance(j, k) = work[j].gradient.row(3) *
                               covariance.block(layout.offsets[j], layout.offsets[k],
                                                layout.Count(j), layout.Count(k)) *
                               work[k].gradient.row(3).transpose();
      }
    }
  }
  for (Eigen::Index k = 0; k < m; ++k) {
    Estimate& fraction = work[k].result.areaFraction;
    fraction.value = areas[k] / total;
    if (covariance.size() == 0) continue;
    // The derivative of area k over the total by each area. Areas 3 and 1 give -3/16 for both, and
    // the next line adds 1/4 for the area itself: 1/16 and -3/16.
    Eigen::RowVectorXd d = Eigen::RowVectorXd::Constant(m, -areas[k] / (total * total));
    d[k] += 1.0 / total;
    fraction.error = ErrorFromVariance(d * areaCovariance * d.transpose());
  }
  return true;
}

bool Finite(const Estimate& e) {
  return std::isfinite(e.value);
}

// Looks at values and curves but not at the errors, which may be absent.
bool AllFinite(const PeakFit& fit) {
  if (!fit.parameters.allFinite() || !fit.fitted.allFinite() || !fit.residuals.allFinite() ||
      !std::isfinite(fit.rSquared) || !std::isfinite(fit.reducedChiSquare) ||
      !std::isfinite(fit.residualVariance) || !fit.covariance.allFinite()) {
    return false;
  }
  for (const ComponentResult& c : fit.components) {
    for (const Estimate& e : c.parameters) {
      if (!Finite(e)) return false;
    }
    for (const Estimate* e :
         {&c.centre, &c.centreTime, &c.tm, &c.height, &c.fwhm, &c.area, &c.areaFraction}) {
      if (!Finite(*e)) return false;
    }
    if (!c.curve.allFinite()) return false;
  }
  return true;
}

// Adds a note once, however many parameters or components give rise to it.
void AddNote(PeakFit& fit, const char* note) {
  if (std::find(fit.notes.begin(), fit.notes.end(), note) == fit.notes.end()) {
    fit.notes.emplace_back(note);
  }
}

// Linear interpolation of x at a fractional sample position.
double XAt(const Eigen::VectorXd& x, double position) {
  const Eigen::Index last = x.size() - 1;
  const double clamped = std::clamp(position, 0.0, static_cast<double>(last));
  // Holding i to last - 1 keeps i + 1 inside the series: with last 9, position 9 gives i = 8 and a
  // weight of 1, so x[9]. The series needs at least two samples, which MakeFitGrid has checked for
  // its grid.
  const auto i = std::min<Eigen::Index>(static_cast<Eigen::Index>(clamped), last - 1);
  return x[i] + (clamped - static_cast<double>(i)) * (x[i + 1] - x[i]);
}

// Everything a fit needs besides the signal, checked.
struct Problem {
  FitGrid grid;
  Layout layout;
  Box box;
};

// The grid and the layout come before the box because default bounds are drawn from the grid and
// placed by the layout.
Outcome<Problem> Prepare(const Trace& trace, const Eigen::VectorXd& corrected,
                         std::span<const ComponentSetup> components, const FitOptions& options) {
  if (const char* fault = FitInputFault(trace, corrected, components)) return Refusal{fault};
  if (options.maxIterations < 1) return Refusal{reason::kIterationsInvalid};
  Outcome<FitGrid> grid = MakeFitGrid(trace, options);
  if (!grid) return Refusal{grid.reason()};
  Problem problem{std::move(grid).value(), MakeLayout(components), {}};
  Outcome<Box> box = MakeBox(components, problem.layout, problem.grid);
  if (!box) return Refusal{box.reason()};
  problem.box = std::move(box).value();
  // Leaves at least one degree of freedom, by which Quality divides: five samples with five free
  // parameters are refused.
  if (corrected.size() - FreeCount(problem.box) < 1) return Refusal{reason::kTooFewSamples};
  // Checked only when a desorption shape is present, as the bell shapes take any finite
  // temperature.
  if (UsesDesorption(problem.layout) && !(problem.grid.temperature.minCoeff() > -kKelvinOffset)) {
    return Refusal{reason::kBelowAbsoluteZero};
  }
  return problem;
}

// The fit's curves and its measures of quality.
PeakFit Quality(const Problem& problem, const Eigen::VectorXd& corrected,
                const LeastSquaresReport& report, const Eigen::VectorXd& fitted,
                const FitOptions& options) {
  PeakFit fit;
  fit.axis = options.axis;
  fit.grid = problem.grid;
  fit.parameters = report.parameters;
  fit.fitted = fitted;
  fit.residuals = corrected - fit.fitted;
  fit.iterations = report.iterations;
  fit.converged = report.converged;
  fit.degreesOfFreedom = static_cast<int>(corrected.size() - FreeCount(problem.box));
  const double ssr = fit.residuals.squaredNorm();
  const double sst = (corrected.array() - corrected.mean()).square().sum();
  // Can fall below zero when the model fits worse than the signal's mean.
  fit.rSquared = 1.0 - ssr / sst;
  fit.residualVariance = ssr / fit.degreesOfFreedom;
  fit.noiseSigma = options.noiseSigma > 0.0 ? options.noiseSigma : NoiseSigma(corrected);
  // Near 1 when the residuals are as large as the noise, and well above it when the model misses
  // structure in the signal.
  fit.reducedChiSquare = fit.residualVariance / (fit.noiseSigma * fit.noiseSigma);
  return fit;
}

// Describes every component; false when no area fractions could be given.
bool AddComponents(PeakFit& fit, const Problem& problem, const Trace& trace,
                   const std::vector<bool>& held) {
  const Layout& layout = problem.layout;
  std::vector<ComponentWork> work;
  for (std::size_t k = 0; k < layout.shapes.size(); ++k) {
    const Eigen::Index offset = layout.offsets[k], count = layout.Count(k);
    const std::vector<bool> componentHeld(held.begin() + offset, held.begin() + offset + count);
    // An ill-conditioned fit has no matrix to cut a block from; the empty one tells DescribeFitted
    // to give no errors.
    const Eigen::MatrixXd block =
        fit.wellConditioned ? Eigen::MatrixXd(fit.covariance.block(offset, offset, count, count))
                            : Eigen::MatrixXd();
    work.push_back(DescribeFitted(layout.shapes[k], problem.grid, trace, fit.axis,
                                  fit.parameters.segment(offset, count), block, componentHeld));
  }
  // Has to run before the results are moved out of work, since it reads their areas and writes
  // their fractions.
  const bool fractions = AddAreaFractions(work, layout, fit.covariance);
  for (ComponentWork& w : work) fit.components.push_back(std::move(w.result));
  return fractions;
}

void AddNotes(PeakFit& fit, const Box& box, const std::vector<bool>& held, bool fractions) {
  if (!fit.converged) AddNote(fit, reason::kNotConverged);
  if (!fit.wellConditioned) AddNote(fit, reason::kIllConditioned);
  for (std::size_t j = 0; j < held.size(); ++j) {
    // A parameter with equal bounds was fixed on purpose and gives no note; one that had room and
    // ended on a bound does.
    if (held[j] && box.lower[j] < box.upper[j]) AddNote(fit, reason::kParameterAtBound);
  }
  if (!fractions) AddNote(fit, reason::kComponentAreasCancel);
}

}  // namespace

// Builds two series: x, on which the peaks are placed, and the temperature given to the model,
// which is either recorded or computed from a linear program. Choosing the temperature axis puts
// the recorded temperature in x even with a linear program.
Outcome<FitGrid> MakeFitGrid(const Trace& trace, const FitOptions& options) {
  if (const char* fault = TraceFault(trace)) return Refusal{fault};
  if (trace.size() < 2) return Refusal{reason::kTooFewSamples};
  FitGrid grid;
  grid.time = trace.time;
  if (options.axis == XAxis::Temperature) {
    if (trace.temperature.maxCoeff() - trace.temperature.minCoeff() < kLeastTemperatureSpan) {
      return Refusal{reason::kTemperatureAxisFlat};
    }
    grid.x = trace.temperature;
  } else {
    grid.x = trace.time;
  }
  const TemperatureProgram& program = options.program;
  if (program.source == TemperatureProgram::Source::Linear) {
    if (!std::isfinite(program.ratePerMinute) || program.ratePerMinute <= 0.0) {
      return Refusal{reason::kHeatingRateInvalid};
    }
    const double start = program.startCelsius.value_or(trace.temperature[0]);
    if (!std::isfinite(start)) return Refusal{reason::kTemperatureNotFinite};
    // The rate is per minute and the time in seconds: at 10 degrees per minute, a sample 30 s
    // after the first is 5 degrees above the start.
    grid.temperature =
        start + (program.ratePerMinute / 60.0) * (trace.time.array() - trace.time[0]);
  } else {
    grid.temperature = trace.temperature;
  }
  return grid;
}

Outcome<std::vector<ComponentSetup>> GuessComponents(const Trace& trace,
                                                     const Eigen::VectorXd& corrected,
                                                     std::span<const DetectedPeak> peaks,
                                                     PeakShape shape, const FitOptions& options) {
  Outcome<FitGrid> grid = MakeFitGrid(trace, options);
  if (!grid) return Refusal{grid.reason()};
  if (corrected.size() != trace.size()) return Refusal{reason::kSignalLengthDiffers};
  std::vector<ComponentSetup> setups;
  for (const DetectedPeak& peak : peaks) {
    // Peaks whose index lies outside the signal are skipped, so the result can be shorter than the
    // list of peaks.
    if (peak.index < 0 || peak.index >= corrected.size()) continue;
    PeakFacts looks;
    looks.centre = grid->x[peak.index];
    looks.height = corrected[peak.index];
    // The half positions are in samples and are turned into a width on the fit's axis; the
    // absolute value covers a temperature that falls with time.
    looks.fwhm = std::abs(XAt(grid->x, peak.rightHalf) - XAt(grid->x, peak.leftHalf));
    ComponentSetup setup;
    setup.shape = shape;
    setup.start = StartValues(shape, *grid, looks, peak.index);
    setups.push_back(std::move(setup));
  }
  return setups;
}

Outcome<PeakFit> FitPeaks(const Trace& trace, const Eigen::VectorXd& corrected,
                          std::span<const ComponentSetup> components, const FitOptions& options) {
  Outcome<Problem> prepared = Prepare(trace, corrected, components, options);
  if (!prepared) return Refusal{prepared.reason()};
  const Problem& problem = *prepared;
  ModelCache model(problem.layout, problem.grid);
  LeastSquaresProblem squares;
  squares.residuals = [&](const Eigen::VectorXd& p, Eigen::VectorXd& r) {
    // Model minus signal, so that the model's Jacobian is also that of the residuals. The
    // residuals reported by Quality have the opposite sign.
    r = model.Values(p) - corrected;
    return r.allFinite();
  };
  squares.jacobian = [&](const Eigen::VectorXd& p, Eigen::MatrixXd& j) { j = model.Jacobian(p); };
  Eigen::VectorXd startResiduals;
  // Makes sure that the minimiser starts from a point where the model is finite; later points that
  // are not are reported to it by the return value.
  if (!squares.residuals(problem.box.start, startResiduals)) {
    return Refusal{reason::kModelNotFinite};
  }
  LeastSquaresOptions lmOptions;
  lmOptions.maxIterations = options.maxIterations;
  const LeastSquaresReport report =
      MinimiseBounded(squares, problem.box.start, problem.box.lower, problem.box.upper, lmOptions);

  PeakFit fit = Quality(problem, corrected, report, model.Values(report.parameters), options);
  const Covariance covariance =
      MakeCovariance(model.Jacobian(report.parameters), report.parameters, problem.box,
                     fit.residualVariance, options.conditionLimit);
  fit.covariance = covariance.matrix;
  fit.wellConditioned = covariance.matrix.size() > 0;
  const bool fractions = AddComponents(fit, problem, trace, covariance.held);
  AddNotes(fit, problem.box, covariance.held, fractions);
  // Comes last so that it sees everything filled in above; one value that is not finite refuses
  // the whole fit.
  if (!AllFinite(fit)) return Refusal{reason::kResultOutOfRange};
  return fit;
}

// The third parameter is a base-10 logarithm, so its error grows with the value: 13 with an error
// of 0.1 gives 1e13 with an error of about 2.3e12. Other shapes get an empty estimate.
Estimate PreExponentialFactor(const ComponentResult& component) {
  if (component.shape != PeakShape::PolanyiWigner || component.parameters.size() < 3) return {};
  const Estimate& log10Nu = component.parameters[2];
  Estimate nu{std::pow(10.0, log10Nu.value), std::nullopt};
  if (log10Nu.error) nu.error = nu.value * std::numbers::ln10 * *log10Nu.error;
  return nu;
}

}  // namespace analysis
