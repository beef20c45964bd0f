#pragma once
// What the simulated sensors read, computed from what was commanded. The
// simulator asks the model once per poll answer and encodes the values
// itself, so a physical model only has to produce numbers.
//
// Threads: SimWorld calls the model with its lock held, so an implementation
// needs no lock of its own.

#include <array>
#include <vector>

#include "SimState.h"

namespace kivsim {

inline constexpr int kPressureSensors = 4;
inline constexpr int kRelayedChannels = 4;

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
  // elapsedS: seconds since the simulator started.
  virtual InstrumentReadings Instrument(const SimState& state, double elapsedS, int samples) = 0;
  virtual FlowReadings Flow(const SimState& state, double elapsedS) = 0;
  virtual RelayedReadings Relayed(double elapsedS) = 0;
};

}  // namespace kivsim
