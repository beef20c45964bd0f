/*
 * Turns the commanded settings straight into readings, each a fixed level or setpoint plus normal
 * noise. Nothing is remembered between calls but the random generator, so the elapsed time goes
 * unused and the same seed with the same sequence of calls repeats the same readings.
 */
#include "SteadyReadings.h"

#include <algorithm>

namespace kivsim {
namespace {

constexpr double kSignalNoiseMicroVolts = 2.0;
constexpr double kSignalOffNoiseMicroVolts = 0.5;
constexpr double kTemperatureNoiseC = 0.05;
constexpr double kPressureNoiseKPa = 0.1;
constexpr double kFlowNoiseMlMin = 0.05;

}  // namespace

// The spread is the standard deviation, so about one draw in three lies further than that from
// zero.
double SteadyReadings::Noise(double spread) {
  return std::normal_distribution<double>(0.0, spread)(m_random);
}

double SteadyReadings::ZoneReading(const ZoneSetting& zone) {
  return (zone.on ? zone.targetC : kSteadyRoomC) + Noise(kTemperatureNoiseC);
}

double SteadyReadings::ChannelFlow(const FlowChannelSetting& channel) {
  double flow = channel.setpointMlMin;
  // A mass-flow controller cannot deliver beyond its full scale.
  if (channel.rangeMlMin > 0) flow = std::min(flow, static_cast<double>(channel.rangeMlMin));
  // Noise comes after the full-scale limit, so a setpoint of 150 on a range of 100 reads about
  // 100, at times slightly more. At setpoint 0 the negative draws are cut off and about half the
  // readings are exactly 0.
  return std::max(0.0, flow + Noise(kFlowNoiseMlMin));
}

InstrumentReadings SteadyReadings::Instrument(const SimState& state, double, int samples) {
  InstrumentReadings r;
  const double baseline = state.tcdOn ? kBaselineMicroVolts : 0.0;
  const double spread = state.tcdOn ? kSignalNoiseMicroVolts : kSignalOffNoiseMicroVolts;
  // With samples at 0 or below the signal stays empty, while the other readings are still filled
  // in.
  for (int i = 0; i < samples; ++i) r.signalMicroVolts.push_back(baseline + Noise(spread));
  r.bedC = kSteadyRoomC + Noise(kTemperatureNoiseC);
  r.tcdC = ZoneReading(state.zones[0]);
  r.sixPortValveC = ZoneReading(state.zones[1]);
  r.steamGenC = ZoneReading(state.zones[2]);
  r.lineC = ZoneReading(state.zones[3]);
  // Both furnace sensors follow the bed reading with its noise and add their own, so bedC must be
  // set first.
  r.furnace1C = r.bedC + Noise(kTemperatureNoiseC);
  r.furnace2C = r.bedC + Noise(kTemperatureNoiseC);
  r.internalC = kInternalC + Noise(kTemperatureNoiseC);
  for (int i = 0; i < kPressureSensors; ++i)
    r.pressureKPa[i] = kPressuresKPa[i] + Noise(kPressureNoiseKPa);
  return r;
}

FlowReadings SteadyReadings::Flow(const SimState& state, double) {
  FlowReadings r;
  for (int i = 0; i < kFlowModuleChannels; ++i) r.flowMlMin[i] = ChannelFlow(state.flows[i]);
  return r;
}

RelayedReadings SteadyReadings::Relayed(const SimState&, double) {
  RelayedReadings r;
  // These flows ignore the commanded state. A channel whose nominal flow is 0 still flickers
  // slightly above it.
  for (int i = 0; i < kRelayedChannels; ++i)
    r.flowMlMin[i] = std::max(0.0, kRelayedFlowsMlMin[i] + Noise(kFlowNoiseMlMin));
  return r;
}

}  // namespace kivsim
