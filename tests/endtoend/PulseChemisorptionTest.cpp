// A user-programmed pulse chemisorption run on the platinum sample, in
// instrument time stepped with the program's ticks, its pulses cut on the
// saved file and reported through the pulse page's own computation: the
// dispersion the simulator holds comes back, whatever the detector's drift
// and bumps do on the seeds tried.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "PeakArea.h"
#include "PlatinumSample.h"
#include "PulseReport.h"
#include "RunFigures.h"
#include "SteppedRun.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr std::size_t kPulses = 8;
constexpr std::size_t kCalibrationPulses = 3;
constexpr std::int32_t kPulseWindowSamples = 60 * 5;  // a minute after each injection
constexpr double kLoopH2Share = 0.20;
// A pulse within this share of the standard came through whole.
constexpr double kWholeShare = 0.98;

// Ar carrier on MFC-1, 20 % H2 in Ar through the loops on MFC-3, detector
// on; zero; eight pulses a minute apart, by which the sample is saturated;
// zero again, so that the drift since the first zeroing stays out of the
// standard; three calibration pulses. The tube cannot be bypassed, so the
// calibration pulses come once the sample takes up nothing more. A 20 % loop
// saturates the sample in three pulses: fewer pulses in the residual sum
// carry less baseline, and a larger standard loses less to the page's whole
// numbers.
void ComposePulseProgram(CKIVDoc& live) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListAr, 100, kListAr, 30);
  gas.gas[2] = Channel(kListH2, 20, kListAr, 30);
  AppendUaeStep<UaeStepType::GasPath>(live, gas);
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(live, PulseStepRecord{kPulses, 1});
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(live, PulseStepRecord{kCalibrationPulses, 1});
}

// The pulse page's fields as the chemist fills them from the saved run: the
// middle calibration pulse as the standard, the residual peaks cut from the
// first pulse to the first that came through whole.
PulseInputs FillPulsePage(CKIVOpenDoc& saved, const InjectionWatch& injections) {
  const std::vector<std::int32_t>& at = injections.at;
  const auto pulseArea = [&](std::size_t i) {
    return CutArea(saved, at[i], at[i] + kPulseWindowSamples);
  };
  const std::size_t calibration = kPulses + 1;
  PulseInputs in;
  in.stdPeakArea = AreaAsInteger(pulseArea(calibration));
  in.stdPeakVolume = static_cast<float>(
      injections.Delivered(calibration, kivsim::kDefaultLoopVolumeMl, kLoopH2Share));
  // The later pulses would add to the sum only what they miss of the
  // standard, and their baseline.
  std::size_t whole = 0;
  while (whole + 1 < kPulses && pulseArea(whole) < kWholeShare * in.stdPeakArea) ++whole;
  in.residualArea = AreaAsInteger(CutArea(saved, at.front(), at[whole] + kPulseWindowSamples));
  in.pulseCount = QString::number(whole + 1);
  in.weight = QString::number(kivsim::kPlatinumMassG);
  in.massFraction = QString::number(kivsim::kPlatinumLoading);
  in.stoichiometry = kDefaultStoichiometry;
  const MetalRow platinum = MetalTableRow(kDefaultMetal);
  in.atomicMass = platinum.atomicMass;
  in.crossSection = platinum.crossSection;
  in.density = platinum.density;
  return in;
}

TEST(PulseChemisorptionEndToEnd, APulseSeriesOnPlatinumGivesBackItsDispersion) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    kivsim::PhysicsConfig physics;
    physics.seed = seed;
    SteppedRun run(physics);
    ComposePulseProgram(run.live);
    ASSERT_TRUE(run.StartProgram());
    InjectionWatch injections;
    run.RunToEnd(4 * 3600, [&] { injections.Look(run.live, run.readings); });
    ASSERT_EQ(run.live.m_uaeRunning, 0) << "the run did not end; step " << run.live.m_autoStep;
    ASSERT_EQ(injections.at.size(), kPulses + kCalibrationPulses);

    CKIVOpenDoc saved;
    ASSERT_TRUE(run.OpenSavedRun(saved));
    const PulseInputs in = FillPulsePage(saved, injections);
    const PulseResults results = ComputePulseResults(in, 0.0f);
    ASSERT_TRUE(results.dispersion.has_value());
    std::printf("seed %u: A_p %d, V_p %.5f ml, A_r %d, N %s: V_a %.5f ml, D %.5f (model %.2f)\n",
                seed, in.stdPeakArea, in.stdPeakVolume, in.residualArea, qPrintable(in.pulseCount),
                *results.adsorbedVolume, *results.dispersion, kivsim::kPlatinumDispersion);
    EXPECT_NEAR(*results.dispersion, kivsim::kPlatinumDispersion,
                0.02 * kivsim::kPlatinumDispersion)
        << "seed " << seed;
  }
}

}  // namespace
