#pragma once
// What makes the simulated detector as awkward as a real one, each part with
// its own switch (all on unless switched off), and the numbers behind them.

#include <cstdint>

namespace kivsim {

struct DetectorRealism {
  bool drift = true;            // the baseline wanders tens of µV per hour
  bool bumps = true;            // flow changes and valve switching kick the baseline
  bool bedTemperature = true;   // the baseline follows the bed temperature
  bool nonlinearMixing = true;  // mixtures conduct heat as real gases do
  bool loopConditions = true;   // a loop holds its gas at the valve oven's T and p
  static DetectorRealism Clean() { return {false, false, false, false, false}; }
  bool operator==(const DetectorRealism&) const = default;
};

namespace realism {

// Drift: a steady rate drawn from the seed (either sign, 0.5..1.5 times
// kDriftRateMicroVoltsPerHour) plus a slow wander of the rate (Ornstein-
// Uhlenbeck, spread kDriftWanderMicroVoltsPerHour, correlation time
// kDriftRateTauS); the drift leaks back toward zero with kDriftLeakTauS, so
// over an hour it looks like a straight line and over a week it levels off
// within rate × kDriftLeakTauS (under 1 mV).
inline constexpr double kDriftRateMicroVoltsPerHour = 20.0;
inline constexpr double kDriftRateMinShare = 0.5;
inline constexpr double kDriftWanderMicroVoltsPerHour = 5.0;
inline constexpr double kDriftRateTauS = 6 * 3600.0;
inline constexpr double kDriftLeakTauS = 24 * 3600.0;

// Bumps: a pressure and flow surge through the cells after a flow setpoint
// change, a six-port valve switch or a valve output toggle. Each kick has a
// size drawn from kBumpMin..kBumpMaxMicroVolts with either sign, rises with
// kBumpRiseS and fades with kBumpDecayS (real seconds).
inline constexpr double kBumpMinMicroVolts = 20.0;
inline constexpr double kBumpMaxMicroVolts = 200.0;
inline constexpr double kBumpRiseS = 0.3;
inline constexpr double kBumpDecayS = 3.0;
// A valve switch moves no gas of its own through the cells (the flow
// controllers keep the mean flow), so its surge is followed by a recovery of
// the same area, fading with kBumpRecoveryS: the bump shows on the chart but
// adds nothing to a peak's sum. A flow setpoint change leaves its surge.
inline constexpr double kBumpRecoveryS = 6.0;

// Bed temperature: the thermostated detector block still feels the furnace,
// 0.04 µV per ℃ of bed above room temperature (20 µV over a 500 ℃ ramp).
inline constexpr double kMicroVoltsPerBedC = 0.04;

// Separate noise streams (added to the simulator's seed).
inline constexpr std::uint32_t kDriftSeed = 3000;
inline constexpr std::uint32_t kBumpSeed = 4000;

}  // namespace realism
}  // namespace kivsim
