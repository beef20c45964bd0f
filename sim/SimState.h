#pragma once
// What the program has commanded, as the simulated instrument and flow module
// understand it. Units are those of the frames: ℃, ℃/min, minutes, volts,
// percent, ml/min. Plain values; SimWorld guards the one live copy.

#include <array>
#include <cstdint>

namespace kivsim {

inline constexpr int kValveOutputs = 8;
inline constexpr int kPortValves = 2;
inline constexpr int kZones = 4;  // TCD, six-port valve oven, steam generator, heated lines
inline constexpr int kHeatSegments = 10;
inline constexpr int kFlowModuleChannels = 3;

enum class FurnaceLift { Unknown, Up, Down };
enum class FurnaceSlide { Unknown, Forward, Back };

struct HeatSegmentSetting {
  bool defined = false;
  int targetC = 0;
  int rateCPerMin = 0;
  int holdMin = 0;
  bool operator==(const HeatSegmentSetting&) const = default;
};

struct ZoneSetting {
  bool on = false;
  int targetC = 0;  // the cold trap's target is below zero
  bool operator==(const ZoneSetting&) const = default;
};

struct FlowChannelSetting {
  int gasA = 0;
  int percentA = 0;
  int gasB = 0;
  int percentB = 0;
  int setpointMlMin = 0;  // 0 when the channel is off
  int rangeMlMin = 0;     // full scale; 0 until the program sets one
  bool purging = false;
  bool operator==(const FlowChannelSetting&) const = default;
};

struct SimState {
  std::array<bool, kValveOutputs> valveOpen{};
  std::array<bool, kPortValves> portValveInject{};
  bool tcdOn = false;
  FurnaceLift furnaceLift = FurnaceLift::Unknown;
  FurnaceSlide furnaceSlide = FurnaceSlide::Unknown;
  std::array<HeatSegmentSetting, kHeatSegments> heatSegments{};  // index 0 is segment 1
  bool heatRunning = false;
  std::array<ZoneSetting, kZones> zones{};
  ZoneSetting coldTrap{};
  int overshootSuppression = 0;
  int bridgeVoltage = 0;
  std::array<FlowChannelSetting, kFlowModuleChannels> flows{};
  bool operator==(const SimState&) const = default;
};

}  // namespace kivsim
