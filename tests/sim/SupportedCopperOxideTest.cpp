// The copper oxide with a dispersed and a bulk phase: two reduction peaks
// that overlap, and the truth the simulator tells about them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "AcidSample.h"
#include "CopperOxideSample.h"
#include "PhysicsBench.h"
#include "PlatinumSample.h"
#include "SupportedCopperOxideSample.h"

namespace kivsim {
namespace {

using namespace kivsim::testing;
using Phase = SupportedCopperOxideSample::Phase;
// Phase values also serve as indexes into the two-element arrays below and into the truth vector,
// so a loop over this list reaches both slots of each.
constexpr std::array kPhases = {Phase::Dispersed, Phase::Bulk};

struct TprPoint {
  double bedC = 0;
  double signal = 0;                 // µV above the baseline
  // Cumulative millilitres since the start of the run, not a rate; a rate comes from the
  // difference of two neighbouring points.
  std::array<double, 2> uptakeMl{};  // by phase
};

struct Tpr {
  std::vector<TprPoint> points;  // one per tick of the ramp
  double sampleUptakeMl = 0;
  double missingAtDetectorMl = 0;  // hydrogen that went in and did not come out
  // Share of each phase reduced, from 0 to 1, read after the trailing run and not at the last
  // point.
  std::array<double, 2> reduced{};
};

// A reduction in 10 % H2 at 30 ml/min from room temperature, until the
// sample is reduced in full.
Tpr RunReduction(int rateCPerMin) {
  Bench b(SampleKind::SupportedCopperOxide);
  // The cast is unchecked and relies on the sample kind given to the bench above. It is a
  // reference into the bench, so later reads see the sample as it stands after each tick.
  const auto& cuo = static_cast<const SupportedCopperOxideSample&>(b.physics.GasPath().Sample());
  b.state.flows[0] = Channel(kHydrogen, 10, 30);
  // Ten minutes of gas flow before any heating give the level that is subtracted from each later
  // signal.
  const double baseline = b.Run(600);
  const auto& path = b.physics.GasPath();
  // Both counters are running totals that already hold the gas of the baseline run. These
  // snapshots let the balance at the end count the ramp alone.
  const double inBefore = path.IntoTube()[Gas::H2];
  const double outBefore = path.PastDetector()[Gas::H2];
  b.StartHeating(600, rateCPerMin, 0);
  Tpr out;
  // Seconds needed for 575 degrees at this rate: at 10 ℃/min that is 57.5 minutes, or 3450 s. It
  // bounds the loop if the sample is not reduced in full before then.
  const double longest = 575.0 / rateCPerMin * 60;
  for (double t = 0; t < longest; t += kTick) {
    TprPoint p;
    // The tick has to come first, so that the bed temperature and uptake read below belong to the
    // same moment as this signal.
    p.signal = b.Tick() - baseline;
    p.bedC = b.physics.Furnace().BedC();
    for (Phase ph : kPhases) p.uptakeMl[ph] = cuo.ReducedShare(ph) * cuo.HydrogenCapacityMl(ph);
    out.points.push_back(p);
    // Both conditions are needed. The signal is also near the baseline before the reduction
    // begins, and a bulk phase that is fully reduced may still have its last gas on the way to the
    // detector.
    if (cuo.ReducedShare(Phase::Bulk) > 1 - 1e-7 && p.signal < 1.0) break;
  }
  b.Run(120);  // what is still on its way reaches the detector
  out.sampleUptakeMl = cuo.Uptake()[Gas::H2];
  // Hydrogen let in since the snapshot, less hydrogen past the detector since then. Gas still in
  // transit would count as missing, which is why the extra 120 s come before this line.
  out.missingAtDetectorMl =
      (path.IntoTube()[Gas::H2] - inBefore) - (path.PastDetector()[Gas::H2] - outBefore);
  for (Phase ph : kPhases) out.reduced[ph] = cuo.ReducedShare(ph);
  return out;
}

// Bed temperature where the phase took hydrogen fastest, tick by tick.
double FastestUptakeC(const Tpr& run, Phase ph) {
  // Starting below zero lets even a rate of 0 set a temperature. The strict comparison further
  // down keeps the earliest of equal rates, and a run with fewer than two points returns 0.
  double best = -1;
  double bestC = 0;
  for (std::size_t i = 1; i < run.points.size(); ++i) {
    const TprPoint& a = run.points[i - 1];
    const TprPoint& b = run.points[i];
    const double rate = (b.uptakeMl[ph] - a.uptakeMl[ph]) / kTick;
    if (rate > best) {
      best = rate;
      // The rate belongs to the interval between two points, so its midpoint is taken: 249.8 and
      // 250.0 give 249.9.
      bestC = (a.bedC + b.bedC) / 2;
    }
  }
  return bestC;
}

// Only the heating rate is set; the gas conditions keep their TruthConditions defaults.
// Comparisons with RunReduction mean something only while those defaults agree with its 10 % H2 at
// 30 ml/min.
std::vector<ComponentTruth> Truth(int rateCPerMin) {
  return SupportedCopperOxideSample(kSupportedCopperOxideMassG)
      .SampleTruth({.rateCPerMin = static_cast<double>(rateCPerMin)});
}

TEST(SupportedCopperOxideTest, TruthNamesBothPhasesWithTheirHydrogen) {
  const std::vector<ComponentTruth> truth = Truth(10);
  // An assertion that stops the test, because the lines below index the vector by phase.
  ASSERT_EQ(truth.size(), 2u);
  EXPECT_EQ(truth[Phase::Dispersed].name, "dispersed CuO");
  EXPECT_EQ(truth[Phase::Bulk].name, "bulk CuO");
  EXPECT_NEAR(truth[Phase::Dispersed].hydrogenMmol, 0.02514, 1e-5);
  EXPECT_NEAR(truth[Phase::Bulk].hydrogenMmol, 0.03772, 1e-5);
  // The two amounts add up to 0.06286 mmol, which at about 22.4 ml per mmol makes 1.409 ml.
  EXPECT_NEAR(truth[Phase::Dispersed].hydrogenMl + truth[Phase::Bulk].hydrogenMl, 1.409, 1e-3);
  for (const ComponentTruth& c : truth) {
    EXPECT_NEAR(c.hydrogenMl, c.hydrogenMmol * kMlPerMmol, 1e-12);
    ASSERT_TRUE(c.tmC.has_value()) << c.name;
  }
  // The hydrogen the sample takes from 30 ml/min moves each peak up a little.
  EXPECT_NEAR(*truth[Phase::Dispersed].tmC, 250.0, 2.0);
  EXPECT_NEAR(*truth[Phase::Bulk].tmC, 300.0, 2.0);
  // The tolerance above would also accept 248; this line fixes the direction of the shift.
  EXPECT_GT(*truth[Phase::Dispersed].tmC, 250.0);

  // Twice the sample, twice the hydrogen.
  const auto doubled = SupportedCopperOxideSample(2 * kSupportedCopperOxideMassG).SampleTruth({});
  EXPECT_NEAR(doubled[Phase::Bulk].hydrogenMl, 2 * truth[Phase::Bulk].hydrogenMl, 1e-12);
  // Faster heating, hotter peaks.
  EXPECT_GT(*Truth(20)[Phase::Dispersed].tmC, *truth[Phase::Dispersed].tmC + 5);
}

TEST(SupportedCopperOxideTest, TruthWithoutDepletionIsTheFirstOrderPeak) {
  // In a flood of carrier the sample leaves the hydrogen fraction as it is,
  // and the grid must land on the closed-form peak.
  const TruthConditions flood{.rateCPerMin = 10, .hydrogenFraction = 0.10, .carrierMlPerMin = 1e9};
  const auto one = CopperOxideSample(kCopperOxideMassG).SampleTruth(flood);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_TRUE(one[0].tmC.has_value());
  EXPECT_NEAR(*one[0].tmC, CopperOxideSample::PeakTemperatureC(10, 0.10), 0.02);
  const auto two = SupportedCopperOxideSample(kSupportedCopperOxideMassG).SampleTruth(flood);
  // At a constant hydrogen fraction, the pre-exponential factor times 0.10 acts as the factor of a
  // reaction that is first order in the oxide alone, which is what the closed form takes.
  EXPECT_NEAR(*two[Phase::Dispersed].tmC,
              FirstOrderPeakC(kDispersedReductionA * 0.10, kDispersedReductionE, 10), 0.02);
  EXPECT_NEAR(*two[Phase::Bulk].tmC, FirstOrderPeakC(kBulkReductionA * 0.10, kBulkReductionE, 10),
              0.02);
}

TEST(SupportedCopperOxideTest, TruthHasNoPeakWithoutHydrogenOrHeating) {
  const SupportedCopperOxideSample cuo(kSupportedCopperOxideMassG);
  // Each case spoils one condition and leaves the others at their defaults, so each has to
  // suppress the peak by itself.
  for (const TruthConditions& c :
       {TruthConditions{.hydrogenFraction = 0}, TruthConditions{.rateCPerMin = 0},
        TruthConditions{.carrierMlPerMin = -1}}) {
    const auto truth = cuo.SampleTruth(c);
    ASSERT_EQ(truth.size(), 2u);
    // The hydrogen held is a property of the sample, so it stays positive even where no peak
    // temperature exists.
    EXPECT_GT(truth[Phase::Bulk].hydrogenMl, 0);
    EXPECT_FALSE(truth[Phase::Dispersed].tmC.has_value());
    EXPECT_FALSE(truth[Phase::Bulk].tmC.has_value());
  }
  // A trace of hydrogen reduces the sample only far above the furnace's range.
  EXPECT_FALSE(cuo.SampleTruth({.hydrogenFraction = 1e-12})[Phase::Bulk].tmC.has_value());
}

TEST(SupportedCopperOxideTest, ReductionTakesUpWhatItsComponentsHold) {
  const Tpr run = RunReduction(10);
  const std::vector<ComponentTruth> truth = Truth(10);
  const double held = truth[Phase::Dispersed].hydrogenMl + truth[Phase::Bulk].hydrogenMl;
  for (Phase ph : kPhases) {
    // The run's stop condition asks for 1 - 1e-7 of the bulk phase, ten times closer than this
    // tolerance.
    EXPECT_NEAR(run.reduced[ph], 1.0, 1e-6) << truth[ph].name;
    EXPECT_NEAR(run.points.back().uptakeMl[ph], truth[ph].hydrogenMl, 1e-6 * held);
  }
  EXPECT_NEAR(run.sampleUptakeMl, held, 1e-6 * held);
  // The gas balance at the detector is allowed 0.2 %, about 0.003 ml of 1.409 ml, while the
  // sample's own account above has to agree to a millionth.
  EXPECT_NEAR(run.missingAtDetectorMl, held, 0.002 * held) << "the detector sees it all";
}

TEST(SupportedCopperOxideTest, PeaksOverlapAtTenDegreesPerMinute) {
  const std::vector<ComponentTruth> truth = Truth(10);
  const double apart = *truth[Phase::Bulk].tmC - *truth[Phase::Dispersed].tmC;
  EXPECT_GT(apart, 40.0);
  EXPECT_LT(apart, 60.0);

  // The signal's highest point on either side of the middle, and its lowest
  // between the two.
  const Tpr run = RunReduction(10);
  const double middle = (*truth[Phase::Dispersed].tmC + *truth[Phase::Bulk].tmC) / 2;
  // The bed heats up through the run, so the first point at or above the middle, about 275 ℃,
  // divides the points into one range for each peak.
  const auto split = std::find_if(run.points.begin(), run.points.end(),
                                  [&](const TprPoint& p) { return p.bedC >= middle; });
  const auto bySignal = [](const TprPoint& a, const TprPoint& b) { return a.signal < b.signal; };
  const auto first = std::max_element(run.points.begin(), split, bySignal);
  const auto second = std::max_element(split, run.points.end(), bySignal);
  // The split puts the first maximum before the second, which makes this a valid range to search
  // for the lowest point.
  const double valley = std::min_element(first, second, bySignal)->signal;
  const double lower = std::min(first->signal, second->signal);
  EXPECT_GT(lower, 1000.0) << "µV";
  // The limits are wide because the signal is that of two overlapping peaks, and the gas first has
  // to travel from the bed to the detector.
  EXPECT_NEAR(first->bedC, *truth[Phase::Dispersed].tmC, 15.0);
  EXPECT_NEAR(second->bedC, *truth[Phase::Bulk].tmC, 15.0);
  // With a lower peak of 2000 µV, this line and the next want the valley between 1000 and 1900 µV.
  EXPECT_LT(valley, 0.95 * lower) << "two maxima";
  EXPECT_GT(valley, 0.5 * lower) << "the signal stays well above the baseline between them";
}

TEST(SupportedCopperOxideTest, TruthPeaksAreWhereTheSimulatedUptakeIsFastest) {
  for (int rate : {5, 10, 20}) {
    const Tpr run = RunReduction(rate);
    const std::vector<ComponentTruth> truth = Truth(rate);
    for (Phase ph : kPhases) {
      ASSERT_TRUE(truth[ph].tmC.has_value());
      // One degree is enough here, against 15 for the signal, because each phase's uptake is read
      // at the sample itself, without overlap or travel time.
      EXPECT_NEAR(FastestUptakeC(run, ph), *truth[ph].tmC, 1.0)
          << truth[ph].name << " at " << rate << " ℃/min";
    }
  }
}

TEST(SupportedCopperOxideTest, EarlierSamplesKeepTheirNamesModelsAndTruth) {
  struct Case {
    SampleKind kind;
    const char* name;
    double defaultMassG;
    std::size_t components;
  };
  for (const Case& c :
       {Case{SampleKind::Platinum, "pt", kPlatinumMassG, 0},
        Case{SampleKind::CopperOxide, "cuo", kCopperOxideMassG, 1},
        Case{SampleKind::Acid, "acid", kAcidMassG, 0},
        Case{SampleKind::SupportedCopperOxide, "cuo-supported", kSupportedCopperOxideMassG, 2}}) {
    EXPECT_STREQ(SampleName(c.kind), c.name);
    // A mass of 0 asks for the default mass of that kind, which the next line checks.
    const auto sample = MakeSample(c.kind, 0);
    EXPECT_EQ(sample->MassG(), c.defaultMassG) << c.name;
    EXPECT_EQ(sample->SampleTruth({}).size(), c.components) << c.name;
  }
  // These casts check the concrete class. The sample dies at the end of each statement, so the
  // pointer is only compared with null.
  EXPECT_NE(dynamic_cast<PlatinumSample*>(MakeSample(SampleKind::Platinum, 0).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopperOxideSample*>(MakeSample(SampleKind::CopperOxide, 0).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<AcidSample*>(MakeSample(SampleKind::Acid, 0).get()), nullptr);
  EXPECT_NE(dynamic_cast<SupportedCopperOxideSample*>(
                MakeSample(SampleKind::SupportedCopperOxide, 0).get()),
            nullptr);
}

}  // namespace
}  // namespace kivsim
