/*
 * Fits peak shapes to made-up traces and checks that the known parameters come back, that the
 * stated errors match the real scatter, and that bad input is refused with its reason.
 * TwoGaussTrace and Desorb supply signals with known parameters. Starts are typed in through
 * Starting or come from DetectPeaks and GuessComponents, and FitPeaks turns them into components
 * with errors, flags and notes. It gets the corrected signal beside the trace, so a baseline has
 * to be taken off before the call. Seeds are fixed, so each run sees the same noise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Baseline.h"
#include "PeakFit.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A component with its starting values and the default bounds.
ComponentSetup Starting(PeakShape shape, std::vector<double> start) {
  ComponentSetup setup;
  setup.shape = shape;
  setup.start = std::move(start);
  return setup;
}

// Recovered within three of its stated standard errors, the error itself
// neither missing nor absurd (under the given share of the value).
void ExpectWithin(const Estimate& e, double truth, double share, const char* what) {
  // Leaves only this helper when the error is missing, before it is dereferenced below; the
  // calling test goes on.
  ASSERT_TRUE(e.error.has_value()) << what;
  EXPECT_LT(std::abs(e.value - truth), 3.0 * *e.error)
      << what << " " << e.value << " +- " << *e.error;
  EXPECT_LT(*e.error, share * std::abs(truth)) << what;
  EXPECT_GT(*e.error, 0.0) << what;
}

// Two Gaussians that overlap to a shoulder, on a sloped baseline, with
// noise of 5 counts.
struct TwoGauss {
  // The centres are 30 s apart with widths of 30 and 25 s. A test can change single members, as
  // the one with twin components does by setting h2 to zero.
  double h1 = 800, c1 = 120, w1 = 30, h2 = 500, c2 = 150, w2 = 25;
};

Trace TwoGaussTrace(const TwoGauss& g, std::uint64_t seed) {
  Trace trace = synthetic::Ramp(1500, 50.0, 10.0);
  synthetic::Noise noise(seed);
  for (Eigen::Index i = 0; i < trace.size(); ++i) {
    const double t = trace.time[i];
    // The line under the peaks rises from 100 to about 160 counts over the 300 s of the trace.
    trace.signal[i] = 100.0 + 0.2 * t + synthetic::Gauss(t, g.h1, g.c1, g.w1) +
                      synthetic::Gauss(t, g.h2, g.c2, g.w2) + 5.0 * noise.Next();
  }
  return trace;
}

// Off the truth by 100 counts in height and by 5 to 10 s in centre and width, so the fit has to
// move to succeed.
const std::vector<ComponentSetup> kTwoGaussStart{Starting(PeakShape::Gauss, {700, 115, 20}),
                                                 Starting(PeakShape::Gauss, {400, 160, 20})};

Outcome<PeakFit> FitTwoGauss(const Trace& trace) {
  const Outcome<BaselineResult> base = LinearBaseline(trace, 50);
  return FitPeaks(trace, base->corrected, kTwoGaussStart);
}

double GaussArea(double h, double w) {
  // About 1.0645 x height x width: 25,547 for the first default peak and 13,306 for the second, or
  // fractions of 0.658 and 0.342.
  return h * w * std::sqrt(std::numbers::pi / std::numbers::ln2) / 2;
}

bool AllFinite(const PeakFit& fit) {
  bool finite = fit.fitted.allFinite() && fit.residuals.allFinite() &&
                std::isfinite(fit.rSquared) && std::isfinite(fit.reducedChiSquare) &&
                fit.parameters.allFinite();
  for (const ComponentResult& c : fit.components) {
    for (const Estimate* e :
         {&c.centre, &c.centreTime, &c.tm, &c.height, &c.fwhm, &c.area, &c.areaFraction}) {
      // A missing error is allowed, since a fit withholds errors it cannot state; one that is
      // present has to be finite.
      finite = finite && std::isfinite(e->value) && (!e->error || std::isfinite(*e->error));
    }
  }
  return finite;
}

// Desorption by its rate equation, integrated with fine RK4 steps, on the
// ramp of the trace (which starts at 50 degrees Celsius).
std::vector<double> Desorb(const Trace& trace, double area, double energy, double nu,
                           double perMinute) {
  const auto k = [&](double t) {
    // The exponent needs kelvin, and the energy comes in kJ/mol, hence the offset here and the
    // factor of 1000 below.
    const double kelvin = 50.0 + perMinute / 60.0 * t + kKelvinOffset;
    return nu * std::exp(-energy * 1000.0 / (kGasConstant * kelvin));
  };
  std::vector<double> rate;
  double theta = 1.0, t = 0.0;
  const double h = kSamplePeriodSeconds / 20;
  for (Eigen::Index i = 0; i < trace.size(); ++i) {
    // The first sample gets the rate at t = 0 with the coverage still 1. Each later one is reached
    // by 20 steps of 0.01 s from the one before, so t keeps pace with the samples.
    for (int s = 0; i > 0 && s < 20; ++s) {
      // Fourth-order Runge-Kutta for a coverage that falls at the rate k x theta; the two middle
      // slopes are taken half a step on.
      const double k1 = -k(t) * theta, k2 = -k(t + h / 2) * (theta + h / 2 * k1);
      const double k3 = -k(t + h / 2) * (theta + h / 2 * k2), k4 = -k(t + h) * (theta + h * k3);
      theta += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
      t += h;
    }
    // The coverage falls from 1 towards 0, so the integral of this rate over a complete desorption
    // is the given area.
    rate.push_back(area * k(t) * theta);
  }
  return rate;
}

}  // namespace

TEST(PeakFit, RecoversTwoOverlappingGaussiansOnASlopedBaseline) {
  const TwoGauss g;
  const Trace trace = TwoGaussTrace(g, 3);
  const Outcome<PeakFit> fit = FitTwoGauss(trace);
  ASSERT_TRUE(fit.ok()) << fit.reason();
  EXPECT_TRUE(fit->converged);
  EXPECT_TRUE(fit->wellConditioned);
  EXPECT_TRUE(fit->notes.empty());
  EXPECT_GT(fit->rSquared, 0.999);
  EXPECT_NEAR(fit->reducedChiSquare, 1.0, 0.2);
  // Three parameters for each of two peaks; the line under them was taken off beforehand and does
  // not count.
  EXPECT_EQ(fit->degreesOfFreedom, 1500 - 6);
  const struct { double h, c, w; } truth[] = {{g.h1, g.c1, g.w1}, {g.h2, g.c2, g.w2}};
  double totalArea = GaussArea(g.h1, g.w1) + GaussArea(g.h2, g.w2);
  for (int k = 0; k < 2; ++k) {
    const ComponentResult& c = fit->components[k];
    ExpectWithin(c.height, truth[k].h, 0.01, "height");
    ExpectWithin(c.centre, truth[k].c, 0.001, "centre");
    ExpectWithin(c.fwhm, truth[k].w, 0.01, "fwhm");
    ExpectWithin(c.area, GaussArea(truth[k].h, truth[k].w), 0.01, "area");
    ExpectWithin(c.areaFraction, GaussArea(truth[k].h, truth[k].w) / totalArea, 0.01, "fraction");
    // On a time axis the centre is the time; Tm is the ramp's temperature there.
    EXPECT_EQ(c.centreTime.value, c.centre.value);
    ExpectWithin(c.tm, 50.0 + truth[k].c / 6.0, 0.001, "Tm");
    // On this ramp Tm rises by 1/6 degree for each second the centre moves, so its error is the
    // centre's divided by 6.
    EXPECT_NEAR(*c.tm.error, *c.centre.error / 6.0, 1e-9);
    EXPECT_EQ(c.curve.size(), trace.size());
  }
  EXPECT_NEAR(fit->components[0].areaFraction.value + fit->components[1].areaFraction.value, 1.0,
              1e-12);
  // Model and residuals have to add up to the corrected signal at each sample, not just on
  // average, so the largest gap is what is tested.
  EXPECT_LT((fit->fitted + fit->residuals - (trace.signal - LinearBaseline(trace, 50)->baseline))
                .cwiseAbs()
                .maxCoeff(),
            1e-9);
}

TEST(PeakFit, StatedErrorsMatchTheScatterOverManyNoises) {
  // The pulls (fit - truth) / error of a good error estimate have a spread
  // of one.
  const TwoGauss g;
  const int runs = 40;
  double areaPulls = 0.0, centrePulls = 0.0, fractionPulls = 0.0;
  for (int seed = 100; seed < 100 + runs; ++seed) {
    const Outcome<PeakFit> fit = FitTwoGauss(TwoGaussTrace(g, seed));
    ASSERT_TRUE(fit.ok() && fit->converged);
    const ComponentResult& second = fit->components[1];
    const double area = GaussArea(g.h2, g.w2);
    const double fraction = area / (area + GaussArea(g.h1, g.w1));
    // Errors stated too small push the mean square of these pulls above 1, errors stated too large
    // push it below.
    areaPulls += std::pow((second.area.value - area) / *second.area.error, 2);
    centrePulls += std::pow((second.centre.value - g.c2) / *second.centre.error, 2);
    fractionPulls +=
        std::pow((second.areaFraction.value - fraction) / *second.areaFraction.error, 2);
  }
  for (double pulls : {areaPulls, centrePulls, fractionPulls}) {
    // The root mean square of 40 pulls itself scatters by about 1/sqrt(80), or 0.11, so the limits
    // leave roughly three times that on either side of 1.
    const double spread = std::sqrt(pulls / runs);
    EXPECT_GT(spread, 0.7);
    EXPECT_LT(spread, 1.35);
  }
}

TEST(PeakFit, RecoversThreeOverlappingTailingPeaksOnACurvedBaseline) {
  // Three EMG peaks of a TPD run over a bowed baseline.
  Trace trace = synthetic::Ramp(3000, 50.0, 10.0, 200);
  synthetic::Noise noise(17);
  const struct {
    double area, mu, sigma, tau;
  } truth[] = {{30000, 200, 10, 15}, {20000, 250, 8, 20}, {25000, 300, 12, 25}};
  Eigen::VectorXd bow(trace.size());
  for (Eigen::Index i = 0; i < trace.size(); ++i) {
    // Time from the trace's first sample, which is sample 200 of its run. The true mu values are
    // on this clock, so t0 is added wherever a start or a fitted mu is on the trace's own.
    const double t = trace.time[i] - trace.time[0];
    // The bow starts at 300, tops out near 433 after 333 s and is down to about 348 at the end.
    bow[i] = 300.0 + 0.8 * t - 0.0012 * t * t;
    double y = bow[i] + 4.0 * noise.Next();
    for (const auto& p : truth) y += synthetic::Emg(t, p.area, p.mu, p.sigma, p.tau);
    trace.signal[i] = y;
  }
  const double t0 = trace.time[0];
  const std::vector<ComponentSetup> start{Starting(PeakShape::Emg, {25000, t0 + 195, 12, 12}),
                                          Starting(PeakShape::Emg, {25000, t0 + 255, 12, 12}),
                                          Starting(PeakShape::Emg, {25000, t0 + 295, 12, 12})};

  // With the bow known, everything within three standard errors.
  const Outcome<PeakFit> known = FitPeaks(trace, trace.signal - bow, start);
  ASSERT_TRUE(known.ok()) << known.reason();
  EXPECT_TRUE(known->converged);
  EXPECT_TRUE(known->wellConditioned);
  for (int k = 0; k < 3; ++k) {
    const ComponentResult& c = known->components[k];
    ExpectWithin(c.area, truth[k].area, 0.01, "area");
    ExpectWithin(c.parameters[1], t0 + truth[k].mu, 0.001, "mu");
    ExpectWithin(c.parameters[2], truth[k].sigma, 0.05, "sigma");
    ExpectWithin(c.parameters[3], truth[k].tau, 0.05, "tau");
  }

  // With the bow taken as a parabola through quiet stretches at both ends.
  // The standard errors are those of the fit on the corrected signal: the
  // baseline's own uncertainty is not in them, so the check is against
  // tolerances (three times the worst of 60 noises) instead.
  const std::vector<SampleRange> quiet{{200, 700}, {2900, 3199}};
  // The ranges count samples from the start of the run, not of the trace: 200 to 700 is the
  // trace's first 100 s and 2900 to 3199 its last 60 s, both clear of the peaks.
  const Outcome<BaselineResult> base = PolynomialBaseline(trace, 2, quiet);
  ASSERT_TRUE(base.ok()) << base.reason();
  EXPECT_LT((base->baseline - bow).cwiseAbs().maxCoeff(), 4.0);
  const Outcome<PeakFit> fit = FitPeaks(trace, base->corrected, start);
  ASSERT_TRUE(fit.ok()) << fit.reason();
  EXPECT_TRUE(fit->converged);
  for (int k = 0; k < 3; ++k) {
    const ComponentResult& c = fit->components[k];
    EXPECT_NEAR(c.area.value, truth[k].area, 0.03 * truth[k].area);
    EXPECT_NEAR(c.parameters[1].value, t0 + truth[k].mu, 0.3);
    EXPECT_NEAR(c.parameters[2].value, truth[k].sigma, 0.05 * truth[k].sigma);
    EXPECT_NEAR(c.parameters[3].value, truth[k].tau, 0.1 * truth[k].tau);
  }
}

TEST(PeakFit, RecoversADesorptionPeakOnTimeAndOnTemperature) {
  // 110 kJ/mol and 1e11 /s at 10 K/min from 50 degrees Celsius.
  Trace trace = synthetic::Ramp(9000, 50.0, 10.0);
  // At 10 degrees a minute the 9000 samples cover 1800 s and 300 degrees, enough for the whole
  // peak to rise and die away.
  const std::vector<double> clean = Desorb(trace, 60000.0, 110.0, 1e11, 10.0);
  synthetic::Noise noise(5);
  for (Eigen::Index i = 0; i < trace.size(); ++i) trace.signal[i] = clean[i] + 2.0 * noise.Next();
  const Eigen::VectorXd corrected = NoBaseline(trace)->corrected;
  const Outcome<std::vector<DetectedPeak>> peaks = DetectPeaks(corrected);
  ASSERT_EQ(peaks->size(), 1u);

  FitOptions onTime;
  FitOptions onTemperature;
  onTemperature.axis = XAxis::Temperature;
  FitOptions programmed;
  // The third setting takes its temperatures from a stated linear program at the same rate as the
  // recorded ramp, so the same answers are due.
  programmed.program.source = TemperatureProgram::Source::Linear;
  programmed.program.ratePerMinute = 10.0;
  for (const FitOptions* options : {&onTime, &onTemperature, &programmed}) {
    const auto start =
        GuessComponents(trace, corrected, *peaks, PeakShape::PolanyiWigner, *options);
    ASSERT_TRUE(start.ok());
    const Outcome<PeakFit> fit = FitPeaks(trace, corrected, *start, *options);
    ASSERT_TRUE(fit.ok()) << fit.reason();
    EXPECT_TRUE(fit->converged);
    EXPECT_TRUE(fit->wellConditioned);
    const ComponentResult& c = fit->components[0];
    // This parameter stays in counts x seconds on either axis; only the component's reported area,
    // checked further down, follows the axis.
    ExpectWithin(c.parameters[0], 60000.0, 0.01, "area");
    ExpectWithin(c.parameters[1], 110.0, 0.01, "Ea");
    // The pre-exponential factor is fitted as its logarithm, 11 for 1e11, and PreExponentialFactor
    // turns value and error back.
    ExpectWithin(c.parameters[2], 11.0, 0.01, "log10 nu");
    const Estimate nu = PreExponentialFactor(c);
    ExpectWithin(nu, 1e11, 0.1, "nu");
    // The same maximum, read on either axis.
    EXPECT_NEAR(c.tm.value, 50.0 + c.centreTime.value / 6.0, 1e-3);
    if (options->axis == XAxis::Temperature) {
      EXPECT_EQ(c.centre.value, c.tm.value);
      // One degree takes 6 s on this ramp, so 60,000 counts x seconds become 10,000 counts x
      // degrees; both tolerances are 0.6 % of the area.
      EXPECT_NEAR(c.area.value, 60000.0 / 6.0, 60.0);  // counts x degrees
    } else {
      EXPECT_EQ(c.centre.value, c.centreTime.value);
      EXPECT_NEAR(c.area.value, 60000.0, 360.0);  // counts x seconds
    }
  }
}

// Recorded to 0.1 degrees, a slow ramp repeats each temperature. The fit on
// that axis is made (no parabola through two samples at one place), and the
// sampled peak's maximum, which sits on one of them whatever the fit, has no
// error rather than an error of zero.
TEST(PeakFit, APeakOnRepeatedTemperaturesIsFittedItsMaximumWithoutAZeroError) {
  Trace trace = synthetic::Ramp(9000, 50.0, 10.0);
  const std::vector<double> clean = Desorb(trace, 60000.0, 110.0, 1e11, 10.0);
  // A step of 0.1 degrees lasts 0.6 s, so about three samples in a row share each temperature.
  for (double& t : trace.temperature) t = std::round(t * 10.0) / 10.0;
  synthetic::Noise noise(5);
  for (Eigen::Index i = 0; i < trace.size(); ++i) trace.signal[i] = clean[i] + 2.0 * noise.Next();
  const Eigen::VectorXd corrected = NoBaseline(trace)->corrected;
  const Outcome<std::vector<DetectedPeak>> peaks = DetectPeaks(corrected);
  ASSERT_EQ(peaks->size(), 1u);
  FitOptions options;
  options.axis = XAxis::Temperature;
  const auto start = GuessComponents(trace, corrected, *peaks, PeakShape::PolanyiWigner, options);
  ASSERT_TRUE(start.ok());
  const Outcome<PeakFit> fit = FitPeaks(trace, corrected, *start, options);
  ASSERT_TRUE(fit.ok()) << fit.reason();
  const ComponentResult& c = fit->components[0];
  for (const Estimate* e : {&c.centre, &c.tm, &c.centreTime}) {
    EXPECT_TRUE(!e->error || *e->error > 0.0);
  }
  ASSERT_TRUE(c.area.error.has_value());
  EXPECT_GT(*c.area.error, 0.0);
}

TEST(PeakFit, FindsItsOwnStartsFromDetectedPeaks) {
  // From the data file's series on: cut, baseline, detection, starts, fit.
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  synthetic::Noise noise(23);
  for (int i = 0; i < 4000; ++i) {
    const double t = i * kSamplePeriodSeconds;
    const double y = 50.0 + synthetic::Gauss(t, 900.0, 250.0, 40.0) +
                     synthetic::Gauss(t, 300.0, 500.0, 60.0) + 3.0 * noise.Next();
    voltage.push_back(static_cast<std::int32_t>(std::lround(y)));
    temperature.push_back(static_cast<float>(40.0 + t / 6.0));
  }
  // Samples 500 to 3500 run from 100 to 700 s and hold both peaks. Times stay on the file's clock,
  // which is why the centres are expected at 250 and 500 s and not at 150 and 400.
  const Outcome<Trace> trace = CutTrace(voltage, temperature, 500, 3500);
  ASSERT_TRUE(trace.ok());
  const Outcome<BaselineResult> base = LinearBaseline(*trace, 25);
  const Outcome<std::vector<DetectedPeak>> peaks = DetectPeaks(base->corrected);
  ASSERT_EQ(peaks->size(), 2u);
  // The data is Gaussian, so a Lorentz curve cannot match its flanks. All three shapes are
  // symmetric, though, and must still find the centres, so heights and areas are left unchecked.
  for (PeakShape shape : {PeakShape::Gauss, PeakShape::PseudoVoigt, PeakShape::Lorentz}) {
    const auto start = GuessComponents(*trace, base->corrected, *peaks, shape, {});
    const Outcome<PeakFit> fit = FitPeaks(*trace, base->corrected, *start);
    ASSERT_TRUE(fit.ok()) << fit.reason();
    EXPECT_TRUE(fit->converged) << ShapeName(shape);
    EXPECT_NEAR(fit->components[0].centre.value, 250.0, 0.5) << ShapeName(shape);
    EXPECT_NEAR(fit->components[1].centre.value, 500.0, 1.0) << ShapeName(shape);
    EXPECT_NEAR(fit->components[0].tm.value, 40.0 + 250.0 / 6.0, 0.1) << ShapeName(shape);
  }
}

TEST(PeakFit, SaysWhenTwoComponentsCannotBeToldApart) {
  // Twins on a single peak: any share of it between them fits as well.
  TwoGauss single;
  single.h2 = 0.0;
  const Trace trace = TwoGaussTrace(single, 3);
  const Eigen::VectorXd corrected = LinearBaseline(trace, 50)->corrected;
  const std::vector<ComponentSetup> twins{Starting(PeakShape::Gauss, {400, 120, 30}),
                                          Starting(PeakShape::Gauss, {400, 120, 30})};
  // With equal centres and widths the signal settles only the sum of the two heights: 400 and 400
  // give the same curve as 700 and 100, so neither height has an error of its own.
  const Outcome<PeakFit> fit = FitPeaks(trace, corrected, twins);
  ASSERT_TRUE(fit.ok()) << fit.reason();
  EXPECT_FALSE(fit->wellConditioned);
  EXPECT_EQ(fit->covariance.size(), 0);
  ASSERT_FALSE(fit->notes.empty());
  EXPECT_NE(std::find(fit->notes.begin(), fit->notes.end(), reason::kIllConditioned),
            fit->notes.end());
  for (const ComponentResult& c : fit->components) {
    EXPECT_FALSE(c.area.error.has_value());
    EXPECT_FALSE(c.parameters[0].error.has_value());
  }
  EXPECT_TRUE(AllFinite(*fit));
}

TEST(PeakFit, SaysWhenTheIterationsRanOut) {
  const Trace trace = TwoGaussTrace(TwoGauss{}, 3);
  FitOptions options;
  options.maxIterations = 1;
  const Outcome<PeakFit> fit =
      FitPeaks(trace, LinearBaseline(trace, 50)->corrected, kTwoGaussStart, options);
  // Running out of iterations is no refusal: the fit still comes back, flagged and noted, with
  // finite numbers.
  ASSERT_TRUE(fit.ok());
  EXPECT_FALSE(fit->converged);
  EXPECT_NE(std::find(fit->notes.begin(), fit->notes.end(), reason::kNotConverged),
            fit->notes.end());
  EXPECT_TRUE(AllFinite(*fit));
}

TEST(PeakFit, KeepsToItsBounds) {
  const TwoGauss g;
  const Trace trace = TwoGaussTrace(g, 3);
  const Eigen::VectorXd corrected = LinearBaseline(trace, 50)->corrected;
  // The first height may not pass 600 (it is 800); the second width is fixed.
  const std::vector<ComponentSetup> bounded{
      {PeakShape::Gauss, {700, 115, 20}, {0, 0, 1}, {600, 300, 100}},
      {PeakShape::Gauss, {400, 160, 25}, {0, 0, 25}, {kInf, 300, 25}}};
  const Outcome<PeakFit> fit = FitPeaks(trace, corrected, bounded);
  ASSERT_TRUE(fit.ok()) << fit.reason();
  const ComponentResult& first = fit->components[0];
  const ComponentResult& second = fit->components[1];
  // The value sits on the limit exactly. A parameter held there gets no error, while the free ones
  // beside it keep theirs.
  EXPECT_EQ(first.parameters[0].value, 600.0);
  EXPECT_TRUE(first.atBound[0]);
  EXPECT_FALSE(first.parameters[0].error.has_value());
  EXPECT_TRUE(first.parameters[1].error.has_value());
  EXPECT_EQ(second.parameters[2].value, 25.0);
  EXPECT_TRUE(second.atBound[2]);
  // Six parameters less the one whose equal bounds fix it. The first height ended on its bound but
  // was free to move, so it still counts.
  EXPECT_EQ(fit->degreesOfFreedom, 1500 - 5);
  EXPECT_NE(std::find(fit->notes.begin(), fit->notes.end(), reason::kParameterAtBound),
            fit->notes.end());
  EXPECT_TRUE(fit->wellConditioned);

  // Default bounds keep a width above one sample step and a centre on the cut.
  const std::vector<ComponentSetup> outside{Starting(PeakShape::Gauss, {800, -50, 0.01})};
  // A centre 50 s before the trace and a width far below the 0.2 s sample step are moved into the
  // default bounds, not refused.
  const Outcome<PeakFit> kept = FitPeaks(trace, corrected, outside);
  ASSERT_TRUE(kept.ok());
  EXPECT_GE(kept->components[0].fwhm.value, kSamplePeriodSeconds);
  EXPECT_GE(kept->components[0].centre.value, trace.time[0]);
}

TEST(PeakFit, GivesFiniteNumbersForAPeakThatIsNotThere) {
  Trace trace = synthetic::Ramp(500, 50.0, 10.0);
  synthetic::Noise noise(9);
  for (Eigen::Index i = 0; i < trace.size(); ++i) trace.signal[i] = 3.0 * noise.Next();
  for (PeakShape shape : {PeakShape::Gauss, PeakShape::Lorentz, PeakShape::PseudoVoigt,
                          PeakShape::Emg, PeakShape::PolanyiWigner}) {
    FitGrid grid = *MakeFitGrid(trace, {});
    PeakFacts looks{50.0, 10.0, 10.0, 100.0};
    const std::vector<ComponentSetup> one{Starting(shape, StartValues(shape, grid, looks, 250))};
    const Outcome<PeakFit> fit = FitPeaks(trace, trace.signal, one);
    // Either outcome will do for pure noise: a refusal that gives its reason, or a fit with no NaN
    // or infinity in it.
    if (!fit.ok()) {
      EXPECT_FALSE(fit.reason().empty());
      continue;
    }
    EXPECT_TRUE(AllFinite(*fit)) << ShapeName(shape);
  }
}

TEST(PeakFit, RefusesBadInputWithTheReason) {
  const Trace trace = TwoGaussTrace(TwoGauss{}, 3);
  const Eigen::VectorXd y = LinearBaseline(trace, 50)->corrected;
  Eigen::VectorXd broken = y;
  broken[7] = std::nan("");
  const ComponentSetup gauss = Starting(PeakShape::Gauss, {700, 115, 20});
  const std::vector<ComponentSetup> one{gauss};
  const std::vector<ComponentSetup> shortStart{Starting(PeakShape::Gauss, {700, 115})};
  const std::vector<ComponentSetup> reversed{
      {PeakShape::Gauss, {700, 115, 20}, {0, 200, 1}, {1e4, 100, 50}}};
  const std::vector<ComponentSetup> notANumber{Starting(PeakShape::Gauss, {700, std::nan(""), 20})};
  const std::vector<ComponentSetup> desorption{Starting(PeakShape::PolanyiWigner, {1000, 100, 12})};
  Trace tiny = synthetic::Ramp(5, 50.0, 10.0);
  tiny.signal << 0, 1, 3, 1, 0;
  Trace cold = trace;
  // -300 degrees Celsius is below zero kelvin, where the rate equation of the desorption shape has
  // no meaning.
  cold.temperature.setConstant(-300.0);
  FitOptions onTemperature;
  onTemperature.axis = XAxis::Temperature;
  FitOptions badRate;
  badRate.program.source = TemperatureProgram::Source::Linear;
  badRate.program.ratePerMinute = 0.0;
  // Two Gaussians have six parameters, one more than the five samples of the tiny trace.
  const std::vector<ComponentSetup> twoOnTiny{gauss, gauss};
  FitOptions noIterations;
  noIterations.maxIterations = 0;

  // The rows hold callables, so each fit runs in the loop below and not while the table is built.
  // They capture by reference, so the inputs above have to outlive the table.
  struct Case {
    std::function<Outcome<PeakFit>()> fit;
    const char* reason;
  } cases[] = {
      {[&] { return FitPeaks(trace, y, {}); }, reason::kNoComponents},
      {[&] { return FitPeaks(trace, y.head(100), one); }, reason::kSignalLengthDiffers},
      {[&] { return FitPeaks(trace, broken, one); }, reason::kSignalNotFinite},
      {[&] { return FitPeaks(trace, Eigen::VectorXd::Constant(y.size(), 4.0), one); },
       reason::kFlatSignal},
      {[&] { return FitPeaks(trace, y, shortStart); }, reason::kComponentSizeMismatch},
      {[&] { return FitPeaks(trace, y, reversed); }, reason::kBoundsReversed},
      {[&] { return FitPeaks(trace, y, notANumber); }, reason::kStartNotFinite},
      {[&] { return FitPeaks(tiny, tiny.signal, twoOnTiny); }, reason::kTooFewSamples},
      {[&] { return FitPeaks(cold, y, desorption); }, reason::kBelowAbsoluteZero},
      {[&] { return FitPeaks(trace, y, one, badRate); }, reason::kHeatingRateInvalid},
      {[&] { return FitPeaks(trace, y, one, noIterations); }, reason::kIterationsInvalid},
      {[&] {
         // The shared trace is const, so a copy is given the one temperature, which leaves the
         // temperature axis with no extent.
         Trace flat = trace;
         flat.temperature.setConstant(150.0);
         return FitPeaks(flat, y, one, onTemperature);
       },
       reason::kTemperatureAxisFlat},
  };
  for (const Case& c : cases) {
    const Outcome<PeakFit> fit = c.fit();
    EXPECT_FALSE(fit.ok()) << c.reason;
    EXPECT_EQ(fit.reason(), c.reason);
  }
}
