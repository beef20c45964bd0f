// The copper oxide's reduction at three heating rates, in instrument time
// stepped with the program's ticks, worked out as a chemist does it: Tm off
// each saved run, the rate off its own ramp, the detector's lag from the
// calibration pulses at the top of each program, and the Kissinger energy
// with Tm as recorded and with Tm corrected for the lag. Beside it, the lag's
// smoothing part against the program's own smoothing, and the analysis
// layer's Kissinger line against the comparison page's.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Baseline.h"
#include "CCompareDoc.h"
#include "CopperOxideSample.h"
#include "DetectorLag.h"
#include "FrameDecoder.h"
#include "InstrumentFigures.h"
#include "Kinetics.h"
#include "Kissinger.h"
#include "RunFigures.h"
#include "SimConfig.h"
#include "SteppedRun.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr std::size_t kCalibrationPulses = 5;
// A pulse's window: past its tail, short of the valve's return to load a
// minute after it switched.
constexpr int kPulseWindowSamples = 290;
constexpr std::array kRates = {5, 10, 20};  // ℃/min
constexpr int kBaselineEndSamples = 50;
// Kinetics wants the hydrogen the sample takes to be a small share of what
// the carrier brings: 20 mg take about 4 % of it at the top of the fastest
// peak. The hydrogen so used up in the well-mixed tube still moves Tm up by
// about 0.06 K per ℃/min, which no lag correction can take out; with the
// default 50 mg it is 0.15 K per ℃/min, and even the sample's true Tm give
// 84 kJ/mol.
constexpr double kSampleMassG = 0.020;

// The program's smoothing: its ring, one smallest and one largest sample
// left out, and the raw samples as the instrument sends them with each poll.
analysis::SignalSmoothing ProgramSmoothing() {
  return {kSignalRingSize, 1, kSampleSeconds / kivsim::kDefaultSamplesPerPoll};
}

// 10 % H2/Ar carrier, Ar in the loops; zero; ramp to 500 ℃ at rate and hold;
// at the top zero again and inject Ar into the carrier, a minute apart.
void ComposeReduction(CKIVDoc& live, std::int32_t rate) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListH2, 10, kListAr, 30);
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

// A saved run and what was watched while it ran.
struct SavedRun {
  CKIVOpenDoc file;
  std::int32_t heatingFrom = 0;        // the ramp's first sample
  std::vector<std::int32_t> switches;  // first samples after each pulse's switch
};

bool RunReduction(std::int32_t rate, std::uint32_t seed, SavedRun& saved) {
  kivsim::PhysicsConfig physics;
  physics.sample = kivsim::SampleKind::CopperOxide;
  physics.sampleMassG = kSampleMassG;
  physics.seed = seed;
  SteppedRun run(physics);
  ComposeReduction(run.live, rate);
  StepWatch heating{uae_step::kHeatingWait};
  InjectionWatch injections;
  EXPECT_TRUE(run.StartProgram());
  run.RunToEnd(6 * 3600, [&] {
    heating.Look(run.live);
    injections.Look(run.live, run.readings);
  });
  EXPECT_EQ(injections.at.size(), kCalibrationPulses) << rate << " ℃/min";
  EXPECT_FALSE(heating.entered.empty());
  if (injections.at.size() != kCalibrationPulses || heating.entered.empty()) return false;
  saved.heatingFrom = heating.entered.back();
  saved.switches = injections.at;
  return run.OpenSavedRun(saved.file);
}

// What a run gives the Kissinger set, and its lag.
struct Reading {
  analysis::RatePeak peak;
  analysis::DetectorLag lag;
};

// The reduction between the ramp's start and the first pulse's zeroing, less
// a straight baseline between the cut's ends (the drift and the baseline's
// rise with the bed), so that neither tilts the peak's top.
analysis::Outcome<analysis::Trace> ReductionPeak(const SavedRun& saved) {
  analysis::Outcome<analysis::Trace> cut = analysis::CutTrace(
      saved.file.m_voltage, saved.file.m_temperature, saved.heatingFrom, saved.switches[0] - 10);
  if (!cut) return cut;
  const analysis::Outcome<analysis::BaselineResult> baseline =
      analysis::LinearBaseline(*cut, kBaselineEndSamples);
  if (!baseline) return analysis::Refusal{baseline.reason()};
  cut.value().signal = baseline->corrected;
  return cut;
}

// The lag from the run's own calibration pulses.
analysis::Outcome<analysis::DetectorLag> LagOf(const SavedRun& saved) {
  const std::vector<std::int32_t>& v = saved.file.m_voltage;
  const analysis::Outcome<analysis::Trace> whole =
      analysis::CutTrace(v, saved.file.m_temperature, 0, static_cast<int>(v.size()) - 1);
  if (!whole) return analysis::Refusal{whole.reason()};
  const analysis::Outcome<analysis::PulseDelays> pulses =
      analysis::MeasurePulseDelays(*whole, saved.switches, kPulseWindowSamples);
  if (!pulses) return analysis::Refusal{pulses.reason()};
  return analysis::LagFromPulses(*pulses, *analysis::SmoothingDelay(ProgramSmoothing()));
}

// Tm as recorded, and Tm with the temperature shifted against the signal by
// the lag; the rate as the comparison page measures it, off the ramp.
std::optional<Reading> Read(const SavedRun& saved) {
  const analysis::Outcome<analysis::Trace> peak = ReductionPeak(saved);
  const analysis::Outcome<analysis::DetectorLag> lag = LagOf(saved);
  EXPECT_TRUE(peak.ok()) << peak.reason();
  EXPECT_TRUE(lag.ok()) << lag.reason();
  if (!peak || !lag) return std::nullopt;
  const analysis::Outcome<analysis::PeakTop> top = analysis::FindPeakTop(*peak);
  const analysis::Outcome<analysis::Trace> shifted =
      analysis::ShiftTemperature(*peak, lag->TotalSeconds());
  EXPECT_TRUE(top.ok() && shifted.ok());
  if (!top || !shifted) return std::nullopt;
  const analysis::Outcome<analysis::PeakTop> corrected = analysis::FindPeakTop(*shifted);
  EXPECT_TRUE(corrected.ok()) << corrected.reason();
  if (!corrected) return std::nullopt;
  const double rate = RampRateAround(saved.file.m_temperature, {}, top->temperatureC);
  return Reading{{rate, top->temperatureC, corrected->temperatureC, top->widthKelvin}, *lag};
}

// Where the simulated sample's uptake is fastest at rate, depletion included.
double TrueTm(std::int32_t rate) {
  kivsim::TruthConditions conditions;
  conditions.rateCPerMin = rate;
  return *kivsim::CopperOxideSample(kSampleMassG).SampleTruth(conditions).at(0).tmC;
}

TEST(KineticsEndToEnd, LagCorrectedKissingerEnergyOfCopperOxideMatchesTheModel) {
  const double model = kivsim::kReductionE / 1000.0;
  std::vector<analysis::RatePeak> set;
  double lag = 0.0;
  for (std::int32_t rate : kRates) {
    SavedRun saved;
    ASSERT_TRUE(RunReduction(rate, 1, saved));
    const std::optional<Reading> r = Read(saved);
    ASSERT_TRUE(r.has_value());
    const analysis::RatePeak& p = r->peak;
    std::printf(
        "  %2d ℃/min (measured %.3f): Tm %.2f ℃, corrected %.2f ℃, true %.2f ℃, "
        "width %.1f K; lag %.2f s (smoothing %.2f s, transport %.2f s)\n",
        rate, p.ratePerMinute, p.tmCelsius, *p.correctedTmCelsius, TrueTm(rate),
        p.widthKelvin.value_or(0.0), r->lag.TotalSeconds(), r->lag.smoothingSeconds,
        r->lag.transportSeconds);
    EXPECT_NEAR(p.ratePerMinute, rate, 0.02 * rate);
    // Recorded, Tm is late by the rate times the lag; corrected, it is where
    // the sample reacts fastest.
    EXPECT_GT(p.tmCelsius - TrueTm(rate), 0.7 * rate / 60.0 * r->lag.TotalSeconds());
    EXPECT_NEAR(*p.correctedTmCelsius, TrueTm(rate), 0.75);
    set.push_back(p);
    lag += r->lag.TotalSeconds() / static_cast<double>(kRates.size());
  }
  const analysis::Outcome<analysis::LagCorrectedKissinger> k = analysis::KissingerWithLag(set, lag);
  ASSERT_TRUE(k.ok()) << k.reason();
  std::printf("Kissinger: raw %.1f +- %.1f kJ/mol, corrected %.1f +- %.1f kJ/mol (model %.1f)\n",
              k->raw.energy.value, k->raw.energy.error.value_or(0.0), k->corrected.energy.value,
              k->corrected.energy.error.value_or(0.0), model);
  EXPECT_NEAR(k->corrected.energy.value, model, 0.05 * model);
  EXPECT_LT(k->raw.energy.value, 0.95 * model);
  EXPECT_TRUE(k->warnings.empty()) << k->warnings.front();
}

// The lag's smoothing part is what the program's own smoothing does to a
// ramp of raw samples arriving through the decoder: the ramp's value one
// delay before the newest sample.
TEST(KineticsEndToEnd, SmoothingDelayIsTheProgramsOwn) {
  LiveReadings readings;
  constexpr std::int32_t kRawStep = 1000;  // raw counts per sample: 4.66 µV
  constexpr int kSamples = 2500;
  for (int k = 0; k < kSamples; ++k) {
    const auto raw = static_cast<std::uint32_t>(k * kRawStep);
    const std::array<std::uint8_t, 7> frame{0x60,
                                            static_cast<std::uint8_t>(raw >> 24),
                                            static_cast<std::uint8_t>(raw >> 16),
                                            static_cast<std::uint8_t>(raw >> 8),
                                            static_cast<std::uint8_t>(raw),
                                            0xFF,
                                            0xFC};
    ASSERT_TRUE(DecodeFrame(readings, frame));
  }
  const analysis::SignalSmoothing smoothing = ProgramSmoothing();
  const double delaySamples = *analysis::SmoothingDelay(smoothing) / smoothing.rawSampleSeconds;
  const double microVoltsPerSample = kRawStep * 2.0 * 0.0023283064376228985;
  // Each sample is truncated to whole µV, half a µV low on the mean.
  const double expected = (kSamples - 1 - delaySamples) * microVoltsPerSample - 0.5;
  EXPECT_NEAR(SmoothSignal(readings), expected, 1.0);
}

// The analysis layer's line is the comparison page's, to the bit, so that
// the page can come to call it without a result changing.
TEST(KineticsEndToEnd, KissingerLineIsTheComparisonPagesToTheBit) {
  CCompareDoc doc;
  const std::array tm = {281.37f, 297.81f, 315.02f};
  for (std::size_t c = 0; c < kRates.size(); ++c) {
    std::vector<std::int32_t> volt;
    std::vector<float> temp;
    // A ramp from 200 to 400 ℃ at the curve's rate, five samples a second.
    const int samples = 200 * 300 / kRates[c];
    for (int i = 0; i < samples; ++i) {
      temp.push_back(static_cast<float>(200.0 + kRates[c] / 300.0 * i));
      volt.push_back(0);
    }
    doc.AddCurve(volt, temp);
    doc.m_curveName.push_back(QString::number(kRates[c]));
    doc.m_curveColor.push_back(0);
    doc.m_tmLists.push_back({static_cast<float>(c), tm[c]});
    doc.m_tmPos.push_back(std::vector<QPoint>(1));
  }
  const KissingerResult page = KissingerAnalysis(doc);
  ASSERT_TRUE(page.ok) << page.refusal.toStdString();
  std::vector<double> rates, marks;
  for (const KissingerPoint& p : page.points) {
    rates.push_back(p.rate);
    marks.push_back(p.tmCelsius);
  }
  const analysis::Outcome<analysis::KissingerLine> line = analysis::FitKissinger(rates, marks);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line->slope, page.slope);
  EXPECT_EQ(line->intercept, page.intercept);
  EXPECT_EQ(line->energy.value, page.activationEnergy);
  EXPECT_EQ(line->energy.error, page.standardError);
  EXPECT_EQ(line->rSquared, page.rSquared);
}

}  // namespace
