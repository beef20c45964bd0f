/*
 * Moves the flows and line pressures toward what the current settings ask for. Step first updates
 * the flows in control cycles, then derives the pressure targets from the new flows, so the order
 * inside it matters. Noise is added only in Reading and never feeds back into the flows or
 * pressures.
 */
#include "FlowModel.h"

#include <algorithm>

#include "SampleModel.h"

namespace kivsim {
namespace {

constexpr double kCycleS = 0.25;
constexpr double kGapLeftPerCycle = 0.19;
constexpr double kPressureTauS = 1.5;
constexpr double kNoiseShareOfFlow = 0.001;
constexpr double kNoiseFloorMlMin = 0.01;
constexpr double kCarrierKPaPerMlMin = 0.25;
constexpr double kLoopGasKPaPerMlMin = 0.12;
constexpr double kVentKPaPerMlMin = 0.03;
constexpr double kSupplyKPa = 120.0;
constexpr double kSupplyDroopKPaPerMlMin = 0.02;

}  // namespace

FlowModel::FlowModel(std::uint32_t seed) : m_random(seed) {
  m_pressureKPa = {kAmbientKPa, kAmbientKPa, kAmbientKPa, kSupplyKPa};
}

const FlowChannelSetting& FlowModel::Setting(const SimState& state, int channel) {
  return channel < kFlowModuleChannels ? state.flows[channel]
                                       : state.relayedFlows[channel - kFlowModuleChannels];
}

double FlowModel::FullScale(const FlowChannelSetting& setting) {
  return setting.rangeMlMin > 0 ? setting.rangeMlMin : kFactoryFullScaleMlMin;
}

double FlowModel::Target(const FlowChannelSetting& setting) {
  if (setting.purging) return FullScale(setting);
  return std::clamp<double>(setting.setpointMlMin, 0.0, FullScale(setting));
}

double FlowModel::CarrierFlow(const SimState& state, const std::array<double, 3>& flows) {
  const bool joined = state.valveOpen[kLoopGasToCarrierOutput];
  return flows[0] + flows[1] + (joined ? flows[2] : 0.0);
}

void FlowModel::Step(const SimState& state, double hReal) {
  for (int c = 0; c < kAllFlowChannels; ++c) {
    const double target = Target(Setting(state, c));
    if (target != m_targetMlMin[c]) {
      m_targetMlMin[c] = target;
      m_cycleS[c] = 0;
    }
    // Whole cycles are worked off one by one and the remainder is kept: a step of 0.6 s from 0
    // toward 100 ml/min runs two cycles, to 81 and then 96.39, and leaves 0.1 s for the next call.
    for (m_cycleS[c] += hReal; m_cycleS[c] >= kCycleS; m_cycleS[c] -= kCycleS)
      m_flowMlMin[c] += (target - m_flowMlMin[c]) * (1.0 - kGapLeftPerCycle);
  }
  const std::array<double, 3> own = {m_flowMlMin[0], m_flowMlMin[1], m_flowMlMin[2]};
  const double carrier = CarrierFlow(state, own);
  const double total = own[0] + own[1] + own[2];
  // This is MFC-3's flow, or zero when output 7 joins it to the carrier.
  const double loopGas = total - carrier;
  // With flows of 30, 0 and 10 ml/min and the loop gas not joined, the targets are 108.8, 102.5,
  // 102.5 and 119.2 kPa.
  const std::array<double, kPressureSensors> target = {
      kAmbientKPa + kCarrierKPaPerMlMin * carrier, kAmbientKPa + kLoopGasKPaPerMlMin * loopGas,
      kAmbientKPa + kVentKPaPerMlMin * total, kSupplyKPa - kSupplyDroopKPaPerMlMin * total};
  for (int p = 0; p < kPressureSensors; ++p)
    m_pressureKPa[p] += (target[p] - m_pressureKPa[p]) * Fraction(hReal / kPressureTauS);
}

double FlowModel::Reading(int channel) {
  // The floor keeps the spread above zero, which normal_distribution needs, even at zero flow; at
  // 100 ml/min the spread is 0.11.
  const double spread = kNoiseShareOfFlow * m_flowMlMin[channel] + kNoiseFloorMlMin;
  const double noise = std::normal_distribution<double>(0.0, spread)(m_random);
  return std::max(0.0, m_flowMlMin[channel] + noise);
}

}  // namespace kivsim
