#pragma once
// A readings model without physics, for checking the wire alone: every
// sensor sits at a plausible steady value with a little noise. A zone that is
// on reads its setpoint at once, one that is off reads room temperature; the
// detector shows a baseline only while it is on; a flow channel reads its
// setpoint. Nothing heats up or cools down (InstrumentPhysics does).

#include <cstdint>
#include <random>

#include "ReadingsModel.h"

namespace kivsim {

inline constexpr double kSteadyRoomC = 25.0;
inline constexpr double kInternalC = 32.0;
inline constexpr double kBaselineMicroVolts = 300.0;
inline constexpr std::array<double, kPressureSensors> kPressuresKPa = {110.0, 105.0, 101.3, 120.0};
inline constexpr std::array<double, kRelayedChannels> kRelayedFlowsMlMin = {20.0, 30.0, 10.0, 0.0};

class SteadyReadings final : public ReadingsModel {
 public:
  explicit SteadyReadings(std::uint32_t seed) : m_random(seed) {}

  InstrumentReadings Instrument(const SimState& state, double elapsedS, int samples) override;
  FlowReadings Flow(const SimState& state, double elapsedS) override;
  RelayedReadings Relayed(const SimState& state, double elapsedS) override;

 private:
  double Noise(double spread);
  double ZoneReading(const ZoneSetting& zone);
  double ChannelFlow(const FlowChannelSetting& channel);

  std::mt19937 m_random;
};

}  // namespace kivsim
