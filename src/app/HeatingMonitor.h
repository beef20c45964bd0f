#pragma once
// Watches a running heating program once a second (timer 2009): it marks the
// final target as reached when the bed comes within 1 ℃ of it, and declares
// the program over once the bed has fallen 10 ℃ below the target again.

#include <cstdint>
#include <functional>

class CKIVDoc;
class FrameHooks;
struct LiveReadings;

inline constexpr int kHeatingMonitorTimer = 2009;
inline constexpr int kHeatingMonitorMs = 1000;

// heatTarget is the main frame's m_heatTarget. While the manual heating
// dialog is open (m_heatDlgOpen = 1) the end of the program is left to
// dialogStop, which stops it and resets the dialog; a dialog that shows idle
// must never start a program of its own here.
void HeatingMonitorTick(CKIVDoc& doc, const LiveReadings& readings, std::int32_t& heatTarget,
                        FrameHooks& frame, const std::function<void()>& dialogStop);
