#pragma once
// Watches the 27 alarm slots of the live readings once per live main tick.
// An alarm that persists for 16 ticks (about 3 s) makes the instrument safe
// where needed, writes a run-log line and shows a warning; while it stays set
// the warning comes back every 1484 ticks (about 5 minutes).
//
// Main thread only. The warning box is modal and ticks keep arriving while it
// is open: the debounce count sits at 16 until the box is closed, so a tick
// meanwhile neither shows the box again nor repeats the action. The main
// window shows the box after its tick has returned, because a Qt timer does
// not fire again while its own slot is still running.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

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
  static constexpr std::int32_t kShowAt = 15;         // a count of 15 on a set slot acts
  static constexpr std::int32_t kShowing = 16;        // held while the action runs
  static constexpr std::int32_t kRepeatAfter = 1500;  // counts above this act again

  // Shows a warning and calls whenClosed once it has been closed. Without
  // one, the warning is shown at once through the prompts.
  using WarningShower = std::function<void(const QString& text, std::function<void()> whenClosed)>;

  AlarmMonitor(const LiveReadings& readings, CKIVDoc& liveDoc, CommandSender& commands,
               Prompts& prompts, const Clock& clock, WarningShower showWarning = {});

  // Ends the user-programmed run early, with the alarm's warning as the
  // cause. An alarm whose safety action stops a heating program or a zone
  // that was running while a run is active ends the run this way: the run's
  // programme can no longer mean what it was written for.
  using RunEnder = std::function<void(const QString& cause)>;
  void SetRunEnder(RunEnder endRun) { m_endRun = std::move(endRun); }

  void MonitorAlarms(std::array<std::int32_t, kAlarmSlots>& ticks);

 private:
  void Act(int slot, std::int32_t& count);
  void Warn(const QString& text, std::int32_t& count);
  void Log(const QString& text);

  const LiveReadings& m_readings;
  CKIVDoc& m_doc;
  CommandSender& m_commands;
  Prompts& m_prompts;
  const Clock& m_clock;
  WarningShower m_showWarning;
  RunEnder m_endRun;
};
