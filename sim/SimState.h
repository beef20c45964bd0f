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
// Channels of the stations that reach the flow module through the program:
// SetFlow, purge and range frames name them 3..6, the flow module reports
// them as 't'..'w'.
inline constexpr int kRelayedChannels = 4;

// What the controller holds until the program says otherwise: the program
// sends these only when the operator changes them.
inline constexpr int kPowerOnBridgeVolts = 8;
inline constexpr int kPowerOnOvershootSuppression = 5;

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
  // The program uploads every segment before each start; a stop forgets them.
  std::array<HeatSegmentSetting, kHeatSegments> heatSegments{};  // index 0 is segment 1
  bool heatRunning = false;
  int heatStarts = 0;  // HeatStart frames that began a run (a repeat while running does not)
  // Every HeatStart frame: one after the controller's program has finished
  // (heater off, still "running" until stopped) begins the run anew.
  int heatStartFrames = 0;
  std::array<ZoneSetting, kZones> zones{};
  ZoneSetting coldTrap{};
  int overshootSuppression = kPowerOnOvershootSuppression;
  int bridgeVoltage = kPowerOnBridgeVolts;
  std::array<FlowChannelSetting, kFlowModuleChannels> flows{};
  std::array<FlowChannelSetting, kRelayedChannels> relayedFlows{};
  bool operator==(const SimState&) const = default;
};

}  // namespace kivsim
