#pragma once
// What moves the detector's baseline besides the gas: drift, the bumps that
// flow changes and valve switching cause, and the heat of the bed. See
// DetectorRealism.h for the numbers. Each effect draws from its own noise
// stream, so switching one off leaves the others' draws as they were.
// Time: real seconds (the detector keeps real time at any speed).

#include <cstdint>
#include <random>

#include "DetectorRealism.h"
#include "SimState.h"

namespace kivsim {

class BaselineModel {
 public:
  BaselineModel(const DetectorRealism& realism, std::uint32_t seed);

  void Step(const SimState& state, double bedC, double hReal);
  // The baseline's shift now, µV.
  double MicroVolts() const { return m_driftMicroVolts + Bump() + m_bedMicroVolts; }
  double DriftMicroVolts() const { return m_driftMicroVolts; }
  double Bump() const { return m_bumpSlow - m_bumpFast + m_bumpRecovery; }

 private:
  void StepDrift(double hReal);
  void StepBumps(const SimState& state, double hReal);
  void Kick(bool recovers);

  DetectorRealism m_realism;
  std::mt19937 m_driftRandom;
  std::mt19937 m_bumpRandom;
  double m_driftBasePerS = 0;    // µV/s, from the seed
  double m_driftWanderPerS = 0;  // µV/s
  double m_driftMicroVolts = 0;
  double m_bumpSlow = 0;  // the surge is the difference of a slow and a fast decay
  double m_bumpFast = 0;
  double m_bumpRecovery = 0;  // after a valve switch: the surge's area, given back
  double m_bedMicroVolts = 0;
  SimState m_previous;
};

}  // namespace kivsim
