#pragma once
// The simulated instrument on a clock that ticks like the program's main
// timer, on a clean detector, for tests of the sample chemistry.

#include <numeric>

#include "InstrumentPhysics.h"

namespace kivsim::testing {

inline constexpr double kTick = 0.2;  // s, the program's main tick
inline constexpr int kSamplesPerTick = 10;
inline constexpr int kArgon = 2;
inline constexpr int kHydrogen = 4;
inline constexpr int kAmmonia = 3;

inline FlowChannelSetting Channel(int code, int percent, int flow) {
  return {code, percent, kArgon, 100 - percent, flow, 0, false};
}

class Bench {
 public:
  // The chemistry's own figures, on a clean detector.
  explicit Bench(SampleKind sample) : physics(Clean(sample)) { state.tcdOn = true; }
  static PhysicsConfig Clean(SampleKind sample) {
    PhysicsConfig config{sample};
    config.realism = DetectorRealism::Clean();
    return config;
  }

  // One tick: time passes, then the program polls; returns the mean of the
  // detector samples of the answer, µV.
  double Tick() {
    physics.Advance(state, kTick);
    const InstrumentReadings r = physics.Instrument(state, 0, kSamplesPerTick);
    return std::accumulate(r.signalMicroVolts.begin(), r.signalMicroVolts.end(), 0.0) /
           kSamplesPerTick;
  }
  double Run(double seconds) {
    double last = 0;
    for (double t = 0; t < seconds - 1e-9; t += kTick) last = Tick();
    return last;
  }
  void StartHeating(int targetC, int rate, int holdMin) {
    state.heatSegments = {};
    state.heatSegments[0] = {true, targetC, rate, holdMin};
    state.heatRunning = true;
    ++state.heatStarts;
  }

  InstrumentPhysics physics;
  SimState state;
};

}  // namespace kivsim::testing
