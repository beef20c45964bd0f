/*
 * Tests how input uncertainties are carried into results, from a general propagation routine up to
 * pulse chemisorption values, gas amounts and peak areas on a baseline. Closed forms are used
 * where they exist. Elsewhere the inputs or whole noisy signals are drawn many times from a seeded
 * generator, the result is recomputed for each draw, and the spread is compared with the predicted
 * uncertainty. Table-driven tests then cover input that must be refused with a reason and results
 * that must be left out with a note. The noise drawn and the sigma handed to the code under test
 * must stay the same number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Baseline.h"
#include "PeakFit.h"
#include "Reasons.h"
#include "Synthetic.h"
#include "Uncertainty.h"

using namespace analysis;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Millilitres of gas per mole. The draws below also use 22.414, the same volume per millimole.
constexpr double kMolarVolumeMl = 22414.0;

// The comparison is between a std::string and the text of the note, so it doesn't depend on both
// sides sharing one pointer.
bool HasNote(const std::vector<std::string>& notes, const char* note) {
  for (const std::string& n : notes) {
    if (n == note) return true;
  }
  return false;
}

// The check is on the ratio, so expected must not be 0. Results expected to vanish are checked
// with an absolute tolerance instead.
void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual / expected, 1.0, tolerance) << what << ": " << actual << " vs " << expected;
}

// Sample standard deviation, two passes.
double Spread(const std::vector<double>& values) {
  double mean = 0.0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  // Dividing by n - 1 needs at least two values; a single one would give 0 / 0.
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

}  // namespace

// --- Propagation against closed forms.

TEST(Uncertainty, PropagateMatchesClosedForms) {
  using Function = std::function<double(std::span<const double>)>;
  struct Case {
    const char* name;
    Function f;
    std::vector<Quantity> inputs;
    double u;
    std::vector<double> sensitivities;
  };
  // A product and quotient: relative uncertainties add in quadrature.
  const double product = 1.2e6 * 0.05 / 0.1;
  // The first two inputs are each known to 1 % (1e-4 when squared) and the third to 0.029 %, so u
  // is about 1.41 % of 600000, or 8487.
  const double relative = std::sqrt(1e-4 + 1e-4 + std::pow(2.9e-5 / 0.1, 2));
  // A sum of an area, a volume and an input that is 0, whose small change
  // is nearly lost in the rounding of the large sum.
  const std::vector<Case> cases{
      {"quotient",
       [](auto x) { return x[0] * x[1] / x[2]; },
       {{1.2e6, 1.2e4}, {0.05, 5e-4}, {0.1, 2.9e-5}},
       product * relative,
       {product / 1.2e6, product / 0.05, -product / 0.1}},
      {"sum",
       [](auto x) { return 3.0 * x[0] - 2.0 * x[1] + x[2]; },
       {{1e9, 1e5}, {0.01, 1e-4}, {0.0, 2e5}},
       std::sqrt(9e10 + 4e-8 + 4e10),
       {3.0, -2.0, 1.0}},
      {"reciprocal of a small volume",
       [](auto x) { return 1.0 / x[0]; },
       {{0.01, 1e-4}},
       1.0,
       {-1e4}},
  };
  // In the sum, the shares are 3e5, 2e-4 and 2e5, so u is sqrt(1.3e11), about 3.6e5. In the
  // reciprocal, the slope -1 / 0.01^2 = -1e4 times 1e-4 gives 1.
  for (const Case& c : cases) {
    const Outcome<Propagated> p = Propagate(c.f, c.inputs);
    ASSERT_TRUE(p.ok()) << c.name << ": " << p.reason();
    std::vector<double> x;
    for (const Quantity& q : c.inputs) x.push_back(q.value);
    EXPECT_DOUBLE_EQ(p->value, c.f(x)) << c.name;
    ExpectRelative(p->u, c.u, 1e-8, c.name);
    // Stops here on a wrong count, because the loop below indexes both lists together.
    ASSERT_EQ(p->sensitivities.size(), c.sensitivities.size()) << c.name;
    // Each sensitivity as exact as its share of u needs.
    for (std::size_t i = 0; i < c.sensitivities.size(); ++i) {
      // Comparing sensitivity times u weighs each input by what it adds. In the sum the volume
      // adds 2e-4 while the tolerance is about 3.6e-3, so its slope is hardly constrained, whereas
      // the two large inputs are held tightly.
      EXPECT_NEAR(p->sensitivities[i] * c.inputs[i].u, c.sensitivities[i] * c.inputs[i].u,
                  1e-8 * c.u)
          << c.name << " input " << i;
    }
  }
}

TEST(Uncertainty, PropagateRefusesWhatIsNotFinite) {
  using Function = std::function<double(std::span<const double>)>;
  // Finite for all finite input, so a refusal with this function can only come from the value or
  // the u.
  const Function plain = [](auto x) { return x[0]; };
  // At 0 the root itself is finite, but just below 0 it is not a number. The refusal has to come
  // from evaluating around the input and not only at it.
  const Function root = [](auto x) { return std::sqrt(x[0]); };
  const Function reciprocal = [](auto x) { return 1.0 / x[0]; };
  struct Case {
    const char* name;
    Function f;
    Quantity input;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"input not a number", plain, {kNaN, 1.0}, reason::kUncertaintyInputNotFinite},
      {"u infinite", plain, {1.0, kInf}, reason::kUncertaintyInputNotFinite},
      {"u negative", plain, {1.0, -0.1}, reason::kUncertaintyInputNotFinite},
      {"infinite at the input", reciprocal, {0.0, 0.1}, reason::kNotComputableAtInputs},
      {"not a number just below the input", root, {0.0, 0.1}, reason::kNotComputableAtInputs},
  };
  for (const Case& c : cases) {
    const std::vector<Quantity> inputs{c.input};
    const Outcome<Propagated> p = Propagate(c.f, inputs);
    ASSERT_FALSE(p.ok()) << c.name;
    EXPECT_EQ(p.reason(), c.reason) << c.name;
  }
}

// --- Pulse results.

namespace {

// Round numbers that can be followed by hand. No saturated areas are given, so the scatter of a
// pulse comes from the relative calibration uncertainty.
PulseMeasurement PlatinumExample() {
  PulseMeasurement in;
  in.standardArea = 1000;
  in.residualArea = 3000;
  in.pulseCount = 5;
  in.loopVolumeMl = 0.5;
  in.massG = 0.1;
  in.metalFraction = 1.0;
  in.stoichiometry = 0.6667;
  in.atomicMass = 195.08;
  in.crossSectionNm2 = 0.089;
  in.densityGPerMl = 21.45;
  return in;
}

}  // namespace

TEST(Uncertainty, PulseValuesAreThePagesAndTheAdsorbedVolumesUIsItsClosedForm) {
  const PulseMeasurement in = PlatinumExample();
  const Outcome<PulseEstimate> r = PulseWithUncertainty(in);
  ASSERT_TRUE(r.ok()) << r.reason();
  // 0.5 ml * (5 - 3000 / 1000) = 1 ml, and over 0.1 g that is the 10 ml/g below.
  EXPECT_NEAR(r->adsorbedVolumeMl.value, 1.0, 1e-12);
  EXPECT_NEAR(r->uptakeMlPerG.value, 10.0, 1e-11);
  EXPECT_NEAR(r->uptakeMmolPerG.value, 0.44614972784866597, 1e-12);
  // 1 * 0.6667 * 195.08 / (0.1 * 22414) = 0.0580.
  EXPECT_NEAR(r->dispersion.value, 0.05802616043544213, 1e-13);
  EXPECT_NEAR(r->surfaceAreaM2PerG.value, 15.936670206121175, 1e-10);
  // 50000 / (15.94 * 21.45) = 146.3, using the surface area just above.
  EXPECT_NEAR(r->particleSizeA.value, 146.2665852310232, 1e-9);
  EXPECT_TRUE(r->notes.empty());

  // V_a = V_p (N - A_r / A_p): s = 1 % of A_p = 10 counts, u(A_r) = s sqrt(5).
  const double s = 10.0;
  // Partial derivatives of V_a by the calibration area, the residual area and the loop volume:
  // 0.0015, -0.0005 and 2.
  const double dAp = 0.5 * 3000.0 / 1e6, dAr = -0.5 / 1000.0, dVp = 5.0 - 3.0;
  // The three shares are 0.015, 0.0112 and 0.01 ml, which add in quadrature to about 0.0212 ml.
  // The 0.005 is 1 % of the 0.5 ml loop.
  const double expected = std::sqrt(std::pow(dAp * s, 2) + std::pow(dAr * s * std::sqrt(5.0), 2) +
                                    std::pow(dVp * 0.005, 2));
  ASSERT_TRUE(r->adsorbedVolumeMl.error.has_value());
  ExpectRelative(*r->adsorbedVolumeMl.error, expected, 1e-8, "u(V_a)");
}

// Draws the inputs from normal distributions of their stated u's and
// computes the results with their defining formulas: the spread of the
// results must be the propagated u, to first order.
TEST(Uncertainty, PropagatedUncertaintiesMatchAMonteCarloOfTheInputs) {
  struct Case {
    const char* name;
    PulseMeasurement in;
    InputUncertainties u;
    Quantity peakArea;  // a TPR peak against the same calibration
  };
  // The arguments are positional and mostly doubles, so a swapped pair would compile without
  // complaint. Keep the calls below in exactly this order.
  auto measurement = [](double ap, int standardPulses, std::vector<double> saturated, int n,
                        double ar, double vp, double w, double f, double stoichiometry, double m,
                        double sigma, double rho) {
    PulseMeasurement in;
    in.standardArea = ap;
    in.standardPulses = standardPulses;
    in.saturatedAreas = std::move(saturated);
    in.pulseCount = n;
    in.residualArea = ar;
    in.loopVolumeMl = vp;
    in.massG = w;
    in.metalFraction = f;
    in.stoichiometry = stoichiometry;
    in.atomicMass = m;
    in.crossSectionNm2 = sigma;
    in.densityGPerMl = rho;
    return in;
  };
  // Differs from the default uncertainties so that each relative input is shown to take effect and
  // not just the built-in numbers.
  InputUncertainties fine;
  fine.loopVolumeRelative = 0.005;
  fine.balanceResolutionG = 1e-5;
  fine.metalFractionRelative = 0.03;
  fine.calibrationAreaRelative = 0.005;
  const std::vector<Case> cases{
      // 1 % Pt, five saturated pulses scattered by about 1 %.
      {"Pt",
       measurement(1.2e6, 1, {1.188e6, 1.214e6, 1.197e6, 1.209e6, 1.19e6}, 8, 6.0e6, 0.05, 0.1,
                   0.01, 1.0, 195.08, 0.089, 21.45),
       {},
       {2.4e7, 3.0e5}},
      // 5 % Pd, a calibration of three pulses and no scatter known.
      {"Pd",
       measurement(4.5e5, 3, {}, 10, 3.2e6, 0.1, 0.05, 0.05, 0.6667, 106.42, 0.084, 12.02),
       {},
       {9.0e5, 2.0e4}},
      // 15 % Ni on a large loop, a finer balance and a poorer assay.
      {"Ni",
       measurement(2.0e7, 1, {}, 6, 7.5e7, 0.5, 0.2, 0.15, 1.0, 58.69, 0.0649, 8.9),
       fine,
       {6.0e8, 1.2e7}},
  };
  constexpr int kDraws = 200000;
  for (const Case& c : cases) {
    const PulseMeasurement& in = c.in;
    const Outcome<PulseEstimate> r = PulseWithUncertainty(in, c.u);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.reason();
    // The amount shares calibration, loop and mass with the pulse measurement, so one set of draws
    // serves both results.
    AmountMeasurement amount;
    amount.peakArea = c.peakArea;
    amount.standardArea = in.standardArea;
    amount.standardPulses = in.standardPulses;
    amount.saturatedAreas = in.saturatedAreas;
    amount.loopVolumeMl = in.loopVolumeMl;
    amount.massG = in.massG;
    const Outcome<Estimate> n = AmountWithUncertainty(amount, c.u);
    ASSERT_TRUE(n.ok()) << c.name << ": " << n.reason();

    // The inputs' u's as the model states them.
    double s = c.u.calibrationAreaRelative * in.standardArea;
    // Two or more saturated pulses replace the assumed relative uncertainty by their own scatter.
    // For Pt that is about 11500 counts, close to 1 % of the area.
    if (in.saturatedAreas.size() >= 2) s = Spread(in.saturatedAreas);
    // The calibration area is a mean over its pulses, so its error shrinks with the root of their
    // number: for Pd by sqrt(3).
    const double uAp = s / std::sqrt(static_cast<double>(in.standardPulses));
    // The residual area is a sum over all pulses, so independent errors grow with the root of the
    // count: for Pt 11500 * sqrt(8), about 32500.
    const double uAr = s * std::sqrt(static_cast<double>(in.pulseCount));
    const double uVp = c.u.loopVolumeRelative * in.loopVolumeMl;
    // A reading rounded to the balance's resolution is uniform over one step, whose standard
    // deviation is the step over sqrt(12): 1e-5 g gives 2.9e-6 g.
    const double uW = c.u.balanceResolutionG / std::sqrt(12.0);
    const double uF = c.u.metalFractionRelative * in.metalFraction;

    // Seeded afresh for each case, so a case gives the same numbers whatever cases stand before
    // it. Reordering the Next() calls below would change the draws.
    synthetic::Noise noise(20240601);
    std::vector<double> q, qMmol, d, sa, size, amounts;
    for (int i = 0; i < kDraws; ++i) {
      const double ap = in.standardArea + uAp * noise.Next();
      const double ar = in.residualArea + uAr * noise.Next();
      const double vp = in.loopVolumeMl + uVp * noise.Next();
      const double w = in.massG + uW * noise.Next();
      const double f = in.metalFraction + uF * noise.Next();
      const double a = c.peakArea.value + c.peakArea.u * noise.Next();
      // The loop volume enters both terms with the same drawn value, since one loop measures what
      // was injected and what was left. Drawing it twice would lose that correlation.
      const double va = in.pulseCount * vp - ar / ap * vp;
      q.push_back(va / w);
      qMmol.push_back(va / w / 22.414);
      d.push_back(va * in.stoichiometry * in.atomicMass / (w * f * kMolarVolumeMl));
      const double area =
          va * in.stoichiometry * 6.02e23 * in.crossSectionNm2 * 1e-18 / (w * f * kMolarVolumeMl);
      // The factor 1e-18 in the area turns nm2 into m2, which makes this m2 per gram of metal.
      sa.push_back(area);
      // This is 5 / (S rho) in mixed units: m2 to cm2 gives 5e-4 cm, and 1e8 angstrom per cm makes
      // it 50000.
      size.push_back(50000.0 / (area * in.densityGPerMl));
      amounts.push_back(a / ap * vp / w / 22.414);
    }
    const std::string name = c.name;
    // 200000 draws fix a spread to about 1 / sqrt(400000) = 0.16 %. The rest of the 2 % is room
    // for the terms a first-order propagation leaves out.
    const double tolerance = 0.02;
    ExpectRelative(*r->uptakeMlPerG.error, Spread(q), tolerance, name + " q ml/g");
    ExpectRelative(*r->uptakeMmolPerG.error, Spread(qMmol), tolerance, name + " q mmol/g");
    ExpectRelative(*r->dispersion.error, Spread(d), tolerance, name + " D");
    ExpectRelative(*r->surfaceAreaM2PerG.error, Spread(sa), tolerance, name + " S");
    ExpectRelative(*r->particleSizeA.error, Spread(size), tolerance, name + " d");
    ExpectRelative(*n->error, Spread(amounts), tolerance, name + " amount");
    EXPECT_TRUE(r->notes.empty()) << name;
  }
}

TEST(Uncertainty, RefusalsAndAbsentResults) {
  // Each change spoils one thing in an otherwise valid platinum example. A row either names a
  // refusal or lists the notes and which metal results must survive.
  struct Case {
    const char* name;
    std::function<void(PulseMeasurement&, InputUncertainties&)> change;
    const char* refusal;                                     // null: computed
    std::vector<const char*> notes = {};                     // when computed
    bool dispersion = false, surface = false, size = false;  // given, when computed
  };
  const std::vector<Case> cases{
      {"no calibration area", [](auto& in, auto&) { in.standardArea = 0; },
       reason::kCalibrationInvalid},
      {"negative calibration area", [](auto& in, auto&) { in.standardArea = -5; },
       reason::kCalibrationInvalid},
      {"no loop volume", [](auto& in, auto&) { in.loopVolumeMl = 0; }, reason::kCalibrationInvalid},
      {"no calibration pulses", [](auto& in, auto&) { in.standardPulses = 0; },
       reason::kCalibrationInvalid},
      {"no pulses", [](auto& in, auto&) { in.pulseCount = 0; }, reason::kPulsesInvalid},
      {"no residual area", [](auto& in, auto&) { in.residualArea = 0; }, reason::kPulsesInvalid},
      {"no mass", [](auto& in, auto&) { in.massG = 0; }, reason::kMassInvalid},
      {"mass not a number", [](auto& in, auto&) { in.massG = kNaN; },
       reason::kUncertaintyInputNotFinite},
      {"atomic mass infinite", [](auto& in, auto&) { in.atomicMass = kInf; },
       reason::kUncertaintyInputNotFinite},
      {"a saturated area not a number",
       [](auto& in, auto&) {
         // Two areas are enough for the scatter to be taken from them, so the NaN would otherwise
         // reach every result.
         in.saturatedAreas = {1000, kNaN};
       },
       reason::kUncertaintyInputNotFinite},
      {"a negative loop uncertainty", [](auto&, auto& u) { u.loopVolumeRelative = -0.01; },
       reason::kUncertaintyInputNotFinite},
      {"no metal fraction",
       [](auto& in, auto&) { in.metalFraction = 0; },
       nullptr,
       {reason::kNoMetalResults},
       false,
       false,
       false},
      {"no stoichiometry",
       [](auto& in, auto&) { in.stoichiometry = 0; },
       nullptr,
       {reason::kNoDispersion, reason::kNoSurfaceArea, reason::kNoParticleSize},
       false,
       false,
       false},
      {"no atomic mass",
       [](auto& in, auto&) { in.atomicMass = 0; },
       nullptr,
       {reason::kNoDispersion},
       false,
       true,
       true},
      {"no cross-section",
       [](auto& in, auto&) { in.crossSectionNm2 = 0; },
       nullptr,
       {reason::kNoSurfaceArea, reason::kNoParticleSize},
       true,
       false,
       false},
      {"no density",
       [](auto& in, auto&) { in.densityGPerMl = 0; },
       nullptr,
       {reason::kNoParticleSize},
       true,
       true,
       false},
      {"more left than injected",
       [](auto& in, auto&) { in.residualArea = 6000; },
       nullptr,
       {reason::kNothingAdsorbed, reason::kNoParticleSize},
       true,
       true,
       false},
  };
  // In the table a missing surface area always takes the particle size with it, while the
  // dispersion depends on the atomic mass instead of the cross-section. Without a metal fraction
  // one note stands for all three.
  for (const Case& c : cases) {
    // Built anew for each row, so one change can't leak into the next.
    PulseMeasurement in = PlatinumExample();
    InputUncertainties u;
    c.change(in, u);
    const Outcome<PulseEstimate> r = PulseWithUncertainty(in, u);
    if (c.refusal) {
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_EQ(r.reason(), c.refusal) << c.name;
      // A refused outcome holds no estimate, so nothing below may read it.
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.reason();
    // The count is checked as well as the texts, so an unexpected extra note fails too.
    EXPECT_EQ(r->notes.size(), c.notes.size()) << c.name;
    for (const char* note : c.notes) EXPECT_TRUE(HasNote(r->notes, note)) << c.name << ": " << note;
    // These three need no metal data and must keep their error in every computed row. That
    // includes the row with 6000 counts left, where 0.5 * (5 - 6) makes the adsorbed volume -0.5
    // ml.
    for (const Estimate* e : {&r->adsorbedVolumeMl, &r->uptakeMlPerG, &r->uptakeMmolPerG}) {
      EXPECT_TRUE(e->error.has_value()) << c.name;
    }
    const std::pair<const Estimate*, bool> metal[] = {{&r->dispersion, c.dispersion},
                                                      {&r->surfaceAreaM2PerG, c.surface},
                                                      {&r->particleSizeA, c.size}};
    for (const auto& [e, given] : metal) {
      // A missing error is what marks a result as absent. Its value must then be exactly 0, never
      // an infinity left over from a division by a zero input.
      EXPECT_EQ(e->error.has_value(), given) << c.name;
      EXPECT_TRUE(std::isfinite(e->value)) << c.name;
      if (!given) {
        EXPECT_EQ(e->value, 0.0) << c.name;
      }
    }
  }
}

TEST(Uncertainty, AmountRefusesWhatItCannotCompute) {
  struct Case {
    const char* name;
    std::function<void(AmountMeasurement&)> change;
    const char* refusal;
  };
  const std::vector<Case> cases{
      {"no calibration area", [](auto& in) { in.standardArea = 0; }, reason::kCalibrationInvalid},
      {"no loop volume", [](auto& in) { in.loopVolumeMl = -1; }, reason::kCalibrationInvalid},
      {"no mass", [](auto& in) { in.massG = 0; }, reason::kMassInvalid},
      {"area not a number", [](auto& in) { in.peakArea.value = kNaN; },
       reason::kUncertaintyInputNotFinite},
      {"area's u negative", [](auto& in) { in.peakArea.u = -1; },
       reason::kUncertaintyInputNotFinite},
  };
  for (const Case& c : cases) {
    // Valid before the change: 5000 / 1000 * 0.5 ml over 0.1 g is 25 ml/g, about 1.12 mmol/g. Any
    // refusal therefore comes from the one altered field.
    AmountMeasurement in;
    in.peakArea = {5000, 50};
    in.standardArea = 1000;
    in.loopVolumeMl = 0.5;
    in.massG = 0.1;
    c.change(in);
    const Outcome<Estimate> n = AmountWithUncertainty(in);
    ASSERT_FALSE(n.ok()) << c.name;
    EXPECT_EQ(n.reason(), c.refusal) << c.name;
  }
}

// --- Areas on a baseline, against noise drawn on a sloped baseline.

namespace {

// Standard deviation of the noise on each sample, used both to draw the traces and as the sigma
// stated to the code under test.
constexpr double kNoise = 4.0;

// The defaults put the peak midway in a 300-sample cut, which runs to 59.8 s. Its ends lie about
// five widths away, where the Gaussian is practically zero and the baseline windows see only
// baseline.
struct Peak {
  double height = 600, centre = 30, fwhm = 6;
};

// Sloped baseline, a Gaussian peak and white noise over n samples.
Trace NoisyPeak(Eigen::Index n, const Peak& peak, synthetic::Noise& noise) {
  // Ramp sizes the signal and fills it with zeros, and the loop then overwrites every sample. The
  // generator comes in by reference, so successive calls continue its stream and give independent
  // traces.
  Trace trace = synthetic::Ramp(n, 50.0, 10.0);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double t = trace.time[i];
    trace.signal[i] = 200.0 + 1.5 * t + synthetic::Gauss(t, peak.height, peak.centre, peak.fwhm) +
                      kNoise * noise.Next();
  }
  return trace;
}

BaselineMethod Linear(int endSamples) {
  BaselineMethod m;
  m.kind = BaselineKind::Linear;
  m.endSamples = endSamples;
  return m;
}

}  // namespace

TEST(Uncertainty, SummedAreaOnABaselineMatchesAMonteCarlo) {
  BaselineMethod poly;
  poly.kind = BaselineKind::Polynomial;
  poly.degree = 2;
  // Samples 59 and 230 lie at 11.8 s and 46 s, more than two and a half widths from the peak at 30
  // s, so the quadratic is fitted to baseline alone.
  poly.regions = {{0, 59}, {230, 299}};
  BaselineMethod none;
  struct Case {
    const char* name;
    BaselineMethod method;
    double closedForm;  // 0: none known
  };
  const double dt = kSamplePeriodSeconds;
  // Summing L samples adds L to the variance. A line through two end means of m samples adds L^2 /
  // (2m), and their overlap removes 2L, leaving L^2 / (2m) - L. With m = 20 that is 1950, so u is
  // 0.2 * 4 * sqrt(1950), about 35.3; with m = 150 it is exactly 0.
  const double L = 300;
  const std::vector<Case> cases{
      {"linear, 20 per end", Linear(20), dt * kNoise * std::sqrt(L * L / 40.0 - L)},
      {"linear, 5 per end", Linear(5), dt * kNoise * std::sqrt(L * L / 10.0 - L)},
      {"linear, the whole cut its ends", Linear(150), 0.0},
      {"quadratic through two regions", poly, 0.0},
      {"none", none, dt * kNoise * std::sqrt(L)},
  };
  constexpr int kDraws = 20000;
  for (const Case& c : cases) {
    synthetic::Noise noise(77);
    const Trace reference = NoisyPeak(300, {}, noise);
    // The area of 1 is only carried along, as this test looks at its u and not its value.
    const Outcome<UncertainArea> u = SummedAreaUncertainty(1.0, reference, c.method, kNoise, dt);
    ASSERT_TRUE(u.ok()) << c.name << ": " << u.reason();
    EXPECT_TRUE(u->notes.empty()) << c.name;
    // Rows with 0 have no formula to compare with here and skip this check.
    if (c.closedForm > 0.0) ExpectRelative(u->area.u, c.closedForm, 1e-10, c.name);
    if (c.method.endSamples == 150 && c.method.kind == BaselineKind::Linear) {
      // The ends are the cut: the corrected sum is 0 whatever the noise.
      EXPECT_NEAR(u->area.u, 0.0, 1e-9) << c.name;
      // A ratio to a spread of zero would mean nothing, so the draws are skipped for this case.
      continue;
    }
    std::vector<double> areas;
    for (int i = 0; i < kDraws; ++i) {
      const Trace trace = NoisyPeak(300, {}, noise);
      const Outcome<BaselineResult> base = ComputeBaseline(trace, c.method);
      ASSERT_TRUE(base.ok()) << c.name;
      // The same step is given to the code under test as the weight of a sample, so both sides are
      // in signal times seconds.
      areas.push_back(base->corrected.sum() * dt);
    }
    // 20000 draws know the spread to about 0.5 %, well within the 3 % allowed.
    ExpectRelative(u->area.u, Spread(areas), 0.03, c.name);
  }
}

TEST(Uncertainty, FittedAreaOnALinearBaselineMatchesAMonteCarloOfRefits) {
  constexpr Eigen::Index kSamples = 300;
  constexpr int kDraws = 1500;
  const BaselineMethod method = Linear(8);
  FitOptions options;
  // The fit is told the same noise the traces are drawn with, so its own errors can be compared
  // with the observed spread.
  options.noiseSigma = kNoise;
  ComponentSetup setup;
  setup.shape = PeakShape::Gauss;
  // Deliberately off the true 600, 30 and 6, so that every refit has some way to go.
  setup.start = {550, 31, 7};
  const std::vector<int> first{0};
  synthetic::Noise noise(4242);
  std::vector<double> areas;
  double predicted = 0.0, fitOnly = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const Trace trace = NoisyPeak(kSamples, {}, noise);
    const Outcome<BaselineResult> base = ComputeBaseline(trace, method);
    ASSERT_TRUE(base.ok());
    const Outcome<PeakFit> fit = FitPeaks(trace, base->corrected, {&setup, 1}, options);
    // A failed or ill-conditioned fit would distort the spread, so one of them ends the test
    // instead of being skipped.
    ASSERT_TRUE(fit.ok() && fit->converged && fit->wellConditioned);
    const Outcome<UncertainArea> u = FittedAreaUncertainty(*fit, first, trace, method);
    ASSERT_TRUE(u.ok()) << u.reason();
    const Estimate& area = fit->components[0].area;
    // Once is enough for this comparison, since it relates two numbers from the same fit and needs
    // no statistics.
    if (i == 0) {
      // Without the baseline's share the u is the fit's own error.
      const Outcome<UncertainArea> own =
          FittedAreaUncertainty(*fit, first, trace, BaselineMethod{});
      ASSERT_TRUE(own.ok());
      ExpectRelative(own->area.u, *area.error, 1e-6, "the fit's own error");
      EXPECT_DOUBLE_EQ(u->area.value, area.value);
    }
    areas.push_back(area.value);
    // Variances are summed, not the u's themselves: each draw predicts its own u, and the root of
    // the mean square is what compares with a standard deviation.
    predicted += u->area.u * u->area.u;
    fitOnly += *area.error * *area.error;
  }
  const double spread = Spread(areas);
  // 1500 refits know the spread to about 2 %.
  ExpectRelative(std::sqrt(predicted / kDraws), spread, 0.06, "with the baseline");
  // The baseline's share is no rounding: the fit's error alone falls short.
  EXPECT_LT(std::sqrt(fitOnly / kDraws), 0.85 * spread);
}

TEST(Uncertainty, AreaOnABaselineNotPropagatedOrRefused) {
  synthetic::Noise noise(5);
  const Trace trace = NoisyPeak(300, {}, noise);
  const double dt = kSamplePeriodSeconds;
  BaselineMethod als;
  als.kind = BaselineKind::Als;
  const Outcome<UncertainArea> smooth = SummedAreaUncertainty(10.0, trace, als, kNoise, dt);
  ASSERT_TRUE(smooth.ok()) << smooth.reason();
  EXPECT_TRUE(HasNote(smooth->notes, reason::kBaselineNotPropagated));
  // The smoothing baseline still gets a number, the noise of the plain sum: 0.2 * 4 * sqrt(300),
  // about 13.9. The note tells the reader that the baseline's share is not in it.
  ExpectRelative(smooth->area.u, dt * kNoise * std::sqrt(300.0), 1e-12, "als: the samples' own");

  struct Case {
    const char* name;
    BaselineMethod method;
    double sigma, perSample;
    const char* refusal;
  };
  // Two windows of 151 samples need 302 of the 300 available, while 150 per end just fits in the
  // test above.
  const std::vector<Case> cases{
      {"ends overlap", Linear(151), kNoise, dt, reason::kEndWindowInvalid},
      {"noise not a number", Linear(5), kNaN, dt, reason::kUncertaintyInputNotFinite},
      {"negative noise", Linear(5), -1.0, dt, reason::kUncertaintyInputNotFinite},
      {"no sample step", Linear(5), kNoise, 0.0, reason::kUncertaintyInputNotFinite},
  };
  for (const Case& c : cases) {
    const Outcome<UncertainArea> u =
        SummedAreaUncertainty(10.0, trace, c.method, c.sigma, c.perSample);
    ASSERT_FALSE(u.ok()) << c.name;
    EXPECT_EQ(u.reason(), c.refusal) << c.name;
  }

  // A fit with no standard errors, and components it does not hold.
  PeakFit fit;
  // A hand-built fit with only the fields these calls need: one Gaussian with three parameters,
  // none at a bound, and not yet marked as well conditioned.
  fit.grid.x = trace.time;
  fit.components.resize(1);
  fit.parameters = Eigen::Vector3d(600, 30, 6);
  fit.components[0].atBound = {false, false, false};
  // The fit holds one component, so index 1 is the first that doesn't exist.
  const std::vector<int> first{0}, beyond{1};
  EXPECT_EQ(FittedAreaUncertainty(fit, first, trace, Linear(5)).reason(), reason::kIllConditioned);
  // With the conditioning settled, the remaining refusals can only come from the list of
  // components.
  fit.wellConditioned = true;
  EXPECT_EQ(FittedAreaUncertainty(fit, beyond, trace, Linear(5)).reason(),
            reason::kComponentNotInFit);
  // An empty selection is refused, not reported as an area of 0 with no uncertainty.
  EXPECT_EQ(FittedAreaUncertainty(fit, {}, trace, Linear(5)).reason(), reason::kNoComponents);
}
