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

#include "CCompareDoc.h"
#include "CopperOxideSample.h"
#include "DetectorLag.h"
#include "FrameDecoder.h"
#include "Kinetics.h"
#include "Kissinger.h"
#include "ReductionRun.h"
#include "SimConfig.h"

namespace {

constexpr std::array kRates = {5, 10, 20};  // ℃/min
// Kinetics wants the hydrogen the sample takes to be a small share of what
// the carrier brings: 20 mg take about 4 % of it at the top of the fastest
// peak. The hydrogen so used up in the well-mixed tube still moves Tm up by
// about 0.06 K per ℃/min, which no lag correction can take out; with the
// default 50 mg it is 0.15 K per ℃/min, and even the sample's true Tm give
// 84 kJ/mol.
constexpr double kSampleMassG = 0.020;

bool RunReduction(std::int32_t rate, std::uint32_t seed, SavedRun& saved) {
  kivsim::PhysicsConfig physics;
  physics.sample = kivsim::SampleKind::CopperOxide;
  physics.sampleMassG = kSampleMassG;
  physics.seed = seed;
  return RunReduction(physics, rate, saved);
}

// What a run gives the Kissinger set, and its lag.
struct Reading {
  analysis::RatePeak peak;
  analysis::DetectorLag lag;
};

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
