#pragma once
// The message that tells a coupled mass spectrometer's program that a
// user-programmed run has started or finished.

#include <array>
#include <cstdint>

class FrameSink;

inline constexpr int kMsProgressSize = 106;
inline constexpr std::uint8_t kMsRunStarted = 3;
inline constexpr std::uint8_t kMsRunFinished = 5;

std::array<std::uint8_t, kMsProgressSize> BuildMsProgress(std::uint8_t runState);

// Sends the message to the spectrometer; a failed send is ignored.
void MsProgress(FrameSink& sink, std::uint8_t runState);
