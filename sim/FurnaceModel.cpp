/*
 * Advances the simulated furnace by one time step per call to Step. The heating program moves the
 * setpoint first, then heating, losses and cooling are balanced into a new body temperature, and
 * the bed and outer wall follow that new value. FollowProgram keeps the phase, the segment and the
 * ramp rate that the heater's feed-forward reads in the same step, so it has to run before the
 * balance.
 */
#include "FurnaceModel.h"

#include <algorithm>
#include <cmath>

#include "SampleModel.h"

namespace kivsim {
namespace {

constexpr double kHeaterMaxCPerS = 1.5;
constexpr double kLossTauS = 1200.0;
constexpr double kLoweredLossTauS = 600.0;
constexpr double kControlTauS = 10.0;
constexpr double kBedTauS = 15.0;
constexpr double kExposedBedTauS = 90.0;
constexpr double kOuterTauS = 60.0;
constexpr double kOuterShare = 0.97;
constexpr double kOvershootTauS = 30.0;
constexpr double kColdMaxCPerS = 0.5;
constexpr double kColdTauS = 30.0;
constexpr double kColdestC = -190.0;  // liquid nitrogen
constexpr int kLeastSuppression = 1;
constexpr int kMostSuppression = 10;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kOvershootFadeAges = 20.0;  // in overshoot time constants

// Moves value toward target as a first-order lag with time constant tau.
void Relax(double& value, double target, double tau, double h) {
  value += (target - value) * Fraction(h / tau);
}

}  // namespace

void FurnaceModel::Step(const SimState& state, double h) {
  FollowProgram(state, h);
  const bool lowered = Lowered(state);
  // With the body at 625 ℃ the loss is 600 / 1200 = 0.5 ℃/s raised and 1.0 ℃/s lowered. Below room
  // temperature it turns negative, which is heat leaking in.
  const double losses = (m_bodyC - kRoomC) / (lowered ? kLoweredLossTauS : kLossTauS);
  double cooling = 0;
  if (state.coldTrap.on) {
    const double target = std::max<double>(state.coldTrap.targetC, kColdestC);
    cooling = std::clamp((m_bodyC - target) / kColdTauS - losses, 0.0, kColdMaxCPerS);
  }
  const double overshoot = Overshoot(h);
  double heating = 0;
  const bool running = m_phase == Phase::Ramp || m_phase == Phase::Hold;
  if (running) {
    // Adding losses and cooling back cancels them in the balance below, so within the heater's
    // limits a body 5 ℃ under a held setpoint warms at 5 / 10 = 0.5 ℃/s.
    heating = std::clamp(
        (m_setpointC + overshoot - m_bodyC) / kControlTauS + m_rampCPerS + losses + cooling, 0.0,
        kHeaterMaxCPerS);
  }
  m_bodyC += (heating - losses - cooling) * h;
  if (lowered)
    Relax(m_bedC, kRoomC, kExposedBedTauS, h);
  else
    Relax(m_bedC, m_bodyC, kBedTauS, h);
  Relax(m_outerC, kRoomC + kOuterShare * (m_bodyC - kRoomC), kOuterTauS, h);
  // Raising the furnace or ending the program resets the count, so the alarm needs one unbroken
  // lowered run.
  m_loweredRunS = running && lowered ? m_loweredRunS + h : 0.0;
}

void FurnaceModel::FollowProgram(const SimState& state, double h) {
  if (!state.heatRunning) {
    m_phase = Phase::Idle;
    m_rampCPerS = 0;
    return;
  }
  // Compared before the counter is stored. A start frame that arrives during a ramp or hold is
  // thereby used up and cannot restart the program once it finishes.
  const bool startedAgain =
      m_phase == Phase::Finished && state.heatStartFrames != m_startFramesSeen;
  m_startFramesSeen = state.heatStartFrames;
  if (state.heatStarts != m_startsSeen || m_phase == Phase::Idle || startedAgain) {
    m_startsSeen = state.heatStarts;
    m_setpointC = m_bodyC;
    m_overshootC = 0;
    if (!StartSegment(state, 0)) m_phase = Phase::Finished;
  }
  m_rampCPerS = 0;
  const HeatSegmentSetting& segment = state.heatSegments[m_segment];
  if (m_phase != Phase::Finished && !segment.defined) m_phase = Phase::Finished;
  // A target edited during a hold sends the program back to ramping, and the full hold time begins
  // again on arrival.
  if (m_phase == Phase::Hold && segment.targetC != m_setpointC) m_phase = Phase::Ramp;
  if (m_phase == Phase::Ramp) {
    const double rate = std::max(1, segment.rateCPerMin) / kSecondsPerMinute;
    const double gap = segment.targetC - m_setpointC;
    const double direction = gap >= 0 ? 1.0 : -1.0;
    // Landing exactly on the target when less than one step remains keeps the setpoint from
    // passing it and swinging back.
    if (std::abs(gap) <= rate * h) {
      m_setpointC = segment.targetC;
      EndRamp(state, direction * rate);
      m_phase = Phase::Hold;
      m_holdLeftS = segment.holdMin * kSecondsPerMinute;
    } else {
      m_setpointC += direction * rate * h;
      m_rampCPerS = direction * rate;
    }
    return;
  }
  if (m_phase == Phase::Hold) {
    m_holdLeftS -= h;
    if (m_holdLeftS <= 0 && !StartSegment(state, m_segment + 1)) m_phase = Phase::Finished;
  }
}

bool FurnaceModel::StartSegment(const SimState& state, int from) {
  for (int i = from; i < kHeatSegments; ++i) {
    if (!state.heatSegments[i].defined) continue;
    m_segment = i;
    m_phase = Phase::Ramp;
    return true;
  }
  return false;
}

void FurnaceModel::EndRamp(const SimState& state, double signedRate) {
  const int v = std::clamp(state.overshootSuppression, kLeastSuppression, kMostSuppression);
  // Suppression 1 gives a share of 1, 4 gives 6 / 9 and 10 gives 0. A 10 ℃/min ramp at suppression
  // 1 thus has an amplitude of 10 / 60 × 30 = 5 ℃, negative after a downward ramp.
  const double share =
      static_cast<double>(kMostSuppression - v) / (kMostSuppression - kLeastSuppression);
  m_overshootC = signedRate * kOvershootTauS * share;
  m_overshootAgeS = 0;
}

// The controller's overshoot at this moment: a bump that peaks one time
// constant after the ramp ended and fades.
double FurnaceModel::Overshoot(double h) {
  if (m_overshootC == 0) return 0;
  m_overshootAgeS += h;
  const double age = m_overshootAgeS / kOvershootTauS;
  if (age > kOvershootFadeAges) {
    m_overshootC = 0;
    return 0;
  }
  // At age 1 the factor is 1 × exp(0) = 1, so the peak equals m_overshootC.
  return m_overshootC * age * std::exp(1.0 - age);
}

}  // namespace kivsim
