#pragma once
// Watches the 27 alarm slots of the live readings once per live main tick.
// An alarm that persists for 16 ticks (about 3 s) makes the instrument safe
// where needed, writes a run-log line and shows a warning; while it stays set
// the warning comes back every 1484 ticks (about 5 minutes).
//
// Main thread only. The warning box is modal and ticks keep arriving while it
// is open: the debounce count sits at 16 meanwhile, so a nested tick neither
// shows the box again nor repeats the action.

#include <QString>
#include <array>
#include <cstdint>

#include "LiveReadings.h"

class CKIVDoc;
class Clock;
class CommandSender;
class Prompts;
struct LocalTime;

// "%02d:%02d:%02d %4d-%02d-%02d" (hour, minute, second, year, month, day).
QString RunLogTime(const LocalTime& t);

class AlarmMonitor {
 public:
  static constexpr std::int32_t kShowAt = 15;        // a count of 15 on a set slot acts
  static constexpr std::int32_t kShowing = 16;       // held while the action runs
  static constexpr std::int32_t kRepeatAfter = 1500;  // counts above this act again

  AlarmMonitor(const LiveReadings& readings, CKIVDoc& liveDoc, CommandSender& commands,
               Prompts& prompts, const Clock& clock);

  void MonitorAlarms(std::array<std::int32_t, kAlarmSlots>& ticks);

 private:
  void Act(int slot);
  void Log(const QString& text);

  const LiveReadings& m_readings;
  CKIVDoc& m_doc;
  CommandSender& m_commands;
  Prompts& m_prompts;
  const Clock& m_clock;
};
