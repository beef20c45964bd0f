#include "Baseline.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <Eigen/QR>

#include "Reasons.h"

namespace analysis {

namespace {

BaselineResult Corrected(const Trace& trace, Eigen::VectorXd baseline) {
  BaselineResult result;
  result.corrected = trace.signal - baseline;
  result.baseline = std::move(baseline);
  return result;
}

// The Whittaker smoother's system (W + lambda D'D) z = W y, D the second
// difference, is symmetric and pentadiagonal. It is factored without fill-in
// from both ends at once (a twisted factorization): L D L' down from the
// first sample and its mirror up from the last, meeting in a 2 x 2 block in
// the middle. Each sweep is a chain of dependent operations; the two halves'
// chains run side by side in one loop, so that the processor overlaps them.
// Over a day of samples the sweeps are bound by the memory they stream
// through: the buffers are few, live as long as the solver, and the penalty
// is computed where it is used, so that the rounds do not ask the system for
// fresh pages.
//
// A large lambda makes the system stiff, and the solve loses digits in
// proportion to the size of its solution; D'D ignores straight lines, so the
// weighted line through the signal is taken out first and only the (small)
// rest is solved for, with one round of refinement.
class WhittakerSolver {
 public:
  WhittakerSolver(Eigen::Index n, double lambda)
      : n_(n),
        middle_((n - 2) / 2),
        lambda_(lambda),
        interior_{PenaltyEntry(2, 0), PenaltyEntry(2, 1), PenaltyEntry(2, 2)},
        step_(2.0 / static_cast<double>(n - 1)),
        inverse_(n),
        toward1_(n),
        correction_(n) {}

  bool Solve(const Eigen::VectorXd& weights, const Eigen::VectorXd& signal, Eigen::VectorXd& z) {
    w_ = weights.data();
    y_ = signal.data();
    WeightedLine();
    z.resize(n_);
    // z holds the first solution (the rest above the line) until the last
    // sweep turns it into the baseline.
    if (!FactorAndForward(z.data()) || !SolveMiddle(topEnd_, bottomEnd_, z.data())) return false;
    BackSubstitute(z.data(), nullptr);
    if (!RefineForward(z.data())) return false;
    BackSubstitute(correction_.data(), z.data());
    return z.allFinite();
  }

 private:
  // Entry (i, i + k) of lambda D'D: the products of the rows of D, (1, -2, 1)
  // at columns r..r + 2, that hold both columns. The matrix reads the same
  // from either end, so the mirrored half uses the same entries.
  double PenaltyEntry(Eigen::Index i, int k) const {
    constexpr std::array<double, 3> kRow{1.0, -2.0, 1.0};
    double sum = 0.0;
    const Eigen::Index last = std::min<Eigen::Index>(i, n_ - 3);
    for (Eigen::Index r = std::max<Eigen::Index>(0, i + k - 2); r <= last; ++r)
      sum += kRow[i - r] * kRow[i + k - r];
    return lambda_ * sum;
  }
  [[gnu::always_inline]] double Penalty(Eigen::Index i, int k) const {
    return i >= 2 && i + 3 <= n_ ? interior_[k] : PenaltyEntry(i, k);
  }
  // The line's abscissa: -1 to 1 across the cut.
  [[gnu::always_inline]] double X(Eigen::Index i) const {
    return -1.0 + static_cast<double>(i) * step_;
  }
  [[gnu::always_inline]] double Line(Eigen::Index i) const { return offset_ + slope_ * X(i); }
  [[gnu::always_inline]] double Rhs(Eigen::Index i) const { return w_[i] * (y_[i] - Line(i)); }

  // The weighted least-squares line through the signal.
  void WeightedLine() {
    double sw = 0.0, sx = 0.0, sxx = 0.0, sy = 0.0, sxy = 0.0;
    for (Eigen::Index i = 0; i < n_; ++i) {
      const double x = X(i), wy = w_[i] * y_[i];
      sw += w_[i];
      sx += w_[i] * x;
      sxx += w_[i] * (x * x);
      sy += wy;
      sxy += wy * x;
    }
    const double determinant = sw * sxx - sx * sx;
    if (!(determinant > 0.0)) {
      slope_ = 0.0;
      offset_ = sw > 0.0 ? sy / sw : 0.0;
      return;
    }
    slope_ = (sw * sxy - sx * sy) / determinant;
    offset_ = (sy - slope_ * sx) / sw;
  }

  // What a half's elimination carries from step to step.
  struct Chain {
    double d1 = 0.0, d2 = 0.0;       // pivots one and two steps back
    double l1 = 0.0;                 // multiplier from one step back to this one
    double l2Ahead = 0.0, l2 = 0.0;  // from one step back to the next, from two back to this
    double x1 = 0.0, x2 = 0.0;       // the forward solution one and two steps back
  };
  // One step of a half's elimination: the sample's pivot, its multipliers
  // toward the middle (to the next sample and the one after) and its
  // forward-substituted right-hand side. j counts from the half's outer end,
  // i is the sample. False for a pivot that is zero or no number.
  [[gnu::always_inline]] bool Eliminate(Chain& c, Eigen::Index j, Eigen::Index i, double* forward) {
    double pivot = Penalty(j, 0) + w_[i];
    double upper = Penalty(j, 1);
    pivot -= c.l1 * c.l1 * c.d1;
    upper -= c.l2Ahead * c.l1 * c.d1;
    pivot -= c.l2 * c.l2 * c.d2;
    const double r = Rhs(i);
    const double x = r - c.l1 * c.x1 - c.l2 * c.x2;
    const double inverse = 1.0 / pivot;
    inverse_[i] = inverse;
    toward1_[i] = upper * inverse;
    forward[i] = x;
    c.d2 = c.d1;
    c.d1 = pivot;
    c.l2 = c.l2Ahead;
    c.l2Ahead = Penalty(j, 2) * inverse;
    c.l1 = toward1_[i];
    c.x2 = c.x1;
    c.x1 = x;
    return pivot != 0.0 && std::isfinite(pivot);
  }

  // The top half is samples 0..middle_ - 1, the bottom half n - 1 down to
  // middle_ + 2.
  Eigen::Index TopSteps() const { return middle_; }
  Eigen::Index BottomSteps() const { return n_ - 2 - middle_; }

  bool FactorAndForward(double* forward) {
    Chain top, bottom;
    bool sound = true;
    const Eigen::Index steps = std::max(TopSteps(), BottomSteps());
    for (Eigen::Index j = 0; j < steps; ++j) {
      if (j < TopSteps()) sound = Eliminate(top, j, j, forward) && sound;
      if (j < BottomSteps()) sound = Eliminate(bottom, j, n_ - 1 - j, forward) && sound;
    }
    for (Eigen::Index i : {middle_, middle_ + 1}) forward[i] = Rhs(i);
    topEnd_ = top;
    bottomEnd_ = bottom;
    return sound;
  }

  // The multiplier from sample i to the sample after the next toward the
  // middle, as Eliminate worked it out.
  [[gnu::always_inline]] double Toward2(Eigen::Index i) const {
    return Penalty(i < middle_ ? i : n_ - 1 - i, 2) * inverse_[i];
  }

  // Samples m = middle_ and m + 1, which the halves' eliminations leave: what
  // flows in from either side (the chains where they ended, their forward
  // solutions those of the right-hand side being solved) taken from their
  // own rows, and the 2 x 2 system solved into forward.
  bool SolveMiddle(const Chain& top, const Chain& bottom, double* forward) const {
    const Eigen::Index m = middle_;
    const double a00 = Penalty(m, 0) + w_[m] - top.l1 * top.l1 * top.d1 - top.l2 * top.l2 * top.d2 -
                       bottom.l2Ahead * bottom.l2Ahead * bottom.d1;
    const double a11 = Penalty(m + 1, 0) + w_[m + 1] - top.l2Ahead * top.l2Ahead * top.d1 -
                       bottom.l1 * bottom.l1 * bottom.d1 - bottom.l2 * bottom.l2 * bottom.d2;
    const double a01 =
        Penalty(m, 1) - top.l2Ahead * top.l1 * top.d1 - bottom.l2Ahead * bottom.l1 * bottom.d1;
    const double b0 = forward[m] - top.l1 * top.x1 - top.l2 * top.x2 - bottom.l2Ahead * bottom.x1;
    const double b1 =
        forward[m + 1] - top.l2Ahead * top.x1 - bottom.l1 * bottom.x1 - bottom.l2 * bottom.x2;
    const double rest = a11 - a01 * a01 / a00;
    if (a00 == 0.0 || rest == 0.0 || !std::isfinite(a00) || !std::isfinite(rest)) return false;
    const double second = (b1 - a01 / a00 * b0) / rest;
    forward[m + 1] = second;
    forward[m] = (b0 - a01 * second) / a00;
    return true;
  }

  // From the middle out: x = forward / pivot less the multipliers times the
  // two samples nearer the middle, in place. With base, the solution is the
  // correction to base's and the baseline is written into base: the line,
  // base's solution and the correction.
  void BackSubstitute(double* x, double* base) const {
    const Eigen::Index m = middle_;
    double topNext = x[m], topNext2 = x[m + 1];
    double bottomNext = x[m + 1], bottomNext2 = x[m];
    if (base) {
      for (Eigen::Index i : {m, m + 1}) base[i] = Line(i) + (base[i] + x[i]);
    }
    const Eigen::Index steps = std::max(TopSteps(), BottomSteps());
    for (Eigen::Index j = steps - 1; j >= 0; --j) {
      if (j < TopSteps()) {
        const Eigen::Index i = j;
        const double v = x[i] * inverse_[i] - toward1_[i] * topNext - Toward2(i) * topNext2;
        topNext2 = topNext;
        topNext = v;
        x[i] = v;
        if (base) base[i] = Line(i) + (base[i] + v);
      }
      if (j < BottomSteps()) {
        const Eigen::Index i = n_ - 1 - j;
        const double v = x[i] * inverse_[i] - toward1_[i] * bottomNext - Toward2(i) * bottomNext2;
        bottomNext2 = bottomNext;
        bottomNext = v;
        x[i] = v;
        if (base) base[i] = Line(i) + (base[i] + v);
      }
    }
  }

  // The residual of the first solve at sample i: rhs - system x rest.
  [[gnu::always_inline]] double Residual(Eigen::Index i, const double* x) const {
    if (i >= 4 && i + 3 <= n_) {
      const double product = (interior_[0] + w_[i]) * x[i] + interior_[1] * x[i + 1] +
                             interior_[1] * x[i - 1] + interior_[2] * x[i + 2] +
                             interior_[2] * x[i - 2];
      return Rhs(i) - product;
    }
    double product = (Penalty(i, 0) + w_[i]) * x[i];
    if (i + 1 < n_) product += Penalty(i, 1) * x[i + 1];
    if (i >= 1) product += Penalty(i - 1, 1) * x[i - 1];
    if (i + 2 < n_) product += Penalty(i, 2) * x[i + 2];
    if (i >= 2) product += Penalty(i - 2, 2) * x[i - 2];
    return Rhs(i) - product;
  }

  // The residuals into correction_, forward-substituted by both halves, and
  // the middle solved.
  bool RefineForward(const double* rest) {
    double* c = correction_.data();
    Chain top = topEnd_, bottom = bottomEnd_;
    top.x1 = top.x2 = bottom.x1 = bottom.x2 = 0.0;
    const Eigen::Index steps = std::max(TopSteps(), BottomSteps());
    for (Eigen::Index j = 0; j < steps; ++j) {
      if (j < TopSteps()) {
        const Eigen::Index i = j;
        const double l1 = i >= 1 ? toward1_[i - 1] : 0.0;
        const double l2 = i >= 2 ? Toward2(i - 2) : 0.0;
        const double v = Residual(i, rest) - l1 * top.x1 - l2 * top.x2;
        top.x2 = top.x1;
        top.x1 = v;
        c[i] = v;
      }
      if (j < BottomSteps()) {
        const Eigen::Index i = n_ - 1 - j;
        const double l1 = j >= 1 ? toward1_[i + 1] : 0.0;
        const double l2 = j >= 2 ? Toward2(i + 2) : 0.0;
        const double v = Residual(i, rest) - l1 * bottom.x1 - l2 * bottom.x2;
        bottom.x2 = bottom.x1;
        bottom.x1 = v;
        c[i] = v;
      }
    }
    for (Eigen::Index i : {middle_, middle_ + 1}) c[i] = Residual(i, rest);
    return SolveMiddle(top, bottom, c);
  }

  Eigen::Index n_;
  Eigen::Index middle_;  // the first of the two samples where the halves meet
  double lambda_;
  std::array<double, 3> interior_;  // the penalty's diagonals away from the ends
  double step_;
  double offset_ = 0.0, slope_ = 0.0;  // the weighted line
  const double* w_ = nullptr;
  const double* y_ = nullptr;
  Chain topEnd_, bottomEnd_;  // where the halves' eliminations ended
  // Per sample: one over the pivot, and the multiplier toward the middle to
  // the next sample (the one to the sample after is the penalty's entry over
  // the pivot, worked out where it is used).
  Eigen::VectorXd inverse_, toward1_;
  Eigen::VectorXd correction_;
};

const char* SmootherFault(const Trace& trace, double lambda, int maxIterations) {
  if (const char* fault = TraceFault(trace)) return fault;
  if (trace.size() < 3) return reason::kTooShortForBaseline;
  if (!std::isfinite(lambda) || lambda <= 0.0) return reason::kLambdaInvalid;
  if (maxIterations < 1) return reason::kIterationsInvalid;
  return nullptr;
}

// The mean and standard deviation of the negative residuals signal - z.
struct Below {
  Eigen::Index count = 0;
  double mean = 0.0;
  double spread = 0.0;
};

Below NegativeResiduals(const Eigen::VectorXd& signal, const Eigen::VectorXd& z) {
  Below below;
  double sum = 0.0;
  for (Eigen::Index i = 0; i < signal.size(); ++i) {
    // Without branches (the signs are as good as random): times 0 or 1.
    const double r = signal[i] - z[i];
    const bool negative = r < 0.0;
    sum += static_cast<double>(negative) * r;
    below.count += negative;
  }
  if (below.count == 0) return below;
  below.mean = sum / static_cast<double>(below.count);
  double squares = 0.0;
  for (Eigen::Index i = 0; i < signal.size(); ++i) {
    const double r = signal[i] - z[i];
    squares += static_cast<double>(r < 0.0) * ((r - below.mean) * (r - below.mean));
  }
  below.spread = std::sqrt(squares / static_cast<double>(below.count));
  return below;
}

// arPLS weights: a logistic step that lets points far above the noise of the
// negative residuals count for nothing; the residuals are signal - z. Taken
// as arrays so that the exponentials go a vector at a time, far down the
// tail (where the scalar one slows to handle its underflow) as well.
void ArPlsWeights(const Eigen::VectorXd& signal, const Eigen::VectorXd& z, double mean,
                  double spread, Eigen::VectorXd& weights) {
  const double shift = 2.0 * spread - mean;
  const auto exponent = (2.0 * ((signal.array() - z.array()) - shift) / spread).min(700.0);
  weights = (1.0 / (1.0 + exponent.exp())).matrix();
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
    // Reweighted in place: it has converged when no weight changes.
    converged = true;
    for (Eigen::Index i = 0; i < y.size(); ++i) {
      const double next = y[i] > z[i] ? asymmetry : 1.0 - asymmetry;
      converged = converged && next == weights[i];
      weights[i] = next;
    }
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
  Eigen::VectorXd next(y.size());
  Eigen::VectorXd z;
  int iterations = 0;
  bool converged = false;
  while (iterations < maxIterations && !converged) {
    ++iterations;
    if (!solver.Solve(weights, y, z)) return Refusal{reason::kBaselineSolveFailed};
    const Below below = NegativeResiduals(y, z);
    // With (almost) nothing under the curve it is as low as it gets.
    converged = below.count < 2;
    if (converged) break;
    converged = !(below.spread > 0.0);
    if (converged) break;
    ArPlsWeights(y, z, below.mean, below.spread, next);
    converged = (weights - next).norm() < tolerance * weights.norm();
    weights.swap(next);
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
