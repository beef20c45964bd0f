#include "BaselineModel.h"

#include <algorithm>
#include <cmath>

#include "FurnaceModel.h"

namespace kivsim {
namespace {

using namespace realism;

constexpr double kSecondsPerHour = 3600.0;
constexpr double kRatePerS = kDriftRateMicroVoltsPerHour / kSecondsPerHour;
constexpr double kWanderPerS = kDriftWanderMicroVoltsPerHour / kSecondsPerHour;

// The recovery's amplitude per unit surge: the surge's area is
// (decay - rise), the recovery's its amplitude times kBumpRecoveryS.
constexpr double kRecoveryShare = (kBumpDecayS - kBumpRiseS) / kBumpRecoveryS;

// The highest point of a unit kick (slow less fast decay, less the recovery's
// share), so that a drawn size is the bump's height.
double BumpPeak(double recovery) {
  double peak = 0;
  for (double t = 0; t < kBumpDecayS; t += 0.001)
    peak = std::max(peak, std::exp(-t / kBumpDecayS) - std::exp(-t / kBumpRiseS) -
                              recovery * std::exp(-t / kBumpRecoveryS));
  return peak;
}

// Flows into the cells (own channels) and valves; the relayed stations'
// flows do not pass the detector.
bool FlowsDiffer(const SimState& a, const SimState& b) {
  for (int c = 0; c < kFlowModuleChannels; ++c)
    if (a.flows[c].setpointMlMin != b.flows[c].setpointMlMin ||
        a.flows[c].purging != b.flows[c].purging)
      return true;
  return false;
}

}  // namespace

BaselineModel::BaselineModel(const DetectorRealism& realism, std::uint32_t seed)
    : m_realism(realism), m_driftRandom(seed + kDriftSeed), m_bumpRandom(seed + kBumpSeed) {
  const double share = std::uniform_real_distribution<double>(
      kDriftRateMinShare, 2 - kDriftRateMinShare)(m_driftRandom);
  const bool down = std::bernoulli_distribution(0.5)(m_driftRandom);
  m_driftBasePerS = (down ? -share : share) * kRatePerS;
}

void BaselineModel::Step(const SimState& state, double bedC, double hReal) {
  if (m_realism.drift) StepDrift(hReal);
  if (m_realism.bumps) StepBumps(state, hReal);
  m_previous = state;
  if (m_realism.bedTemperature) m_bedMicroVolts = kMicroVoltsPerBedC * (bedC - kRoomC);
}

void BaselineModel::StepDrift(double hReal) {
  // The rate's wander: Ornstein-Uhlenbeck with a spread of kWanderPerS.
  // The drift integrates the rate and leaks back slowly, so it stays bounded.
  const double keep = std::exp(-hReal / kDriftRateTauS);
  const double kick = kWanderPerS * std::sqrt(std::max(0.0, 1.0 - keep * keep));
  m_driftWanderPerS =
      m_driftWanderPerS * keep + kick * std::normal_distribution<double>(0.0, 1.0)(m_driftRandom);
  m_driftMicroVolts = m_driftMicroVolts * std::exp(-hReal / kDriftLeakTauS) +
                      (m_driftBasePerS + m_driftWanderPerS) * hReal;
}

void BaselineModel::StepBumps(const SimState& state, double hReal) {
  m_bumpSlow *= std::exp(-hReal / kBumpDecayS);
  m_bumpFast *= std::exp(-hReal / kBumpRiseS);
  m_bumpRecovery *= std::exp(-hReal / kBumpRecoveryS);
  const bool valves = m_previous.portValveInject != state.portValveInject ||
                      m_previous.valveOpen != state.valveOpen;
  if (valves || FlowsDiffer(m_previous, state)) Kick(valves && !FlowsDiffer(m_previous, state));
}

void BaselineModel::Kick(bool recovers) {
  double size =
      std::uniform_real_distribution<double>(kBumpMinMicroVolts, kBumpMaxMicroVolts)(m_bumpRandom);
  if (std::bernoulli_distribution(0.5)(m_bumpRandom)) size = -size;
  static const double surgePeak = BumpPeak(0.0);
  static const double recoveredPeak = BumpPeak(kRecoveryShare);
  const double unit = size / (recovers ? recoveredPeak : surgePeak);
  m_bumpSlow += unit;
  m_bumpFast += unit;
  if (recovers) m_bumpRecovery -= unit * kRecoveryShare;
}

}  // namespace kivsim
