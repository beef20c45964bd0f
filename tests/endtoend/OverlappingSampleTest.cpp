// The supported copper oxide's reduction, in instrument time stepped with the
// program's ticks, taken apart as a chemist does it: its dispersed and bulk
// phases give two peaks that overlap, each phase's hydrogen and Tm come from
// a fit of two components to the saved run, the amounts against the
// calibration pulses at the top of the program, and the Tm with the
// temperature corrected for the detector's lag measured from those pulses.
//
// Each phase reduces first order in what is left of it, so each component is
// a first-order rate peak (pw): on the recorded ramp it rises slowly and
// falls steeply. Gaussians (or EMGs, whose tails point the other way) cannot
// take that shape: on the first seed's run a Gaussian pair gives the two
// phases 0.90 and 0.50 ml for 0.56 and 0.85 ml, the overlap's hydrogen handed
// to the wrong phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "Baseline.h"
#include "CarrierUptake.h"
#include "DetectorLag.h"
#include "PeakDetect.h"
#include "PeakFit.h"
#include "ReductionRun.h"
#include "SimConfig.h"
#include "SupportedCopperOxideSample.h"

namespace {

constexpr std::int32_t kRate = 10;  // ℃/min
constexpr std::array kSeeds = {1u, 2u, 3u};
constexpr double kAmountShare = 0.03;
constexpr double kTmKelvin = 3.0;

// The pulses' mean area, signal x s: each over its window from its switch,
// less the straight line between the samples just before it and the window's
// last ones.
analysis::Outcome<double> MeanPulseArea(const SavedRun& saved) {
  double sum = 0.0;
  for (const std::int32_t at : saved.switches) {
    const analysis::Outcome<analysis::Trace> pulse =
        analysis::CutTrace(saved.file.m_voltage, saved.file.m_temperature,
                           at - analysis::kPulseEdgeSamples, at + kPulseWindowSamples);
    if (!pulse) return analysis::Refusal{pulse.reason()};
    const analysis::Outcome<analysis::BaselineResult> line =
        analysis::LinearBaseline(*pulse, analysis::kPulseEdgeSamples);
    if (!line) return analysis::Refusal{line.reason()};
    sum += line->corrected.sum() * analysis::kSamplePeriodSeconds;
  }
  return sum / static_cast<double>(saved.switches.size());
}

// The hydrogen uptake one pulse of argon stands for, ml.
double PulseUptakeMl(const SavedRun& saved) {
  double loopGas = 0.0;
  for (const double ml : saved.pulseMl) loopGas += ml / static_cast<double>(saved.pulseMl.size());
  const double share = kCarrierHydrogenPercent / 100.0;
  return *analysis::UptakeEquivalentMl(loopGas * share, share);
}

// The count most prominent peaks, in sample order: the drift and the bumps
// leave small ones besides the reduction's.
std::vector<analysis::DetectedPeak> MostProminent(std::vector<analysis::DetectedPeak> peaks,
                                                  std::size_t count) {
  std::sort(peaks.begin(), peaks.end(),
            [](const auto& a, const auto& b) { return a.prominence > b.prominence; });
  peaks.resize(std::min(count, peaks.size()));
  std::sort(peaks.begin(), peaks.end(),
            [](const auto& a, const auto& b) { return a.index < b.index; });
  return peaks;
}

// Two first-order components fitted on time to the reduction with its
// temperature moved back by the lag, so that each component's rate follows
// the bed temperature it reacted at and its Tm is the bed's.
analysis::Outcome<analysis::PeakFit> FitPhases(const analysis::Trace& reduction, double lagS) {
  const analysis::Outcome<analysis::Trace> shifted = analysis::ShiftTemperature(reduction, lagS);
  if (!shifted) return analysis::Refusal{shifted.reason()};
  const analysis::Outcome<std::vector<analysis::DetectedPeak>> found =
      analysis::DetectPeaks(shifted->signal);
  if (!found) return analysis::Refusal{found.reason()};
  const std::vector<analysis::DetectedPeak> peaks = MostProminent(*found, 2);
  const analysis::FitOptions options;  // on time, the recorded temperature
  const analysis::Outcome<std::vector<analysis::ComponentSetup>> start = analysis::GuessComponents(
      *shifted, shifted->signal, peaks, analysis::PeakShape::PolanyiWigner, options);
  if (!start) return analysis::Refusal{start.reason()};
  return analysis::FitPeaks(*shifted, shifted->signal, *start, options);
}

TEST(OverlappingSampleEndToEnd, EachPhaseOfTheSupportedCopperOxideTakesItsOwnHydrogen) {
  kivsim::TruthConditions conditions;
  conditions.rateCPerMin = kRate;
  conditions.hydrogenFraction = kCarrierHydrogenPercent / 100.0;
  conditions.carrierMlPerMin = kCarrierMlPerMin;
  const std::vector<kivsim::ComponentTruth> truth =
      kivsim::SupportedCopperOxideSample(kivsim::kSupportedCopperOxideMassG)
          .SampleTruth(conditions);
  ASSERT_EQ(truth.size(), 2u);
  for (const std::uint32_t seed : kSeeds) {
    kivsim::PhysicsConfig physics;
    physics.sample = kivsim::SampleKind::SupportedCopperOxide;
    physics.seed = seed;
    SavedRun saved;
    ASSERT_TRUE(RunReduction(physics, kRate, saved)) << "seed " << seed;
    const analysis::Outcome<analysis::Trace> reduction = ReductionPeak(saved);
    const analysis::Outcome<analysis::DetectorLag> lag = LagOf(saved);
    const analysis::Outcome<double> pulseArea = MeanPulseArea(saved);
    ASSERT_TRUE(reduction.ok()) << reduction.reason();
    ASSERT_TRUE(lag.ok()) << lag.reason();
    ASSERT_TRUE(pulseArea.ok()) << pulseArea.reason();
    const analysis::Outcome<analysis::PeakFit> fit = FitPhases(*reduction, lag->TotalSeconds());
    ASSERT_TRUE(fit.ok()) << fit.reason();
    EXPECT_TRUE(fit->converged) << "seed " << seed;
    ASSERT_EQ(fit->components.size(), truth.size());
    const double mlPerArea = PulseUptakeMl(saved) / *pulseArea;
    std::printf("seed %u: lag %.2f s, pulses %.1f µV·s each for %.5f ml H2, reduced chi² %.2f\n",
                seed, lag->TotalSeconds(), *pulseArea, PulseUptakeMl(saved), fit->reducedChiSquare);
    for (std::size_t k = 0; k < truth.size(); ++k) {
      const analysis::ComponentResult& c = fit->components[k];
      const double ml = c.area.value * mlPerArea;
      std::printf("  %-13s %.4f ml (true %.4f), Tm %.2f ℃ (true %.2f), Ea %.1f kJ/mol\n",
                  truth[k].name.c_str(), ml, truth[k].hydrogenMl, c.tm.value, *truth[k].tmC,
                  c.parameters[1].value);
      EXPECT_NEAR(ml, truth[k].hydrogenMl, kAmountShare * truth[k].hydrogenMl)
          << truth[k].name << ", seed " << seed;
      EXPECT_NEAR(c.tm.value, *truth[k].tmC, kTmKelvin) << truth[k].name << ", seed " << seed;
    }
  }
}

}  // namespace
