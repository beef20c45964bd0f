#pragma once
// The flow module's mass-flow controllers and the pressures that follow the
// flows.
//
// Channels 0..2 are the program's MFC-1..3, channels 3..6 those of the
// relayed stations ('t'..'w'). A controller delivers its setpoint, never
// more than its full scale (the range the program set, 200 ml/min until
// then), and opens fully while its gas path is purged. The module's control
// cycle of 0.25 s restarts with each new setpoint; each cycle the measured
// flow closes 81 % of the gap (a first-order lag of about 0.15 s, seen in
// steps), so a new flow reads about 81 %, 96 %, 99 % of its way after one,
// two and three cycles. Each reading carries noise of 0.1 % of the flow
// plus 0.01 ml/min (a closed controller reads a steady zero) and never reads
// below zero.
//
// Pressures, kPa, each with a lag of 1.5 s: 1 the carrier line ahead of the
// sample tube, 101.3 + 0.25 per ml/min of carrier; 2 the loop-gas line,
// 101.3 + 0.12 per ml/min; 3 the vent, 101.3 + 0.03 per ml/min of all
// flows; 4 the regulated supply, 120 less 0.02 per ml/min of all flows.
//
// Time: real seconds (the flow controllers keep real time at any speed).

#include <array>
#include <cstdint>
#include <random>

#include "ReadingsModel.h"
#include "SimState.h"

namespace kivsim {

inline constexpr int kAllFlowChannels = kFlowModuleChannels + kRelayedChannels;
inline constexpr double kFactoryFullScaleMlMin = 200.0;
inline constexpr double kAmbientKPa = 101.3;
// Output 7 sends MFC-3 into the carrier instead of through the loops.
inline constexpr int kLoopGasToCarrierOutput = 7;

class FlowModel {
 public:
  explicit FlowModel(std::uint32_t seed);

  void Step(const SimState& state, double hReal);

  double Flow(int channel) const { return m_flowMlMin[channel]; }  // without noise
  double Reading(int channel);                                     // as the module reports it
  double Pressure(int sensor) const { return m_pressureKPa[sensor]; }

  static const FlowChannelSetting& Setting(const SimState& state, int channel);
  static double FullScale(const FlowChannelSetting& setting);
  static double Target(const FlowChannelSetting& setting);
  // The carrier and the loop gas in ml/min, as output 7 routes MFC-3.
  static double CarrierFlow(const SimState& state, const std::array<double, 3>& flows);

 private:
  std::array<double, kAllFlowChannels> m_flowMlMin{};
  std::array<double, kAllFlowChannels> m_targetMlMin{};
  std::array<double, kAllFlowChannels> m_cycleS{};  // into the current control cycle
  std::array<double, kPressureSensors> m_pressureKPa{};
  std::mt19937 m_random;
};

}  // namespace kivsim
