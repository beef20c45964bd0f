#pragma once
// What the simulated sensors read, computed from what was commanded. The
// simulator advances the model with the clock and asks it once per poll
// answer; it encodes the values itself, so a model only has to produce
// numbers.
//
// Threads: SimWorld calls the model with its lock held, so an implementation
// needs no lock of its own.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SimState.h"

namespace kivsim {

inline constexpr int kPressureSensors = 4;

struct InstrumentReadings {
  std::vector<double> signalMicroVolts;  // detector samples, oldest first
  double bedC = 0;
  double tcdC = 0;
  double sixPortValveC = 0;
  double steamGenC = 0;
  double lineC = 0;
  double furnace1C = 0;
  double furnace2C = 0;
  double internalC = 0;
  std::array<double, kPressureSensors> pressureKPa{};
};

struct FlowReadings {
  std::array<double, kFlowModuleChannels> flowMlMin{};
};

// The channels of the stations that reach the flow module through the
// program ('t'..'w').
struct RelayedReadings {
  std::array<double, kRelayedChannels> flowMlMin{};
};

class ReadingsModel {
 public:
  virtual ~ReadingsModel() = default;
  // Lets realDtS seconds of wall-clock time pass.
  virtual void Advance(const SimState&, double /*realDtS*/) {}
  // elapsedS: seconds since the simulator started.
  virtual InstrumentReadings Instrument(const SimState& state, double elapsedS, int samples) = 0;
  virtual FlowReadings Flow(const SimState& state, double elapsedS) = 0;
  virtual RelayedReadings Relayed(const SimState& state, double elapsedS) = 0;
  // Alarm codes that the controller raises by itself, now.
  virtual std::vector<std::uint8_t> AlarmCodes() const { return {}; }
  // Lines for the console's status.
  virtual std::string Describe(const SimState&) const { return {}; }
  // A fresh sample in the tube.
  virtual void ResetSample() {}
};

}  // namespace kivsim
