// Temperature-programmed runs, in instrument time stepped with the program's
// ticks, quantified as a chemist does it with the desorption page's own
// computation: the peak against calibration pulses injected into the same
// carrier at the top of the program, where the sample no longer reacts.
//  - TPR of the copper oxide in 10 % H2/Ar: the hydrogen it takes up.
//  - NH3-TPD of the solid acid in He: the number of its acid sites.
// Each on a few seeds of the detector's drift and bumps.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "AcidSample.h"
#include "CarrierUptake.h"
#include "CopperOxideSample.h"
#include "DesorptionReport.h"
#include "PulseReport.h"
#include "RunFigures.h"
#include "SteppedRun.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr std::size_t kCalibrationPulses = 5;
constexpr std::int32_t kPulseWindowSamples = 60 * 5;
constexpr double kLoopShare = 0.10;  // of hydrogen in the carrier, of ammonia in the loop
// The user cuts a peak where it stands out of the baseline, with a margin.
constexpr double kPeakEdgeShare = 0.01;
constexpr std::int32_t kPeakMarginSamples = 150;
constexpr std::array kSeeds = {1u, 2u, 3u};

HeatStepRecord RampAndHold(std::int32_t toC, std::int32_t rate, std::int32_t holdMin,
                           std::int32_t next) {
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = toC;
  heat.rate[0] = rate;
  heat.hold[0] = holdMin;
  heat.nextStep = next;
  return heat;
}

// What the run left to quantify: where each heating step began, and the
// calibration pulses.
struct Watched {
  StepWatch heating{uae_step::kHeatingWait};
  InjectionWatch injections;
};

// Runs the program that compose makes on the physics, and opens the file
// the run saved; what loop 0's pulses delivered comes with the watches.
Watched RunAndOpen(const kivsim::PhysicsConfig& physics, void (*compose)(CKIVDoc&),
                   CKIVOpenDoc& saved) {
  SteppedRun run(physics);
  compose(run.live);
  Watched w;
  EXPECT_TRUE(run.StartProgram());
  run.RunToEnd(6 * 3600, [&] {
    w.heating.Look(run.live);
    w.injections.Look(run.live, run.readings);
  });
  EXPECT_EQ(run.live.m_uaeRunning, 0) << "the run did not end; step " << run.live.m_autoStep;
  EXPECT_EQ(w.injections.at.size(), kCalibrationPulses);
  EXPECT_TRUE(run.OpenSavedRun(saved));
  return w;
}

// What one calibration pulse delivered of the loop's gas, on the mean.
double MeanPulseMl(const Watched& w) {
  return w.injections.MeanDelivered(0, kCalibrationPulses - 1, kivsim::kDefaultLoopVolumeMl,
                                    kLoopShare);
}

// The desorption page's fields: the peak cut between the last ramp's start
// and the first calibration pulse, the calibration pulses cut together as the standard, each pulse
// standing for pulseMl.
DesorptionResults Quantify(CKIVOpenDoc& saved, const Watched& w, double pulseMl, double massG) {
  DesorptionInputs in;
  const std::vector<std::int32_t>& pulses = w.injections.at;
  const CutLimits peak = PeakLimits(saved, w.heating.entered.back(), pulses.front(), kPeakEdgeShare,
                                    kPeakMarginSamples);
  in.peakArea = AreaAsInteger(CutArea(saved, peak.from, peak.to));
  in.stdPeakArea =
      AreaAsInteger(CutArea(saved, pulses.front(), pulses.back() + kPulseWindowSamples));
  in.stdPeakVolume = static_cast<float>(pulseMl * static_cast<double>(pulses.size()));
  in.weight = QString::number(massG);
  std::printf("  cut %.1f..%.1f C: A %d; %zu pulses A_p %d for %.5f ml\n",
              saved.m_temperature[peak.from], saved.m_temperature[peak.to], in.peakArea,
              pulses.size(), in.stdPeakArea, in.stdPeakVolume);
  return ComputeDesorptionResults(in);
}

// 10 % H2/Ar carrier, Ar in the loops; zero; ramp to 500 ℃ at 20 ℃/min and
// hold; at the top zero again and inject Ar into the carrier. A ramp of
// 20 ℃/min keeps the peak short, so the baseline's drift and its rise with
// the bed add little to its sum.
void ComposeReduction(CKIVDoc& live) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListH2, 10, kListAr, 30);
  gas.gas[2] = Channel(kListAr, 100, kListAr, 30);
  AppendUaeStep<UaeStepType::GasPath>(live, gas);
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Heating>(live, RampAndHold(500, 20, 30, kNextAfterPeakTemp));
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(live, PulseStepRecord{kCalibrationPulses, 1});
}

TEST(TemperatureProgrammedEndToEnd, ReductionOfCopperOxideTakesUpTheHydrogenItHolds) {
  const double held = kivsim::CopperOxideSample(kivsim::kCopperOxideMassG).HydrogenCapacityMl();
  for (std::uint32_t seed : kSeeds) {
    kivsim::PhysicsConfig physics;
    physics.sample = kivsim::SampleKind::CopperOxide;
    physics.seed = seed;
    CKIVOpenDoc saved;
    const Watched w = RunAndOpen(physics, ComposeReduction, saved);
    if (w.injections.at.size() != kCalibrationPulses || w.heating.entered.empty() ||
        saved.m_voltage.empty())
      return;
    // Each pulse lacks the hydrogen its loop's volume of carrier held.
    const DesorptionResults r =
        Quantify(saved, w, *analysis::UptakeEquivalentMl(MeanPulseMl(w), kLoopShare),
                 kivsim::kCopperOxideMassG);
    ASSERT_TRUE(r.desorbedVolume.has_value());
    std::printf("seed %u: TPR H2 taken up %.4f ml (model %.4f ml)\n", seed, *r.desorbedVolume,
                held);
    EXPECT_NEAR(*r.desorbedVolume, held, 0.02 * held) << "seed " << seed;
  }
}

// Saturate at 100 ℃ in 10 % NH3 (the loops fill with the same gas), purge
// with helium at 100 ℃; zero, ramp to 600 ℃ at 10 ℃/min and hold; at the
// top zero again and inject the loop's 10 % NH3 into the helium.
void ComposeDesorption(CKIVDoc& live) {
  GasPathStep adsorb;
  adsorb.detector = 1;
  adsorb.gas[0] = Channel(kListNH3, 10, kListHe, 30);
  adsorb.gas[2] = Channel(kListNH3, 10, kListHe, 30);
  GasPathStep purge = adsorb;
  purge.gas[0] = Channel(kListHe, 100, kListHe, 30);
  AppendUaeStep<UaeStepType::GasPath>(live, adsorb);
  AppendUaeStep<UaeStepType::Heating>(live, RampAndHold(100, 10, 60, kNextAfterPeakTemp));
  AppendUaeStep<UaeStepType::Wait>(live, 20);
  AppendUaeStep<UaeStepType::GasPath>(live, purge);
  AppendUaeStep<UaeStepType::Wait>(live, 30);
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Heating>(live, RampAndHold(600, 10, 30, kNextAfterPeakTemp));
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(live, PulseStepRecord{kCalibrationPulses, 1});
}

TEST(TemperatureProgrammedEndToEnd, AmmoniaDesorbedFromTheSolidAcidCountsItsSites) {
  const double sites = kivsim::kWeakSitesMmolPerG + kivsim::kStrongSitesMmolPerG;
  for (std::uint32_t seed : kSeeds) {
    kivsim::PhysicsConfig physics;
    physics.sample = kivsim::SampleKind::Acid;
    physics.seed = seed;
    // Ammonia conducts heat much like argon: in argon its peaks would be
    // lost in the baseline. The flow module's gas code 2 is helium here.
    physics.inert = kivsim::Gas::He;
    CKIVOpenDoc saved;
    const Watched w = RunAndOpen(physics, ComposeDesorption, saved);
    if (w.injections.at.size() != kCalibrationPulses || w.heating.entered.empty() ||
        saved.m_voltage.empty())
      return;
    const DesorptionResults r = Quantify(saved, w, MeanPulseMl(w), kivsim::kAcidMassG);
    ASSERT_TRUE(r.amountMmol.has_value());
    std::printf("seed %u: NH3-TPD %.4f mmol/g acid sites (model %.4f)\n", seed, *r.amountMmol,
                sites);
    EXPECT_NEAR(*r.amountMmol, sites, 0.02 * sites) << "seed " << seed;
  }
}

}  // namespace
