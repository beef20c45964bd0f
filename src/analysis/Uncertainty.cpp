#include "Uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include <Eigen/Cholesky>

#include "PeakModels.h"
#include "PhysicalConstants.h"
#include "Reasons.h"

namespace analysis {

namespace {

// Central differences are most accurate with a step of about the cube root of
// the machine epsilon times the input's size: truncation and rounding errors
// then both stay near 1e-11 of the result.
const double kRelativeStep = std::cbrt(std::numeric_limits<double>::epsilon());
// The step by which a peak's parameters are nudged for its area's gradient,
// in ParameterScale units, as the fit itself differentiates its looks.
constexpr double kParameterStep = 1e-6;
// The least relative change of f that leaves a derivative 8 good digits.
constexpr double kResolved = 1e-8;

constexpr double kMolarVolumeMl = kMolarVolumeLitres * kMlPerLitre;  // ml/mol
constexpr double kSquareMetresPerNm2 = 1e-18;
constexpr double kParticleSizeFactor = 50000.0;  // d in angstrom from S in m2/g, rho in g/ml

double Square(double v) {
  return v * v;
}

bool Sound(const Quantity& q) {
  return std::isfinite(q.value) && std::isfinite(q.u) && q.u >= 0.0;
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool AllFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool Sound(const InputUncertainties& u) {
  for (double v : {u.loopVolumeRelative, u.balanceResolutionG, u.metalFractionRelative,
                   u.calibrationAreaRelative}) {
    if (!std::isfinite(v) || v < 0.0) return false;
  }
  return true;
}

void AddNote(std::vector<std::string>& notes, const std::string& note) {
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

// dy/dx_i by central differences. The step starts relative to x_i (to its u
// where x_i is 0); where f's change would be lost in the rounding of a much
// larger f (a sum of unlike terms), it grows up to u, over which the first
// order holds anyway. Absent when f is not finite there.
std::optional<double> Slope(const std::function<double(std::span<const double>)>& f,
                            std::vector<double>& x, std::size_t i, double u) {
  const double centre = x[i];
  const double size = centre != 0.0 ? std::abs(centre) : u > 0.0 ? u : 1.0;
  double step = kRelativeStep * size;
  const double largest = std::max(step, u);
  for (;;) {
    // The steps as the inputs hold them, so that their difference is exact.
    const double up = centre + step;
    const double down = centre - step;
    x[i] = up;
    const double above = f(x);
    x[i] = down;
    const double below = f(x);
    x[i] = centre;
    if (!std::isfinite(above) || !std::isfinite(below)) return std::nullopt;
    const double change = std::abs(above - below);
    if (change >= kResolved * std::max(std::abs(above), std::abs(below)) || step >= largest) {
      return (above - below) / (up - down);
    }
    step = std::min(step * 100.0, largest);
  }
}

// The repeatability of one pulse's area: the sample standard deviation of the
// saturated pulses, or the calibration's relative uncertainty when there is
// no scatter to take it from.
double PulseRepeatability(const std::vector<double>& saturated, double standardArea,
                          double relative) {
  if (saturated.size() < 2) return relative * standardArea;
  double mean = 0.0;
  for (double a : saturated) mean += a;
  mean /= static_cast<double>(saturated.size());
  double squares = 0.0;
  for (double a : saturated) squares += Square(a - mean);
  return std::sqrt(squares / static_cast<double>(saturated.size() - 1));
}

// Sets e to the propagated value and u, or leaves it absent with the reason as a note.
void Fill(Estimate& e, const Outcome<Propagated>& p, std::vector<std::string>& notes) {
  if (!p) {
    AddNote(notes, p.reason());
    return;
  }
  e = {p->value, p->u};
}

// The pulse results' inputs, in their order in the propagation.
enum PulseInput { kStandardArea, kResidualArea, kLoopVolume, kMass, kFraction, kPulseInputs };

const char* PulseFault(const PulseMeasurement& in, const InputUncertainties& u) {
  if (!AllFinite({in.standardArea, in.residualArea, in.loopVolumeMl, in.massG, in.metalFraction,
                  in.stoichiometry, in.atomicMass, in.crossSectionNm2, in.densityGPerMl}) ||
      !AllFinite(in.saturatedAreas) || !Sound(u)) {
    return reason::kUncertaintyInputNotFinite;
  }
  if (!(in.standardArea > 0.0) || !(in.loopVolumeMl > 0.0) || in.standardPulses < 1) {
    return reason::kCalibrationInvalid;
  }
  if (in.pulseCount < 1 || !(in.residualArea > 0.0)) return reason::kPulsesInvalid;
  if (!(in.massG > 0.0)) return reason::kMassInvalid;
  return nullptr;
}

std::vector<Quantity> PulseInputs(const PulseMeasurement& in, const InputUncertainties& u) {
  const double s =
      PulseRepeatability(in.saturatedAreas, in.standardArea, u.calibrationAreaRelative);
  std::vector<Quantity> x(kPulseInputs);
  x[kStandardArea] = {in.standardArea, s / std::sqrt(static_cast<double>(in.standardPulses))};
  x[kResidualArea] = {in.residualArea, s * std::sqrt(static_cast<double>(in.pulseCount))};
  x[kLoopVolume] = {in.loopVolumeMl, u.loopVolumeRelative * in.loopVolumeMl};
  x[kMass] = {in.massG, u.balanceResolutionG / std::sqrt(12.0)};
  x[kFraction] = {in.metalFraction, u.metalFractionRelative * std::abs(in.metalFraction)};
  return x;
}

// D, S and d, each where its constants allow it.
void AddMetalResults(const PulseMeasurement& in, std::span<const Quantity> inputs,
                     const std::function<double(std::span<const double>)>& va, PulseEstimate& out) {
  if (!(in.metalFraction > 0.0)) {
    AddNote(out.notes, reason::kNoMetalResults);
    return;
  }
  // V_a per gram of metal, in mol of the gas.
  const auto perMetal = [&](std::span<const double> x) {
    return va(x) / (x[kMass] * x[kFraction] * kMolarVolumeMl);
  };
  if (in.stoichiometry > 0.0 && in.atomicMass > 0.0) {
    const double factor = in.stoichiometry * in.atomicMass;
    Fill(out.dispersion, Propagate([&](auto x) { return perMetal(x) * factor; }, inputs),
         out.notes);
  } else {
    AddNote(out.notes, reason::kNoDispersion);
  }
  bool surface = false;
  if (in.stoichiometry > 0.0 && in.crossSectionNm2 > 0.0) {
    const double factor = in.stoichiometry * kAvogadro * in.crossSectionNm2 * kSquareMetresPerNm2;
    const Outcome<Propagated> s = Propagate([&](auto x) { return perMetal(x) * factor; }, inputs);
    Fill(out.surfaceAreaM2PerG, s, out.notes);
    surface = s.ok() && s->value > 0.0;
  } else {
    AddNote(out.notes, reason::kNoSurfaceArea);
  }
  if (surface && in.densityGPerMl > 0.0) {
    const double factor =
        in.stoichiometry * kAvogadro * in.crossSectionNm2 * kSquareMetresPerNm2 * in.densityGPerMl;
    Fill(out.particleSizeA,
         Propagate([&](auto x) { return kParticleSizeFactor / (perMetal(x) * factor); }, inputs),
         out.notes);
  } else {
    AddNote(out.notes, reason::kNoParticleSize);
  }
}

// --- Areas on a baseline.

// H'g: how each sample reaches the area through the baseline b = H y. The
// line runs through the means of the two ends, at their mean positions.
Eigen::VectorXd LinearReach(const Eigen::VectorXd& g, Eigen::Index k) {
  const Eigen::Index n = g.size();
  const double leftX = (k - 1) / 2.0;
  const double rightX = static_cast<double>(n - 1) - leftX;
  double toLeft = 0.0, toRight = 0.0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double t = (static_cast<double>(i) - leftX) / (rightX - leftX);
    toLeft += g[i] * (1.0 - t);
    toRight += g[i] * t;
  }
  Eigen::VectorXd reach = Eigen::VectorXd::Zero(n);
  reach.head(k).setConstant(toLeft / static_cast<double>(k));
  reach.tail(k).setConstant(toRight / static_cast<double>(k));
  return reach;
}

// The polynomial's least squares on the regions, b = V (V_R'V_R)^-1 V_R' y_R,
// on the same scaled time as the baseline itself.
std::optional<Eigen::VectorXd> PolynomialReach(const Eigen::VectorXd& g, const Trace& trace,
                                               const BaselineMethod& method) {
  const Eigen::Index n = trace.size();
  std::vector<bool> inRegion(n, false);
  for (const SampleRange& region : method.regions) {
    for (long i = static_cast<long>(region.first) - trace.firstSample;
         i <= static_cast<long>(region.last) - trace.firstSample; ++i) {
      inRegion[i] = true;
    }
  }
  const double middle = (trace.time[0] + trace.time[n - 1]) / 2.0;
  const double half = std::max((trace.time[n - 1] - trace.time[0]) / 2.0, 1e-300);
  const int p = method.degree + 1;
  Eigen::MatrixXd powers(n, p);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double u = (trace.time[i] - middle) / half;
    powers(i, 0) = 1.0;
    for (int j = 1; j < p; ++j) powers(i, j) = powers(i, j - 1) * u;
  }
  Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(p, p);
  for (Eigen::Index i = 0; i < n; ++i) {
    if (inRegion[i]) normal += powers.row(i).transpose() * powers.row(i);
  }
  const Eigen::VectorXd z = normal.ldlt().solve(powers.transpose() * g);
  Eigen::VectorXd reach = Eigen::VectorXd::Zero(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    if (inRegion[i]) reach[i] = powers.row(i).dot(z);
  }
  if (!reach.allFinite()) return std::nullopt;
  return reach;
}

// The reach of the baseline's samples for the baselines that are linear in
// the signal, zero for none; absent (with a note) for als and arpls, whose
// weights follow the signal.
Outcome<std::optional<Eigen::VectorXd>> BaselineReach(const Eigen::VectorXd& g, const Trace& trace,
                                                      const BaselineMethod& method,
                                                      std::vector<std::string>& notes) {
  // The baseline's own checks refuse what it would refuse.
  const Outcome<BaselineResult> baseline = ComputeBaseline(trace, method);
  if (!baseline) return Refusal{baseline.reason()};
  switch (method.kind) {
    case BaselineKind::None:
      return std::optional<Eigen::VectorXd>(Eigen::VectorXd::Zero(g.size()));
    case BaselineKind::Linear:
      return std::optional<Eigen::VectorXd>(LinearReach(g, method.endSamples));
    case BaselineKind::Polynomial: {
      std::optional<Eigen::VectorXd> reach = PolynomialReach(g, trace, method);
      if (!reach) return Refusal{reason::kBaselineSolveFailed};
      return reach;
    }
    case BaselineKind::Als:
    case BaselineKind::ArPls:
      break;
  }
  AddNote(notes, reason::kBaselineNotPropagated);
  return std::optional<Eigen::VectorXd>();
}

// The parameters' offsets of each component in the fit's parameter vector;
// empty when the fit does not hold them.
std::vector<Eigen::Index> ParameterOffsets(const PeakFit& fit) {
  std::vector<Eigen::Index> offsets;
  Eigen::Index offset = 0;
  for (const ComponentResult& c : fit.components) {
    const int count = ParameterCount(c.shape);
    if (static_cast<int>(c.atBound.size()) != count) return {};
    offsets.push_back(offset);
    offset += count;
  }
  if (offset != fit.parameters.size()) return {};
  return offsets;
}

// d area / d parameter of one component, by central differences.
Eigen::VectorXd AreaGradient(PeakShape shape, const FitGrid& grid, const Eigen::VectorXd& p) {
  Eigen::VectorXd gradient(p.size());
  for (Eigen::Index j = 0; j < p.size(); ++j) {
    const double step = kParameterStep * ParameterScale(shape, p, static_cast<int>(j));
    Eigen::VectorXd up = p, down = p;
    up[j] += step;
    down[j] -= step;
    gradient[j] =
        (DescribeComponent(shape, grid, up).area - DescribeComponent(shape, grid, down).area) /
        (2.0 * step);
  }
  return gradient;
}

// g of the chosen components' summed area: J (J'J)^-1 d area / d p over the
// parameters the fit left free (those on a bound do not move).
Outcome<Eigen::VectorXd> FittedSensitivity(const PeakFit& fit, const std::set<int>& chosen,
                                           const std::vector<Eigen::Index>& offsets) {
  std::vector<Eigen::Index> free;
  for (std::size_t k = 0; k < fit.components.size(); ++k) {
    const ComponentResult& c = fit.components[k];
    for (std::size_t j = 0; j < c.atBound.size(); ++j) {
      if (!c.atBound[j]) free.push_back(offsets[k] + static_cast<Eigen::Index>(j));
    }
  }
  const Eigen::Index n = fit.grid.x.size();
  const auto m = static_cast<Eigen::Index>(free.size());
  Eigen::MatrixXd jacobian(n, fit.parameters.size());
  Eigen::VectorXd gradient = Eigen::VectorXd::Zero(fit.parameters.size());
  for (std::size_t k = 0; k < fit.components.size(); ++k) {
    const PeakShape shape = fit.components[k].shape;
    const Eigen::Index count = ParameterCount(shape);
    const Eigen::VectorXd p = fit.parameters.segment(offsets[k], count);
    jacobian.middleCols(offsets[k], count) = ComponentJacobian(shape, fit.grid, p);
    if (chosen.contains(static_cast<int>(k))) {
      gradient.segment(offsets[k], count) = AreaGradient(shape, fit.grid, p);
    }
  }
  Eigen::MatrixXd freeJacobian(n, m);
  Eigen::VectorXd freeGradient(m);
  for (Eigen::Index a = 0; a < m; ++a) {
    freeJacobian.col(a) = jacobian.col(free[a]);
    freeGradient[a] = gradient[free[a]];
  }
  // Scaled to a unit diagonal, as the fit scales it to judge its condition.
  const Eigen::VectorXd d = freeJacobian.colwise().norm().transpose();
  if (m > 0 && !(d.minCoeff() > 0.0)) return Refusal{reason::kIllConditioned};
  const Eigen::MatrixXd scaled = freeJacobian * d.cwiseInverse().asDiagonal();
  const Eigen::VectorXd z =
      (scaled.transpose() * scaled).ldlt().solve(freeGradient.cwiseQuotient(d));
  Eigen::VectorXd g = scaled * z;
  if (!g.allFinite()) return Refusal{reason::kIllConditioned};
  return g;
}

}  // namespace

Outcome<Propagated> Propagate(const std::function<double(std::span<const double>)>& f,
                              std::span<const Quantity> inputs) {
  std::vector<double> x;
  for (const Quantity& q : inputs) {
    if (!Sound(q)) return Refusal{reason::kUncertaintyInputNotFinite};
    x.push_back(q.value);
  }
  Propagated result;
  result.value = f(x);
  if (!std::isfinite(result.value)) return Refusal{reason::kNotComputableAtInputs};
  double variance = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::optional<double> slope = Slope(f, x, i, inputs[i].u);
    if (!slope) return Refusal{reason::kNotComputableAtInputs};
    result.sensitivities.push_back(*slope);
    variance += Square(*slope * inputs[i].u);
  }
  result.u = std::sqrt(variance);
  if (!std::isfinite(result.u)) return Refusal{reason::kNotComputableAtInputs};
  return result;
}

Outcome<PulseEstimate> PulseWithUncertainty(const PulseMeasurement& in,
                                            const InputUncertainties& u) {
  if (const char* fault = PulseFault(in, u)) return Refusal{fault};
  const std::vector<Quantity> inputs = PulseInputs(in, u);
  const auto pulses = static_cast<double>(in.pulseCount);
  const std::function<double(std::span<const double>)> va = [pulses](std::span<const double> x) {
    return pulses * x[kLoopVolume] - x[kResidualArea] / x[kStandardArea] * x[kLoopVolume];
  };
  PulseEstimate out;
  Fill(out.adsorbedVolumeMl, Propagate(va, inputs), out.notes);
  if (out.adsorbedVolumeMl.error && !(out.adsorbedVolumeMl.value > 0.0)) {
    AddNote(out.notes, reason::kNothingAdsorbed);
  }
  Fill(out.uptakeMlPerG, Propagate([&](auto x) { return va(x) / x[kMass]; }, inputs), out.notes);
  Fill(out.uptakeMmolPerG,
       Propagate([&](auto x) { return va(x) / x[kMass] / kMolarVolumeLitres; }, inputs), out.notes);
  AddMetalResults(in, inputs, va, out);
  return out;
}

Outcome<Estimate> AmountWithUncertainty(const AmountMeasurement& in, const InputUncertainties& u) {
  if (!Sound(in.peakArea) || !AllFinite({in.standardArea, in.loopVolumeMl, in.massG}) ||
      !AllFinite(in.saturatedAreas) || !Sound(u)) {
    return Refusal{reason::kUncertaintyInputNotFinite};
  }
  if (!(in.standardArea > 0.0) || !(in.loopVolumeMl > 0.0) || in.standardPulses < 1) {
    return Refusal{reason::kCalibrationInvalid};
  }
  if (!(in.massG > 0.0)) return Refusal{reason::kMassInvalid};
  const double s =
      PulseRepeatability(in.saturatedAreas, in.standardArea, u.calibrationAreaRelative);
  const std::vector<Quantity> inputs{
      in.peakArea,
      {in.standardArea, s / std::sqrt(static_cast<double>(in.standardPulses))},
      {in.loopVolumeMl, u.loopVolumeRelative * in.loopVolumeMl},
      {in.massG, u.balanceResolutionG / std::sqrt(12.0)}};
  const Outcome<Propagated> n = Propagate(
      [](std::span<const double> x) { return x[0] / x[1] * x[2] / x[3] / kMolarVolumeLitres; },
      inputs);
  if (!n) return Refusal{n.reason()};
  return Estimate{n->value, n->u};
}

Outcome<UncertainArea> SummedAreaUncertainty(double area, const Trace& trace,
                                             const BaselineMethod& method, double noiseSigma,
                                             double perSample) {
  if (!AllFinite({area, noiseSigma, perSample}) || noiseSigma < 0.0 || !(perSample > 0.0)) {
    return Refusal{reason::kUncertaintyInputNotFinite};
  }
  UncertainArea out;
  const Eigen::VectorXd g = Eigen::VectorXd::Constant(trace.size(), perSample);
  const Outcome<std::optional<Eigen::VectorXd>> reach = BaselineReach(g, trace, method, out.notes);
  if (!reach) return Refusal{reach.reason()};
  // The samples and the baseline at once: sigma |g - H'g|.
  const double spread = reach->has_value() ? (g - **reach).norm() : g.norm();
  out.area = {area, noiseSigma * spread};
  return out;
}

Outcome<UncertainArea> FittedAreaUncertainty(const PeakFit& fit, std::span<const int> components,
                                             const Trace& trace, const BaselineMethod& method) {
  if (components.empty()) return Refusal{reason::kNoComponents};
  const std::vector<Eigen::Index> offsets = ParameterOffsets(fit);
  const auto count = static_cast<int>(fit.components.size());
  if (offsets.size() != fit.components.size()) return Refusal{reason::kComponentNotInFit};
  std::set<int> chosen;
  for (int c : components) {
    if (c < 0 || c >= count) return Refusal{reason::kComponentNotInFit};
    chosen.insert(c);
  }
  if (fit.grid.x.size() != trace.size()) return Refusal{reason::kSignalLengthDiffers};
  if (!fit.wellConditioned || !std::isfinite(fit.residualVariance) ||
      !std::isfinite(fit.noiseSigma)) {
    return Refusal{reason::kIllConditioned};
  }
  const Outcome<Eigen::VectorXd> g = FittedSensitivity(fit, chosen, offsets);
  if (!g) return Refusal{g.reason()};
  UncertainArea out;
  const Outcome<std::optional<Eigen::VectorXd>> reach = BaselineReach(*g, trace, method, out.notes);
  if (!reach) return Refusal{reach.reason()};
  // The fit's own variance is residualVariance |g|^2, the same as its
  // covariance gives; the baseline adds its share on the noise's sigma.
  double variance = fit.residualVariance * g->squaredNorm();
  if (reach->has_value()) {
    variance += Square(fit.noiseSigma) * ((*g - **reach).squaredNorm() - g->squaredNorm());
  }
  double area = 0.0;
  for (int c : chosen) area += fit.components[c].area.value;
  out.area = {area, std::sqrt(std::max(variance, 0.0))};
  return out;
}

}  // namespace analysis
