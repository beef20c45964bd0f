/*
 * Builds the detector signal from the gas difference, an offset, a warm-up drift and a slow
 * wander. Step advances the drift and wander in time, Signal reads them without changing anything,
 * and Noise is drawn separately for the caller to add.
 */
#include "TcdModel.h"

#include <algorithm>
#include <cmath>

#include "SampleModel.h"

namespace kivsim {
namespace {

constexpr double kMicroVoltsPerConductivity = 3000.0;
constexpr double kNominalBridgeVolts = 8.0;
constexpr double kOffsetPerVolt = 35.0;
constexpr double kWarmUpMicroVolts = 150.0;
constexpr double kWarmUpTauS = 90.0;
constexpr double kWanderMicroVolts = 3.0;
constexpr double kWanderTauS = 200.0;
constexpr double kNoiseOnMicroVolts = 1.5;
constexpr double kNoiseOffMicroVolts = 0.5;

}  // namespace

TcdModel::TcdModel(std::uint32_t seed, bool nonlinearMixing)
    : m_random(seed), m_nonlinearMixing(nonlinearMixing) {}

void TcdModel::Step(bool on, double hReal) {
  // Switching off clears the warm-up time at once, so the next switch-on begins with the full
  // drift again.
  m_onS = on ? m_onS + hReal : 0.0;
  // Ornstein-Uhlenbeck wander: decays toward 0, kicked so that its spread
  // stays kWanderMicroVolts.
  const double keep = std::exp(-hReal / kWanderTauS);
  // The kick replaces the variance lost to decay: after 200 s keep is 0.37 and the kick 2.79,
  // which together restore 3. The max guards the root against a negative argument.
  const double kick = kWanderMicroVolts * std::sqrt(std::max(0.0, 1.0 - keep * keep));
  m_wander = m_wander * keep + kick * std::normal_distribution<double>(0.0, 1.0)(m_random);
}

double TcdModel::GasSignal(int bridgeVolts, const GasMix& reference, const GasMix& detector,
                           bool nonlinearMixing) {
  // The signal grows with the square of the voltage: 8 V gives a factor of 1 and 4 V a quarter. It
  // is positive when the detector gas conducts less heat than the reference.
  const double volts = std::clamp(bridgeVolts, 0, kMaxBridgeVolts) / kNominalBridgeVolts;
  return kMicroVoltsPerConductivity * volts * volts *
         (Conductivity(reference, nonlinearMixing) - Conductivity(detector, nonlinearMixing));
}

double TcdModel::Signal(bool on, int bridgeVolts, const GasMix& reference,
                        const GasMix& detector) const {
  if (!on) return 0.0;
  const int volts = std::clamp(bridgeVolts, 0, kMaxBridgeVolts);
  // With equal gases at 8 V the offset is 280 µV; the warm-up adds 150 µV at switch-on and about
  // 55 µV after 90 s.
  return GasSignal(volts, reference, detector, m_nonlinearMixing) + kOffsetPerVolt * volts +
         kWarmUpMicroVolts * std::exp(-m_onS / kWarmUpTauS) + m_wander;
}

double TcdModel::Noise(bool on) {
  const double spread = on ? kNoiseOnMicroVolts : kNoiseOffMicroVolts;
  // Draws from the same generator as Step, so changing the order of calls changes both sequences
  // for a given seed.
  return std::normal_distribution<double>(0.0, spread)(m_random);
}

}  // namespace kivsim
