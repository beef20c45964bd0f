/*
 * Turns persistent alarm readings into a safety command, a run-log line and a warning, as the slot
 * calls for. On a tick, MonitorAlarms advances the debounce counts, which the caller owns, and
 * hands a slot that has stayed set long enough to Act. Act words the pressure sensors' texts
 * itself and looks the other slots up in a fixed table; it sends the command and updates the
 * document's record before it logs and warns. The count is held while a warning is open and moves
 * on when it closes.
 */
#include "AlarmMonitor.h"

#include <QCoreApplication>

#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "Clock.h"
#include "CommandSender.h"
#include "Prompts.h"

namespace {
// Gives the free code here a tr() in the context that the QT_TRANSLATE_NOOP entries below name;
// with another context their translations would not be found.
struct AlarmText {
  Q_DECLARE_TR_FUNCTIONS(AlarmMonitor)
};

enum class Safety { None, HeatStop, ZoneOff };

// zone is read only for ZoneOff. The texts are untranslated literals: Act translates them when the
// alarm fires.
struct SlotAction {
  Safety safety = Safety::None;
  int zone = 0;
  const char* log = nullptr;   // run-log line; nullptr = none
  const char* warn = nullptr;  // warning text; nullptr = none
};

SlotAction ActionOf(int slot) {
  switch (slot) {
    case 0:
      return {Safety::None, 0, nullptr,
              QT_TRANSLATE_NOOP("AlarmMonitor", "电炉处热电偶故障，禁止电炉升温！")};
    case 1:
      return {Safety::None, 0, nullptr,
              QT_TRANSLATE_NOOP("AlarmMonitor", "TCD处热电偶故障，禁止TCD升温！")};
    case 2:
      return {Safety::None, 0, nullptr,
              QT_TRANSLATE_NOOP("AlarmMonitor", "仪器顶部处热电偶故障，禁止电炉升温！")};
    case 3:
      return {Safety::HeatStop, 0,
              QT_TRANSLATE_NOOP("AlarmMonitor", "报警：热电偶未置于炉中，禁止电炉升温！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "热电偶未置于炉中，禁止电炉升温！")};
    case 5:
      return {Safety::None, 0, QT_TRANSLATE_NOOP("AlarmMonitor", "报警：可燃气体泄漏，请检查！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "可燃气体泄漏，请检查！")};
    case 10:
      return {Safety::HeatStop, 0,
              QT_TRANSLATE_NOOP("AlarmMonitor", "报警：电炉处热电偶故障，禁止电炉升温！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "电炉处热电偶故障，禁止电炉升温！")};
    case 11:
      return {Safety::ZoneOff, 0,
              QT_TRANSLATE_NOOP("AlarmMonitor", "报警：TCD恒温处热电偶故障，禁止升温！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "TCD恒温处热电偶故障，禁止升温！")};
    case 12:
      return {Safety::ZoneOff, 1,
              QT_TRANSLATE_NOOP("AlarmMonitor", "报警：六通阀恒温处热电偶故障，禁止升温！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "六通阀恒温处热电偶故障，禁止升温！")};
    case 13:
      return {Safety::ZoneOff, 2,
              QT_TRANSLATE_NOOP("AlarmMonitor", "报警：蒸汽发生器恒温处热电偶故障，禁止升温！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "蒸汽发生器恒温处热电偶故障，禁止升温！")};
    case 15:
      return {Safety::HeatStop, 0,
              QT_TRANSLATE_NOOP("AlarmMonitor", "报警：仪器顶部处铂电阻故障，禁止电炉升温！"),
              QT_TRANSLATE_NOOP("AlarmMonitor", "仪器顶部处铂电阻故障，禁止电炉升温！")};
    // A slot without an entry sends no command, logs nothing and shows nothing, though its count
    // still runs.
    default:
      return {};
  }
}

// Reads the same fields that Act clears, so it has to be asked before the safety action updates
// the record.
bool StopsSomethingRunning(const CKIVDoc& doc, const SlotAction& action) {
  if (action.safety == Safety::HeatStop) return doc.m_programRunning == 1;
  if (action.safety == Safety::ZoneOff) return doc.m_zoneOn[action.zone] != 0;
  return false;
}
}  // namespace

// For example 09:05:03 2024-03-07.
QString RunLogTime(const LocalTime& t) {
  return QString::asprintf("%02d:%02d:%02d %4d-%02d-%02d", t.hour, t.minute, t.second, t.year,
                           t.month, t.day);
}

AlarmMonitor::AlarmMonitor(const LiveReadings& readings, CKIVDoc& liveDoc, CommandSender& commands,
                           Prompts& prompts, const Clock& clock, WarningShower showWarning)
    : m_readings(readings),
      m_doc(liveDoc),
      m_commands(commands),
      m_prompts(prompts),
      m_clock(clock),
      m_showWarning(std::move(showWarning)) {}

void AlarmMonitor::MonitorAlarms(std::array<std::int32_t, kAlarmSlots>& ticks) {
  for (int i = 0; i < kAlarmSlots; ++i) {
    // A single clear reading restarts the debounce, so only an alarm set on consecutive ticks gets
    // to act.
    if (m_readings.alarm[i].load() == 0) {
      ticks[i] = 0;
      continue;
    }
    // A new alarm reaches a count of 15 after 15 ticks and acts on the 16th. If its warning closes
    // at once, that tick ends at 18, and the count passes 1500 to act again 1484 ticks later.
    if (ticks[i] == kShowAt || ticks[i] > kRepeatAfter) {
      // Set before Act, because the closing callback moves the count on only if it finds 16.
      ticks[i] = kShowing;
      Act(i, ticks[i]);
    }
    // Only 16 stands still here; 17 and above count towards the repeat.
    if (ticks[i] < kShowAt || ticks[i] > kShowing) ++ticks[i];
  }
}

// count is the slot's debounce count, at 16 now; it moves on to 17 once the
// warning has been closed (at once when there is none).
void AlarmMonitor::Act(int slot, std::int32_t& count) {
  if (slot >= alarm_slot::kFirstPressureSensor && slot <= alarm_slot::kLastPressureSensor) {
    const int sensor = slot - alarm_slot::kFirstPressureSensor + 1;
    Log(AlarmText::tr("报警：%1号压力传感器故障，请检查！").arg(sensor));
    Warn(AlarmText::tr("%1号压力传感器故障，请检查！").arg(sensor), count);
    return;
  }
  const SlotAction action = ActionOf(slot);
  const bool stopsRun = m_doc.m_uaeRunning == 1 && StopsSomethingRunning(m_doc, action);
  // What the alarm stopped is no longer running: the dialogs and the close
  // questions must not offer to stop it again.
  if (action.safety == Safety::HeatStop) {
    m_commands.HeatStop();
    m_doc.m_programRunning = 0;
  }
  if (action.safety == Safety::ZoneOff) {
    // Sent whatever the record says; the record then follows.
    m_commands.ZoneOff(action.zone);
    GasPathStep next = CommandedGasPath(m_doc);
    next.zoneOn[action.zone] = 0;
    ApplyGasPathStep(m_doc, next);
  }
  if (action.log) Log(AlarmText::tr(action.log));
  // The cause is never null here: stopsRun needs a safety action, and each table entry with one
  // also has a warning.
  if (stopsRun && m_endRun) m_endRun(AlarmText::tr(action.warn));
  if (action.warn)
    Warn(AlarmText::tr(action.warn), count);
  else
    count = kShowing + 1;
}

// The callback keeps a reference into the caller's ticks array, so that array must outlive an open
// box.
void AlarmMonitor::Warn(const QString& text, std::int32_t& count) {
  // A tick while the box was open may have found the alarm gone (count 0).
  auto closed = [&count] {
    if (count == kShowing) count = kShowing + 1;
  };
  if (m_showWarning) return m_showWarning(text, closed);
  m_prompts.Message(WarningTitle(), text, PromptIcon::Warning, PromptButtons::Ok);
  closed();
}

void AlarmMonitor::Log(const QString& text) {
  m_doc.m_runLog.push_back(text + QLatin1Char(' ') + RunLogTime(m_clock.Now()));
}
