#pragma once
// Turning one incoming frame into live readings.

#include <cstddef>
#include <cstdint>
#include <span>

#include "LiveReadings.h"

// Number of bytes the instrument receive thread reads after the letter byte:
// the same length DecodeFrame expects, so 'x'..0x7F are six-byte frames here
// too. Unknown letters read nothing more (and are then rejected).
int FrameTailLength(std::uint8_t letter);

// Decodes one frame that starts at frame[0]. Returns true when the letter is
// known and the trailer FF FC stands where that letter puts it; a rejected
// frame changes nothing. Never reads past frame.size().
bool DecodeFrame(LiveReadings& readings, std::span<const std::uint8_t> frame);

// The smoothed signal: (sum - smallest - largest) / 998 over the whole ring.
std::int32_t SmoothSignal(const LiveReadings& readings);
