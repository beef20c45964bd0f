#pragma once
// The ports the program listens on unless told otherwise, and that the
// simulator dials unless told otherwise.

#include <cstdint>

inline constexpr std::uint16_t kDefaultInstrumentPort = 5013;
inline constexpr std::uint16_t kDefaultFlowPort = 5031;
