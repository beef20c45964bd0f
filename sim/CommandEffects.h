#pragma once
// What each whole command frame does to the simulated state. A frame whose
// arguments name nothing (valve 9, segment 0 with no start/stop mark, ...)
// changes nothing and is reported as not understood. Flow frames for
// channels 3..6 set the channels of the relayed stations; a HeatStop forgets
// the uploaded program.

#include <cstdint>
#include <span>

#include "SimState.h"

namespace kivsim {

// Frames of the instrument stream; polls and link frames change nothing.
bool ApplyInstrumentCommand(SimState& state, std::span<const std::uint8_t> frame);
// Frames of the flow module stream.
bool ApplyFlowCommand(SimState& state, std::span<const std::uint8_t> frame);

}  // namespace kivsim
