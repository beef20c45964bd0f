#pragma once
// What dialogs and step machines need of the main window: its timers, the
// detector's zero reference and the furnace positioning. CMainFrame
// implements it; tests use a recording stand-in.

#include <cstdint>

class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  // Timers of the main window, by their identifiers (2002, 2003, 2008, 2009,
  // 2010, 2012); starting a running timer restarts it.
  virtual void StartTimer(int id, int periodMs) = 0;
  virtual void StopTimer(int id) = 0;
  virtual bool TimerActive(int id) const = 0;
  // The zeroing command: the zero reference takes the smoothed signal and the
  // live chart re-zeroes its display.
  virtual void Zero() = 0;
  virtual std::int32_t ZeroOffset() const = 0;
  // One call per sequencer tick towards target 1 (working position: forward
  // and raised) or 0 (rest: back and raised); returns true once there.
  virtual bool PositionFurnace(int target) = 0;
};
