/*
 * Runs a hydrogen reduction followed by calibration pulses on the stepped simulator and prepares
 * its saved file for analysis. RunReduction fills a SavedRun whose ramp start and pulse switches
 * are indices into the run's own samples, so they address the saved file directly. LagOf and
 * ReductionPeak then work from that record alone. Call them only after RunReduction has returned
 * true, since ReductionPeak takes the first switch without checking that there is one.
 */
#include "ReductionRun.h"

#include <gtest/gtest.h>

#include "Baseline.h"

#include "RunFigures.h"
#include "SimConfig.h"
#include "SteppedRun.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr int kBaselineEndSamples = 50;
// The cut ends this many samples before the first pulse's switch.
constexpr int kCutBeforePulses = 10;

void ComposeReduction(CKIVDoc& live, std::int32_t rate) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListH2, kCarrierHydrogenPercent, kListAr, kCarrierMlPerMin);
  gas.gas[2] = Channel(kListAr, 100, kListAr, 30);
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = 500;
  heat.rate[0] = rate;
  heat.hold[0] = 30;
  heat.nextStep = kNextAfterPeakTemp;
  AppendUaeStep<UaeStepType::GasPath>(live, gas);
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Heating>(live, heat);
  AppendUaeStep<UaeStepType::Zeroing>(live, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(live, PulseStepRecord{kCalibrationPulses, 1});
}

}  // namespace

analysis::SignalSmoothing ProgramSmoothing() {
  return {kSignalRingSize, 1, kSampleSeconds / kivsim::kDefaultSamplesPerPoll};
}

bool RunReduction(const kivsim::PhysicsConfig& physics, std::int32_t rate, SavedRun& saved) {
  SteppedRun run(physics);
  ComposeReduction(run.live, rate);
  StepWatch heating{uae_step::kHeatingWait};
  InjectionWatch injections;
  EXPECT_TRUE(run.StartProgram());
  // The limit is six hours of instrument time. A ramp to 500 ℃ at 10 ℃/min needs at most 50
  // minutes before its 30 minute hold, so slow rates still fit.
  run.RunToEnd(6 * 3600, [&] {
    heating.Look(run.live);
    injections.Look(run.live, run.readings);
  });
  EXPECT_EQ(injections.at.size(), kCalibrationPulses) << rate << " ℃/min";
  EXPECT_FALSE(heating.entered.empty());
  // The expectations above only record a failure and let the function go on, so the same
  // conditions are tested again: back() on an empty vector would be undefined.
  if (injections.at.size() != kCalibrationPulses || heating.entered.empty()) return false;
  saved.heatingFrom = heating.entered.back();
  saved.switches = injections.at;
  // The share is 1.0 because the loops are filled with pure Ar.
  for (std::size_t i = 0; i < injections.at.size(); ++i)
    saved.pulseMl.push_back(injections.Delivered(i, physics.loopVolumeMl, 1.0));
  return run.OpenSavedRun(saved.file);
}

analysis::Outcome<analysis::DetectorLag> LagOf(const SavedRun& saved) {
  const std::vector<std::int32_t>& v = saved.file.m_voltage;
  const analysis::Outcome<analysis::Trace> whole =
      analysis::CutTrace(v, saved.file.m_temperature, 0, static_cast<int>(v.size()) - 1);
  // A refusal's reason is handed on unchanged, so the caller learns which stage gave up.
  if (!whole) return analysis::Refusal{whole.reason()};
  const analysis::Outcome<analysis::PulseDelays> pulses =
      analysis::MeasurePulseDelays(*whole, saved.switches, kPulseWindowSamples);
  if (!pulses) return analysis::Refusal{pulses.reason()};
  return analysis::LagFromPulses(*pulses, *analysis::SmoothingDelay(ProgramSmoothing()));
}

analysis::Outcome<analysis::Trace> ReductionPeak(const SavedRun& saved) {
  // With a ramp starting at sample 900 and the first switch at 18000, the cut runs from 900 to
  // 17990.
  analysis::Outcome<analysis::Trace> cut =
      analysis::CutTrace(saved.file.m_voltage, saved.file.m_temperature, saved.heatingFrom,
                         saved.switches[0] - kCutBeforePulses);
  if (!cut) return cut;
  const analysis::Outcome<analysis::BaselineResult> baseline =
      analysis::LinearBaseline(*cut, kBaselineEndSamples);
  if (!baseline) return analysis::Refusal{baseline.reason()};
  // Only the signal is replaced; the temperatures stay as cut, and the saved file is untouched.
  cut.value().signal = baseline->corrected;
  return cut;
}
