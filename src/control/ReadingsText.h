#pragma once
// The texts of the readings window: seven temperatures, four pressures and
// six flows, formatted from the latest decoded readings. Reads each value
// once; safe to call on the main thread while the receive threads write.

#include <QString>
#include <array>

#include "LiveReadings.h"

inline constexpr int kShownTemperatures = 7;
inline constexpr int kReadingsTextCount = kShownTemperatures + kPressureChannels + kFlowChannels;

// In display order: TCD, six-port valve, steam generator, instrument inside,
// lines, furnace 1, furnace 2; pressures 1..4; flows 1..6.
std::array<QString, kReadingsTextCount> ReadingsTexts(const LiveReadings& readings);
