#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DetectorLag.h"
#include "Kinetics.h"
#include "KineticsReasons.h"
#include "KineticsSynthetic.h"
#include "Reasons.h"
#include "Synthetic.h"

using namespace analysis;
using kinetics_synthetic::FirstOrder;
using kinetics_synthetic::kRawPerRecorded;
using kinetics_synthetic::kRawSeconds;

namespace {

// The program's smoothing: 1000 raw samples 0.02 s apart, the smallest and
// the largest left out.
const SignalSmoothing kProgramSmoothing{kinetics_synthetic::kRing, 1, kRawSeconds};
constexpr double kTransportTau = 5.0;  // s, the gas's way to the detector
// A pulse's window reaches to its tail's end (58 s, before the valve returns).
constexpr int kPulseWindow = 290;

// The mean of a ring's values without trimmed of the smallest and of the
// largest, as the program smooths, for any ring and trim.
double TrimmedMean(std::vector<double> ring, int trimmed) {
  std::sort(ring.begin(), ring.end());
  double sum = 0.0;
  for (std::size_t j = trimmed; j + trimmed < ring.size(); ++j) sum += ring[j];
  return sum / static_cast<double>(ring.size() - 2 * trimmed);
}

TEST(KineticsSmoothingDelay, IsTheMeanDelayOfTheTrimmedMeanAfterAStep) {
  struct Case {
    int ring, trimmed;
    double raw;
  };
  for (const Case& c : {Case{1000, 1, 0.02}, Case{1000, 0, 0.02}, Case{50, 1, 0.1}, Case{9, 3, 1.0},
                        Case{1, 0, 0.5}}) {
    // A ring of zeros takes ones, one raw sample at a time; each state lasts
    // one raw period, and the mean delay is the area the response lacks.
    std::vector<double> ring(c.ring, 0.0);
    double missing = 0.0;
    for (int n = 0; n < c.ring + 2; ++n) {
      ring[n % c.ring] = 1.0;
      missing += (1.0 - TrimmedMean(ring, c.trimmed)) * c.raw;
    }
    const Outcome<double> delay = SmoothingDelay({c.ring, c.trimmed, c.raw});
    ASSERT_TRUE(delay.ok()) << delay.reason();
    EXPECT_NEAR(*delay, missing, 1e-9) << c.ring << " " << c.trimmed;
  }
  EXPECT_NEAR(*SmoothingDelay(kProgramSmoothing), 9.99, 1e-9);
}

TEST(KineticsSmoothingDelay, IsHowFarTheRecordedSignalTrailsARamp) {
  // On a ramp the trimmed mean drops the oldest and the newest value alike,
  // so it reads exactly the ramp's value one delay earlier.
  std::vector<double> raw(3000);
  for (std::size_t k = 0; k < raw.size(); ++k) raw[k] = 2.0 * static_cast<double>(k) * kRawSeconds;
  const Trace recorded = kinetics_synthetic::Recorded(raw, [](double) { return 0.0; });
  const double delay = *SmoothingDelay(kProgramSmoothing);
  for (Eigen::Index i = 150; i < recorded.size(); i += 37)
    EXPECT_NEAR(recorded.signal[i], 2.0 * (recorded.time[i] - delay), 1e-9) << i;
}

TEST(KineticsSmoothingDelay, RefusesASmoothingThatCannotBe) {
  for (const SignalSmoothing& s :
       {SignalSmoothing{0, 0, 0.02}, SignalSmoothing{10, 5, 0.02}, SignalSmoothing{10, -1, 0.02},
        SignalSmoothing{10, 1, 0.0}, SignalSmoothing{10, 1, std::nan("")}})
    EXPECT_EQ(SmoothingDelay(s).reason(), reason::kSmoothingInvalid);
}

// A run of calibration pulses: the loop's gas, 0.5 s of it, leaves the valve
// as it switches to inject, 60 s apart, on a baseline that the zeroing left
// at 40 counts and that drifts, with the raw samples' noise; recorded as the program records it.
// The switches are the first recorded samples after each valve switch.
struct PulseRun {
  Trace recorded;
  std::vector<int> switches;
};

PulseRun CalibrationPulses(int count, double height) {
  constexpr double kPulseSeconds = 0.5;
  constexpr int kFirstSwitch = 300;  // recorded samples
  constexpr int kSpacing = 300;
  const std::size_t raw = (kFirstSwitch + count * kSpacing + 200) * kRawPerRecorded;
  std::vector<double> gas(raw, 0.0);
  PulseRun run;
  for (int p = 0; p < count; ++p) {
    const int at = kFirstSwitch + p * kSpacing;
    run.switches.push_back(at + 1);
    // The switch lies midway between recorded samples at and at + 1.
    const auto from = static_cast<std::size_t>(at * kRawPerRecorded + kRawPerRecorded / 2);
    const auto n = static_cast<std::size_t>(kPulseSeconds / kRawSeconds);
    for (std::size_t k = from; k < from + n; ++k) gas[k] = height;
  }
  std::vector<double> signal = kinetics_synthetic::Transported(gas, kTransportTau);
  synthetic::Noise noise(3);
  for (std::size_t k = 0; k < raw; ++k)
    signal[k] += 40.0 + 0.01 * static_cast<double>(k) * kRawSeconds + 2.0 * noise.Next();
  run.recorded = kinetics_synthetic::Recorded(signal, [](double) { return 500.0; });
  return run;
}

TEST(KineticsPulseDelay, FindsTheSmoothingAndTheTransportBehindCalibrationPulses) {
  const PulseRun run = CalibrationPulses(5, 2000.0);
  const Outcome<PulseDelays> pulses = MeasurePulseDelays(run.recorded, run.switches, kPulseWindow);
  ASSERT_TRUE(pulses.ok()) << pulses.reason();
  ASSERT_EQ(pulses->delays.size(), 5u);
  // The gas's own centroid lies 0.25 s after the switch.
  const double smoothing = *SmoothingDelay(kProgramSmoothing);
  const double expected = smoothing + kTransportTau + 0.25;
  for (double d : pulses->delays) EXPECT_NEAR(d, expected, 0.1);
  ASSERT_TRUE(pulses->standardError.has_value());
  EXPECT_LT(*pulses->standardError, 0.05);

  const Outcome<DetectorLag> lag = LagFromPulses(*pulses, smoothing);
  ASSERT_TRUE(lag.ok()) << lag.reason();
  EXPECT_NEAR(lag->transportSeconds, kTransportTau + 0.25, 0.1);
  EXPECT_NEAR(lag->TotalSeconds(), pulses->mean, 1e-12);
}

TEST(KineticsPulseDelay, RefusesPulsesItCannotMeasure) {
  const PulseRun run = CalibrationPulses(2, 2000.0);
  const std::vector<int> none;
  EXPECT_EQ(MeasurePulseDelays(run.recorded, none, kPulseWindow).reason(), reason::kNoPulses);
  EXPECT_EQ(MeasurePulseDelays(run.recorded, run.switches, 3).reason(),
            reason::kPulseWindowInvalid);
  const std::vector<int> late{static_cast<int>(run.recorded.size()) - 100};
  EXPECT_EQ(MeasurePulseDelays(run.recorded, late, kPulseWindow).reason(),
            reason::kPulseOutsideRun);
  const std::vector<int> first{2};
  EXPECT_EQ(MeasurePulseDelays(run.recorded, first, kPulseWindow).reason(),
            reason::kPulseOutsideRun);
  // A pulse lost in the noise.
  const PulseRun faint = CalibrationPulses(2, 5.0);
  EXPECT_EQ(MeasurePulseDelays(faint.recorded, faint.switches, kPulseWindow).reason(),
            reason::kPulseWithoutArea);

  // Pulses that arrive sooner than the smoothing alone allows.
  PulseDelays early;
  early.delays = {5.0, 5.2};
  early.mean = 5.1;
  early.standardError = 0.1;
  EXPECT_EQ(LagFromPulses(early, 9.99).reason(), reason::kPulseBeforeSmoothing);
  EXPECT_EQ(LagFromPulses(early, -1.0).reason(), reason::kLagInvalid);
  // Within the noise of a short transport, the transport is none.
  early.mean = 9.9;
  EXPECT_EQ(LagFromPulses(early, 9.99)->transportSeconds, 0.0);
}

TEST(KineticsTemperatureShift, GivesEachSignalSampleTheTemperatureOfOneLagBefore) {
  Trace ramp = synthetic::Ramp(1000, 100.0, 12.0);  // 0.2 K per second
  for (Eigen::Index i = 0; i < ramp.size(); ++i) ramp.signal[i] = static_cast<double>(i);
  const Outcome<Trace> shifted = ShiftTemperature(ramp, 15.1);
  ASSERT_TRUE(shifted.ok()) << shifted.reason();
  // The first 15.1 s have no temperature that long before them.
  EXPECT_EQ(shifted->firstSample, 76);
  EXPECT_EQ(shifted->size(), 1000 - 76);
  for (Eigen::Index i = 0; i < shifted->size(); i += 101) {
    EXPECT_EQ(shifted->signal[i], static_cast<double>(i + 76));
    EXPECT_NEAR(shifted->temperature[i], ramp.temperature[i + 76] - 0.2 * 15.1, 1e-9);
  }
  EXPECT_NEAR(*LagCorrectedTm(ramp, 130.0, 15.1), 130.0 - 0.2 * 15.1, 1e-9);
  EXPECT_NEAR(*LagCorrectedTm(ramp, 130.0, 0.0), 130.0, 1e-9);

  EXPECT_EQ(ShiftTemperature(ramp, -1.0).reason(), reason::kLagInvalid);
  EXPECT_EQ(ShiftTemperature(ramp, 500.0).reason(), reason::kLagBeyondRun);
  EXPECT_EQ(LagCorrectedTm(ramp, 500.0, 15.1).reason(), reason::kTmNotReached);
  EXPECT_EQ(LagCorrectedTm(ramp, 101.0, 15.1).reason(), reason::kTmNotReached);
  EXPECT_EQ(LagCorrectedTm(ramp, 99.0, 0.0).reason(), reason::kTmNotReached);
}

// A first-order peak recorded through the transport and the smoothing,
// 1000 counts high, with noise; its Tm as the record shows it and its true Tm.
struct RecordedPeak {
  Trace recorded;
  double trueTmC = 0.0;
};

RecordedPeak RecordPeak(const FirstOrder& run) {
  const auto raw =
      static_cast<std::size_t>((450.0 - run.startC) / run.ratePerMinute * 60.0 / kRawSeconds);
  std::vector<double> rate = kinetics_synthetic::DesorptionRate(run, kRawSeconds, raw);
  RecordedPeak peak;
  peak.trueTmC = run.TemperatureC(kinetics_synthetic::TopIndex(rate) * kRawSeconds);
  const double scale = 1000.0 / *std::max_element(rate.begin(), rate.end());
  std::vector<double> signal = kinetics_synthetic::Transported(rate, kTransportTau);
  synthetic::Noise noise(11);
  for (double& v : signal) v = v * scale + 2.0 * noise.Next();
  peak.recorded =
      kinetics_synthetic::Recorded(signal, [&](double t) { return run.TemperatureC(t); });
  return peak;
}

TEST(KineticsLagCorrection, RecoversTheEnergyOfThreeRatesRecordedLate) {
  const PulseRun pulses = CalibrationPulses(5, 2000.0);
  const Outcome<DetectorLag> lag =
      LagFromPulses(*MeasurePulseDelays(pulses.recorded, pulses.switches, kPulseWindow),
                    *SmoothingDelay(kProgramSmoothing));
  ASSERT_TRUE(lag.ok()) << lag.reason();

  std::vector<RatePeak> runs;
  for (double rate : {5.0, 10.0, 20.0}) {
    const RecordedPeak peak = RecordPeak(FirstOrder{90.0, 8.76e5, rate, 150.0});
    const Outcome<PeakTop> top = FindPeakTop(peak.recorded);
    ASSERT_TRUE(top.ok()) << top.reason();
    // The record shows Tm late by the rate times the lag.
    EXPECT_NEAR(top->temperatureC - peak.trueTmC, rate / 60.0 * (kTransportTau + 9.99), 0.02 * rate)
        << rate;
    const Outcome<double> corrected =
        LagCorrectedTm(peak.recorded, top->temperatureC, lag->TotalSeconds());
    ASSERT_TRUE(corrected.ok()) << corrected.reason();
    EXPECT_NEAR(*corrected, peak.trueTmC, 0.15) << rate;
    // The temperature shifted against the signal puts the top there too.
    const Outcome<PeakTop> shiftedTop =
        FindPeakTop(ShiftTemperature(peak.recorded, lag->TotalSeconds()).value());
    EXPECT_NEAR(shiftedTop->temperatureC, *corrected, 0.02) << rate;
    runs.push_back({rate, top->temperatureC, *corrected, top->widthKelvin});
  }
  const Outcome<LagCorrectedKissinger> k = KissingerWithLag(runs, lag->TotalSeconds());
  ASSERT_TRUE(k.ok()) << k.reason();
  EXPECT_NEAR(k->corrected.energy.value, 90.0, 0.9);
  // Uncorrected, the late record flattens the line by far more.
  EXPECT_LT(k->raw.energy.value, 90.0 * 0.95);
  EXPECT_TRUE(k->warnings.empty()) << k->warnings.front();
  ASSERT_EQ(k->tmCorrectedCelsius.size(), 3u);
  EXPECT_EQ(k->tmCorrectedCelsius[1], runs[1].correctedTmCelsius);
}

// Exact peaks at rates recorded lag seconds late, each of the width a
// first-order peak has (times widthFactor): 100 kJ/mol with ν 1e11 1/s, Tm by
// Redhead's own condition.
std::vector<RatePeak> LateSet(const std::vector<double>& rates, double lag,
                              double widthFactor = 1.0) {
  std::vector<RatePeak> runs;
  for (double rate : rates) {
    double tm = 300.0;
    for (int i = 0; i < 60; ++i) tm += (100.0 - *RedheadEnergy(tm, rate, 1e11)) * 4.0;
    runs.push_back(
        {rate, tm + rate / 60.0 * lag, std::nullopt, FirstOrderPeakWidth(100.0, tm) * widthFactor});
  }
  return runs;
}

TEST(KineticsLagCorrection, WarnsInWordsOnASetThatSaysLittle) {
  struct Case {
    const char* what;
    std::vector<RatePeak> runs;
    double lag;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases{
      {"a sound set", LateSet({5, 10, 20}, 16.0), 16.0, {}},
      {"two rates", LateSet({5, 20}, 16.0), 16.0, {reason::kFewRatesWarning}},
      {"a narrow span", LateSet({10, 14, 20}, 16.0), 16.0, {reason::kNarrowRatesWarning}},
      {"a lag beyond the spread",
       LateSet({5, 10, 20}, 200.0),
       200.0,
       {reason::kLagExceedsSpreadWarning}},
      {"peaks too broad", LateSet({5, 10, 20}, 16.0, 1.5), 16.0, {reason::kWidthWarning}},
      {"peaks too narrow", LateSet({5, 10, 20}, 16.0, 0.6), 16.0, {reason::kWidthWarning}},
      {"two close rates",
       LateSet({10, 12}, 0.0),
       0.0,
       {reason::kFewRatesWarning, reason::kNarrowRatesWarning}},
  };
  for (const Case& c : cases) {
    const Outcome<LagCorrectedKissinger> k = KissingerWithLag(c.runs, c.lag);
    ASSERT_TRUE(k.ok()) << c.what << ": " << k.reason();
    EXPECT_EQ(k->warnings, c.warnings) << c.what;
    EXPECT_NEAR(k->corrected.energy.value, 100.0, 1e-6) << c.what;
  }
  // Without a lag nothing moves.
  const Outcome<LagCorrectedKissinger> none = KissingerWithLag(LateSet({5, 10, 20}, 0.0), 0.0);
  EXPECT_EQ(none->corrected.energy.value, none->raw.energy.value);
  EXPECT_EQ(KissingerWithLag(LateSet({5, 10, 20}, 0.0), -2.0).reason(), reason::kLagInvalid);
  EXPECT_EQ(KissingerWithLag(LateSet({5}, 0.0), 16.0).reason(), reason::kTooFewRates);
}

}  // namespace
