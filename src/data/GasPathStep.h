#pragma once
// A snapshot of the whole gas path: switched outputs, the gas of each flow
// channel, six-port valves, detector and constant-temperature zones. Serves as
// the state last commanded by hand, the step being edited and every gas-path
// step of a user-programmed experiment. A default-constructed record is the
// fresh record; records are copied whole, strings included.
//
// The gas entries are kept as one GasEntry per channel rather than one array
// per field: the flow dialog, the status bar and the template file all work on
// a channel's entry as a unit, and the document's per-channel views
// (m_panelGas, m_stepGas) can then refer to the entries in place.

#include <array>
#include <cstdint>

#include "GasEntry.h"

struct GasPathStep {
  std::array<std::uint8_t, kOutputCount> outputs{};        // 1 = open
  std::array<GasEntry, kGasChannelCount> gas{};            // index 0 is channel 1
  std::array<std::uint8_t, kSixPortValveCount> sixPort{};  // 1 = inject position
  std::uint8_t detector = 0;                               // 1 = on
  std::array<std::uint8_t, kZoneCount> zoneOn{};           // 1 = on
  std::array<std::int32_t, kZoneCount> zoneTemp{};         // setpoints, ℃

  bool operator==(const GasPathStep&) const = default;
};
