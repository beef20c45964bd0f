#pragma once
// Every window timer of the program by its identifier. The main window owns
// 2002, 2003, 2008, 2009, 2010 and 2012; dialogs run 2004 and 2005 on their
// own windows, so those may be active in several dialogs at once.

#include "InstrumentFigures.h"

namespace timer_id {
inline constexpr int kMainTick = 2002;       // 200 ms: link upkeep, polls, sampling
inline constexpr int kRangeDelete = 2003;    // 200 ms while range deletion waits for a range
inline constexpr int kDialogRepaint = 2004;  // a dialog's own repaint or refresh
inline constexpr int kPurge = 2005;          // the settings dialog's purge countdown, 1 s
inline constexpr int kPulseLoop = 2008;      // 1 s: the six-port pulse loop
inline constexpr int kHeatMonitor = 2009;    // 1 s while a heating program runs
inline constexpr int kRangeSmooth = 2010;    // 200 ms while straightening waits for a range
inline constexpr int kRunner = 2012;         // 1 s: one step of a user-programmed run
}  // namespace timer_id

inline constexpr int kMainTickMs = kSamplePeriodMs;  // the main tick takes the samples
inline constexpr int kRangeTimerMs = 200;
inline constexpr int kStepTickMs = 1000;
