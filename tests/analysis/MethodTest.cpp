/*
 * Runs whole analyses on made-up data with known answers and holds the results of ApplyMethod and
 * ResolveCut against them. PeaksOnSlope turns a list of Peak values into a Series, WholeCut gives
 * a Method that spans it, and Run hands the series over; recovered components then go to
 * ExpectRecovered, which measures a miss in the fit's own standard errors. Tables of cases cover
 * the kinds of cut and the refusals, the latter told apart by their reasons. The noise has a fixed
 * seed, so a failure repeats exactly.
 */
#include "Method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "MethodReasons.h"
#include "PeakDetect.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;

namespace {

// A data file's two series as the analysis receives them.
struct Series {
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  std::vector<std::int32_t> steps;

  // Unless withSteps is set, the step starts stay nullopt, which stands for a run with no step
  // log. The span views this object's own vector, so the Series has to outlive the RunSeries.
  RunSeries Run(bool withSteps = false) const {
    RunSeries run{voltage, temperature, std::nullopt};
    if (withSteps) run.stepStarts = std::span<const std::int32_t>(steps);
    return run;
  }
};

struct Peak {
  double height, centre, fwhm;
  double Area() const {
    // The integral of a Gaussian given by its full width at half maximum. The factor is about
    // 1.0645, so a peak 800 high and 30 s wide has an area of about 25,547.
    return height * fwhm * std::sqrt(std::numbers::pi / (4 * std::numbers::ln2));
  }
};

// Gaussian peaks in time on a sloped baseline with noise of 5 counts, the
// temperature a 10 K/min ramp from 50 ℃.
Series PeaksOnSlope(const std::vector<Peak>& peaks, int samples = 1500, std::uint64_t seed = 7) {
  Series s;
  synthetic::Noise noise(seed);
  for (int i = 0; i < samples; ++i) {
    const double t = i * kSamplePeriodSeconds;
    // The slope adds 2 counts a second, some 600 over the default 300 s, so the areas come out
    // wrong unless the baseline is taken off first.
    double y = 1000.0 + 2.0 * t + 5.0 * noise.Next();
    for (const Peak& p : peaks) y += synthetic::Gauss(t, p.height, p.centre, p.fwhm);
    s.voltage.push_back(static_cast<std::int32_t>(std::lround(y)));
    s.temperature.push_back(static_cast<float>(50.0 + t / 6.0));
  }
  return s;
}

Method WholeCut(const Series& s) {
  Method method;
  // Both ends of a cut are inclusive, hence the minus one: 1500 samples give 0 to 1499.
  method.cut = SampleCut{0, static_cast<int>(s.voltage.size()) - 1};
  method.baseline.endSamples = 50;
  return method;
}

void ExpectRecovered(const ComponentResult& c, const Peak& truth, double sigmas = 3.0) {
  // An ASSERT in a helper leaves only the helper: it guards the dereference below, while the
  // calling test goes on.
  ASSERT_TRUE(c.area.error.has_value());
  EXPECT_NEAR(c.area.value, truth.Area(), sigmas * *c.area.error) << "area at " << truth.centre;
  ASSERT_TRUE(c.centreTime.error.has_value());
  EXPECT_NEAR(c.centreTime.value, truth.centre, sigmas * *c.centreTime.error);
}

const std::vector<Peak> kTwoPeaks{{800, 120, 30}, {500, 165, 25}};

TEST(ApplyMethodTest, FindsTwoOverlappingPeaksOnASlopeAndRecoversTheirAreas) {
  const Series s = PeaksOnSlope(kTwoPeaks);
  Method method = WholeCut(s);
  // The 2 is an upper limit, not a demand: the shoulder test below allows 3 components and gets 2.
  method.peaks.components = PeakDetection{2, PeakShape::Gauss};
  const Outcome<MethodResult> result = ApplyMethod(s.Run(), method);
  ASSERT_TRUE(result) << result.reason();
  ASSERT_EQ(result->fit.components.size(), 2u);
  ExpectRecovered(result->fit.components[0], kTwoPeaks[0]);
  ExpectRecovered(result->fit.components[1], kTwoPeaks[1]);
  EXPECT_TRUE(result->fit.converged);
  EXPECT_TRUE(result->warnings.empty());
  EXPECT_EQ(result->cut.first, 0);
  EXPECT_EQ(result->cut.last, 1499);
  ASSERT_TRUE(result->fwhmSeconds[1].has_value());
  EXPECT_NEAR(result->fwhmSeconds[1]->value, 25.0, 3.0 * *result->fwhmSeconds[1]->error);
}

// The detector's lag takes the bed's temperature for each signal sample: on
// a 10 K/min ramp Tm reads 10/60 x lag lower, the fit in time is the same,
// and a cut at the file's start loses the samples that have no record that
// long before them.
TEST(ApplyMethodTest, TheDetectorsLagGivesEachSampleTheBedsTemperature) {
  constexpr double kLag = 16.0;
  const Series s = PeaksOnSlope(kTwoPeaks);
  for (const int first : {200, 0}) {
    SCOPED_TRACE(first);
    Method method = WholeCut(s);
    method.cut = SampleCut{first, 1499};
    method.peaks.components = PeakDetection{2, PeakShape::Gauss};
    const Outcome<MethodResult> recorded = ApplyMethod(s.Run(), method);
    method.detectorLagSeconds = kLag;
    const Outcome<MethodResult> lagged = ApplyMethod(s.Run(), method);
    ASSERT_TRUE(recorded && lagged) << recorded.reason() << lagged.reason();
    // A lag of 16 s is 80 sample periods of 0.2 s, so a cut from sample 0 first finds a
    // temperature at sample 80, while a cut from 200 keeps its start.
    EXPECT_EQ(lagged->cut.first, first == 0 ? 80 : first);
    EXPECT_EQ(lagged->cut.last, 1499);
    ASSERT_EQ(lagged->fit.components.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      const ComponentResult& r = recorded->fit.components[k];
      const ComponentResult& l = lagged->fit.components[k];
      // The ramp rises a sixth of a degree a second, so 16 s earlier the bed was 16/6, about 2.67,
      // degrees cooler.
      EXPECT_NEAR(l.tm.value, r.tm.value - kLag / 6.0, 0.05);
      EXPECT_NEAR(l.centreTime.value, r.centreTime.value, 0.5);
    }
  }
  Method method = WholeCut(s);
  // A negative lag would call for temperatures recorded after the sample, and 1e300 s is more
  // sample periods than an integer can hold; both have to come back as refusals.
  method.detectorLagSeconds = -1.0;
  EXPECT_FALSE(ApplyMethod(s.Run(), method).ok());
  method.detectorLagSeconds = 1e300;
  EXPECT_FALSE(ApplyMethod(s.Run(), method).ok());
}

TEST(ApplyMethodTest, AddsAShoulderThatStandsOutOfTheResidualsOnly) {
  const std::vector<Peak> shoulder{{800, 120, 30}, {400, 148, 22}};
  const Series s = PeaksOnSlope(shoulder);
  Method method = WholeCut(s);
  // Room for three where only two exist: the second has to come from what the first leaves over,
  // and the third has to be turned down.
  method.peaks.components = PeakDetection{3, PeakShape::Gauss};
  const Outcome<MethodResult> result = ApplyMethod(s.Run(), method);
  ASSERT_TRUE(result) << result.reason();
  // The signal itself shows one peak.
  ASSERT_EQ(DetectPeaks(result->baseline.corrected, {})->size(), 1u);
  // Two, not three: a third component does not pay for itself.
  ASSERT_EQ(result->fit.components.size(), 2u);
  ExpectRecovered(result->fit.components[0], shoulder[0], 4.0);
  ExpectRecovered(result->fit.components[1], shoulder[1], 4.0);
}

TEST(ApplyMethodTest, GivenComponentsTakeTheirMissingStartsFromThePeaksFound) {
  const Series s = PeaksOnSlope(kTwoPeaks);
  Method method = WholeCut(s);
  // The first given whole, the second's start found; its width held.
  ComponentChoice first{PeakShape::Gauss, std::vector<ParameterSetup>(3)};
  first.parameters[0].start = 700;
  first.parameters[1].start = 118;
  first.parameters[2].start = 28;
  ComponentChoice second{PeakShape::Gauss, std::vector<ParameterSetup>(3)};
  // Start 25, the two optionals in the middle left empty, and fixed set. Height and centre have no
  // start, so they must come from the detected peak at 165 s and not from the one at 120 s, which
  // belongs to the first component.
  second.parameters[2] = {25.0, std::nullopt, std::nullopt, true};
  method.peaks.components = ComponentList{first, second};
  const Outcome<MethodResult> result = ApplyMethod(s.Run(), method);
  ASSERT_TRUE(result) << result.reason();
  ASSERT_EQ(result->fit.components.size(), 2u);
  ExpectRecovered(result->fit.components[0], kTwoPeaks[0]);
  EXPECT_NEAR(result->fit.components[1].centreTime.value, 165.0, 1.0);
  // Exact equality, since a fixed parameter does not move from its start; as nothing was
  // estimated, it has no error either.
  EXPECT_EQ(result->fit.components[1].parameters[2].value, 25.0);
  EXPECT_FALSE(result->fit.components[1].parameters[2].error.has_value());
}

TEST(ApplyMethodTest, RefusesWhatItCannotDo) {
  const Series peaks = PeaksOnSlope(kTwoPeaks);
  const Series flat = PeaksOnSlope({});
  Method method = WholeCut(peaks);
  Method three = method;
  three.peaks.components = ComponentList(3, {PeakShape::Gauss, std::vector<ParameterSetup>(3)});
  Method unfixable = method;
  ComponentChoice fixedWithoutStart{PeakShape::Gauss, std::vector<ParameterSetup>(3)};
  // A fixed parameter is held at its start, so without a start there is no value to hold it at.
  fixedWithoutStart.parameters[2].fixed = true;
  unfixable.peaks.components = ComponentList{fixedWithoutStart};
  Method pulseOnTemperature = method;
  pulseOnTemperature.axis = XAxis::Temperature;
  // These quantities lack a standard too, so the reason expected below also shows that the axis is
  // checked before the standard.
  pulseOnTemperature.pulse = PulseQuantities{};
  Method noStandard = method;
  noStandard.pulse = PulseQuantities{};
  const struct {
    const Series& series;
    const Method& method;
    const char* reason;
  } cases[] = {
      {flat, method, reason::kNoPeakFound},
      {peaks, three, reason::kTooFewPeaksForComponents},
      {peaks, unfixable, reason::kFixedWithoutStart},
      {peaks, pulseOnTemperature, reason::kPulseNeedsTimeAxis},
      {peaks, noStandard, reason::kPulseWithoutStandard},
  };
  for (const auto& c : cases) {
    const Outcome<MethodResult> result = ApplyMethod(c.series.Run(), c.method);
    ASSERT_FALSE(result) << c.reason;
    EXPECT_EQ(result.reason(), c.reason);
  }
}

TEST(ResolveCutTest, FindsTheSamplesOfEachKindOfCut) {
  Series s;
  // Up from 20 ℃ to 320 ℃ over 300 samples, then down again.
  for (int i = 0; i < 600; ++i) {
    s.voltage.push_back(0);
    s.temperature.push_back(static_cast<float>(i < 300 ? 20 + i : 320 - (i - 300)));
  }
  s.steps = {0, 100, 250};
  // Worked by hand: a sample cut past the data stops at 599. 10.1 s is 50.5 periods and goes up to
  // sample 51, while 20.0 s is sample 100 itself. 100 to 200 degrees is samples 80 to 180, and the
  // way down, 420 to 520, is left out. Steps count from 1 and end just before the next one starts.
  const struct {
    Cut cut;
    int first, last;
  } cases[] = {
      {SampleCut{10, 5000}, 10, 599},
      {TimeCut{10.1, 20.0}, 51, 100},
      {TimeCut{0.0, 0.2}, 0, 1},
      // The first pass only: up, and down again while it stays in the range.
      {TemperatureCut{100.0, 200.0}, 80, 180},
      {TemperatureCut{300.0, 400.0}, 280, 320},
      {StepCut{2, 2}, 100, 249},
      {StepCut{1, 2}, 0, 249},
      {StepCut{3, 3}, 250, 599},
  };
  for (const auto& c : cases) {
    const Outcome<SampleRange> range = ResolveCut(s.Run(true), c.cut);
    ASSERT_TRUE(range) << range.reason();
    EXPECT_EQ(range->first, c.first) << c.cut.index();
    EXPECT_EQ(range->last, c.last) << c.cut.index();
  }
}

TEST(ResolveCutTest, TheNoiseOfTheRecordedTemperatureAtTheEdgesDoesNotEndThePass) {
  Series s;
  // Sample 1 is the first at 100 or more, and the dip to 98.7 after it does not end the pass. Nor
  // does 110.5 at sample 7, so 109.9 at sample 8 still counts. After 111.2 at sample 9 the pass is
  // over, and the later 109 and 100 are not taken.
  s.temperature = {95,     100.3f, 98.7f,  100.6f, 101.5f, 103, 105,
                   110.5f, 109.9f, 111.2f, 109,    100,    98};
  s.voltage.assign(s.temperature.size(), 0);
  const Outcome<SampleRange> range = ResolveCut(s.Run(), TemperatureCut{100.0, 110.0});
  ASSERT_TRUE(range) << range.reason();
  EXPECT_EQ(range->first, 1);
  EXPECT_EQ(range->last, 8);
}

TEST(ResolveCutTest, RefusesCutsThatHoldNoSamples) {
  Series s;
  for (int i = 0; i < 100; ++i) {
    s.voltage.push_back(0);
    s.temperature.push_back(static_cast<float>(20 + i));
  }
  // With only 100 samples, step 3 is in the log but starts at 150, after the data; step 4 is not
  // in the log at all. The two have different reasons.
  s.steps = {0, 50, 150};
  const struct {
    Cut cut;
    bool withSteps;
    const char* reason;
  } cases[] = {
      {TemperatureCut{500.0, 600.0}, true, reason::kTemperatureCutEmpty},
      {TemperatureCut{60.0, 50.0}, true, reason::kCutRangeReversed},
      {TimeCut{100.0, 200.0}, true, reason::kTimeCutEmpty},
      {StepCut{1, 1}, false, reason::kNoStepLog},
      {StepCut{2, 4}, true, reason::kStepNotInLog},
      {StepCut{2, 1}, true, reason::kStepsReversed},
      {StepCut{3, 3}, true, reason::kStepAfterData},
  };
  for (const auto& c : cases) {
    const Outcome<SampleRange> range = ResolveCut(s.Run(c.withSteps), c.cut);
    ASSERT_FALSE(range) << c.reason;
    EXPECT_EQ(range.reason(), c.reason);
  }
}

TEST(ApplyMethodTest, APolynomialWithoutRegionsIsFittedThroughTheCutsEnds) {
  const Series s = PeaksOnSlope(kTwoPeaks);
  Method method = WholeCut(s);
  method.baseline = BaselineMethodFromName("poly:2").value();
  const Outcome<MethodResult> result = ApplyMethod(s.Run(), method);
  ASSERT_TRUE(result) << result.reason();
  // The result names the regions really used, although the method gave none: 150 samples at each
  // end, a tenth of this cut.
  ASSERT_EQ(result->baselineMethod.regions.size(), 2u);
  EXPECT_EQ(result->baselineMethod.regions[0].first, 0);
  EXPECT_EQ(result->baselineMethod.regions[0].last, 149);
  EXPECT_EQ(result->baselineMethod.regions[1].first, 1350);
  EXPECT_EQ(result->baselineMethod.regions[1].last, 1499);
  ExpectRecovered(result->fit.components[0], kTwoPeaks[0]);
}

// Ten pulses of a loop whose full pulse has the area 300 mV x samples: the
// first six partly taken up by the sample, the last four saturated.
TEST(ApplyMethodTest, PulseResultsFromTheFittedPulsesAgreeWithTheirClosedForm) {
  const double fullArea = 300.0;                                      // mV x samples
  // 300 mV x samples is 300 x 1000 µV x 0.2 s = 60,000 µV x s; divided by 8 s x 1.0645, that makes
  // a full pulse about 7,046 high.
  const double fullHeight = fullArea * 1000.0 * kSamplePeriodSeconds  // µV x s
                            / (8.0 * std::sqrt(std::numbers::pi / (4 * std::numbers::ln2)));
  const double taken[] = {0.9, 0.7, 0.45, 0.2, 0.1, 0.02, 0, 0, 0, 0};
  std::vector<Peak> pulses;
  double left = 0.0;
  for (int k = 0; k < 10; ++k) {
    pulses.push_back({fullHeight * (1.0 - taken[k]), 60.0 + 60.0 * k, 8.0});
    left += 1.0 - taken[k];
  }
  const Series s = PeaksOnSlope(pulses, 3300);
  Method method = WholeCut(s);
  method.peaks.components = PeakDetection{10, PeakShape::Gauss};
  PulseQuantities q;
  // The last four pulses, of which nothing is taken up, set the size of a full one. Counting a
  // partly taken pulse among them would lower that size and with it the adsorbed volume.
  q.saturatedPeaks = 4;
  q.loopVolumeMl = 0.05;
  q.massG = 0.2;
  q.metalFraction = 0.01;
  q.atomicMass = 195.08;
  q.crossSectionNm2 = 0.089;
  q.densityGPerMl = 21.45;
  method.pulse = q;
  const Outcome<MethodResult> result = ApplyMethod(s.Run(), method);
  ASSERT_TRUE(result) << result.reason();
  ASSERT_EQ(result->fit.components.size(), 10u);
  EXPECT_NEAR(result->pulseAreas.back(), fullArea, 0.01 * fullArea);
  ASSERT_TRUE(result->pulse.has_value());
  // The shares taken add up to 2.37 pulses, so this is 2.37 x 0.05 = 0.1185 ml.
  const double adsorbed = (10.0 - left) * q.loopVolumeMl;
  const Estimate& va = result->pulse->adsorbedVolumeMl;
  ASSERT_TRUE(va.error.has_value());
  EXPECT_NEAR(va.value, adsorbed, 3.0 * *va.error);
  const Estimate& d = result->pulse->dispersion;
  ASSERT_TRUE(d.error.has_value());
  // Moles adsorbed over moles of metal, with 22414 ml to a mole of gas. The expected value starts
  // from the computed volume, not the true one, so only rounding separates the two sides and 1e-9
  // is enough.
  EXPECT_NEAR(d.value,
              va.value * q.stoichiometry * q.atomicMass / (q.massG * q.metalFraction * 22414.0),
              1e-9);
  EXPECT_GT(*d.error, 0.0);
}

TEST(MethodTest, EqualityCountsWhatEachKindUses) {
  Method a, b;
  b.baseline.lambda = 5.0;  // the linear baseline has no lambda
  EXPECT_EQ(a, b);
  // The number of end samples does shape a linear baseline, so here it makes the methods differ.
  b.baseline.endSamples = 9;
  EXPECT_NE(a, b);
  Method c;
  c.peaks.program.ratePerMinute = 3.0;  // recorded: no rate
  EXPECT_EQ(a, c);
  c.peaks.program.source = TemperatureProgram::Source::Linear;
  EXPECT_NE(a, c);
}

}  // namespace
