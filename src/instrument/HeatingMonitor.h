#pragma once
// Watches a running heating program once a second (timer 2009) and declares
// it over, so that the heating dialog, the gas path panel, closing and the
// runner all see the furnace idle again.
//
// The target counts as reached when the bed comes within 1 ℃ of it, and the
// program is over once the bed has fallen 10 ℃ below the target again. A bed
// that lags the furnace may top out a few degrees short and never come within
// 1 ℃: once the program's own time has passed (each segment's ramp at its
// rate from the previous temperature, plus its hold) and the bed has not
// risen for a minute, its top counts as reached, and the same fall below the
// target ends the program. Before its own time a program is never over early,
// however long the bed stands still during a hold.
//
// Main thread only. Temperatures in ℃, ticks of one second.

#include <cstdint>
#include <functional>

#include "HeatProgram.h"

class CKIVDoc;
class FrameHooks;
struct LiveReadings;

inline constexpr int kHeatReachedMargin = 1;
inline constexpr int kHeatOverMargin = 10;
// A bed that gains less than this within kHeatTopTicks has stopped rising.
inline constexpr float kHeatRiseMargin = 0.5f;
inline constexpr std::int32_t kHeatTopTicks = 60;

// What the monitor follows of one program. The main window owns it; a new
// watch starts with every program started.
struct HeatingWatch {
  std::int32_t target = 0;  // m_heatTarget: the last segment's temperature
  HeatSegments program;     // the runner's; the manual program is read anew each tick
  std::int32_t ticks = 0;   // ticks since the program started
  float startTemp = 0.0f;   // the bed at the first tick
  float top = 0.0f;         // the highest bed so far, in steps of kHeatRiseMargin
  std::int32_t ticksSinceRise = 0;
  // The program has run its own time and the bed no longer rises: the
  // heater is done, whatever the bed reached.
  bool toppedOut = false;
  // The monitor has noted the target reached (by either rule). Unlike
  // m_heatReached it stays once the program is over: a bed that topped out
  // short and cooled fast is reached and over on the same tick.
  bool topReached = false;
};

// A watch for a program that has just been started.
HeatingWatch WatchProgram(const HeatSegments& program);

// How long the program itself runs from startTemp, in seconds.
std::int64_t ProgramSeconds(const HeatSegments& program, float startTemp);

// The rule of the target: `reached` is the monitor's state (m_heatReached:
// 0 heating up, 1 target reached); returns true when the furnace has cooled
// 10 ℃ below the target after reaching it, i.e. the program is over.
bool HeatMonitorTick(std::int32_t& reached, int target, float furnaceTemp);

// Follows the bed over one tick; true once the program's time has passed and
// the bed has not risen for kHeatTopTicks.
bool ToppedOut(HeatingWatch& watch, float bed);

// Whether a watched program is over as far as can be known: stopped (by the
// user, an alarm, or this monitor once the bed fell below the target), or
// run for its own time with the bed no longer rising.
bool HeatingProgramEnded(const CKIVDoc& doc, const HeatingWatch& watch);

// Whether the watched program has reached its top, now or before it ended.
bool HeatingTopReached(const CKIVDoc& doc, const HeatingWatch& watch);

// Declares the program over: the monitor stops, and the furnace counts as
// idle again.
void EndHeatingProgram(CKIVDoc& doc, FrameHooks& frame);

// The work of timer 2009. Unless a user-programmed run is active, the target
// and the program are the manual program's. While the manual heating dialog
// is open (m_heatDlgOpen = 1) the end of the program is left to dialogStop,
// which stops it and resets the dialog; a dialog that shows idle must never
// start a program of its own here.
void HeatingMonitorTick(CKIVDoc& doc, const LiveReadings& readings, HeatingWatch& watch,
                        FrameHooks& frame, const std::function<void()>& dialogStop);
