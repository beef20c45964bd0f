#pragma once
// The user-programmed runner (timer 2012) and the six-port pulse loop (timer
// 2008) as the editor, the six-port pulse dialog and the main window use
// them. Each tick function performs at most one step.
//
// The two share m_autoStep and the run counters, so neither starts while
// the other runs. Boxes that a tick raises are shown after it (ShowLater of
// the main window), so the timers keep ticking while one is open.
//
// Main thread only.

#include <QCoreApplication>
#include <QStringList>
#include <cstdint>

#include "StepContext.h"

// The runner's steps (m_autoStep while a user-programmed run is active).
namespace uae_step {
inline constexpr std::int32_t kTakeStep = 0;          // take the next code of the program
inline constexpr std::int32_t kGasPath = 1;           // apply the gas-path record
inline constexpr std::int32_t kSettleFlows = 11;      // then wait for the flows
inline constexpr std::int32_t kPositionFurnace = 22;  // heating: furnace into place
inline constexpr std::int32_t kHeating = 2;           // start the heating program
inline constexpr std::int32_t kHeatingWait = 21;      // its next-step condition
inline constexpr std::int32_t kWait = 3;
inline constexpr std::int32_t kZeroing = 4;
inline constexpr std::int32_t kPulse = 5;
inline constexpr std::int32_t kLoop = 6;
inline constexpr std::int32_t kCoolDown = 10;  // program done: wait for the furnace, all off
inline constexpr std::int32_t kFinish = 110;   // save, tell the spectrometer, report
}  // namespace uae_step

// m_autoStep while the six-port pulse loop runs.
inline constexpr std::int32_t kSixPortPulseStep = 14;

// The run ends once the furnace has cooled to this (℃).
inline constexpr float kRunEndMaxTemp = 300.0f;
// A heating step starts its program once the furnace is this far below the
// first segment's temperature (℃).
inline constexpr int kHeatStartBelow = 10;

inline QString RunSaveFailedText() {
  return QCoreApplication::translate("UaeRun", "保存失败，是否重新保存？");
}
inline QString RunCompletedText() {
  return QCoreApplication::translate("UaeRun", "自动化实验已完成！");
}
// Why a run or the pulse loop does not start while the other one runs.
inline QString OtherRunActiveText() {
  return QCoreApplication::translate("UaeRun", "请先停止正在进行的自动化实验！");
}
// Asked before the user stops a run ("停止实验", the stop command, closing).
inline QString RunStopQuestion() {
  return QCoreApplication::translate("UaeRun",
                                     "自定义实验将停止！已记录的数据将保存为未完成实验。");
}
// What a run that ended early says, before the saved file's name.
inline QString RunStoppedSavedText() {
  return QCoreApplication::translate("UaeRun", "自定义实验已停止，数据已保存为未完成实验：");
}
// The same when the save failed; the reason follows.
inline QString RunStoppedSaveFailedText() {
  return QCoreApplication::translate("UaeRun", "自定义实验已停止，未完成实验的数据保存失败");
}
inline QString RunStoppedSaveAgainText() {
  return QCoreApplication::translate("UaeRun", "是否重新保存？");
}
// After the last of kEarlyEndSaveAttempts failed saves.
inline QString RunStoppedSaveByHandText() {
  return QCoreApplication::translate("UaeRun", "。曲线仍在实时页面中，可用“保存数据”另行保存。");
}
inline constexpr int kEarlyEndSaveAttempts = 5;
// Marks the file of a run that ended early; the name still ends in ".dat".
inline const QString kIncompleteRunMark = QStringLiteral("_未完成");
// Why a heating step's wait cannot end any more.
inline QString HeatingStoppedBeforeTopText() {
  return QCoreApplication::translate("UaeRun", "升温程序在到达最高温之前已停止，无法进行下一步。");
}

// Any automatic run (user-programmed run or six-port pulse loop) active.
bool AutomaticRunActive(const StepContext& context);

// "开始实验" / "停止实验" of the editor. Starting is refused (false, nothing
// done) while an automatic run is active. The editor restarts its own
// template count when it starts a run.
bool StartUaeRun(StepContext& context);

// Where the box about an early end is shown: after the tick (ShowLater) when
// the end comes from a timer's tick, at once (through the prompts) from a
// click or from closing, so that the user sees it before the window goes.
enum class EarlyEndNotice { AfterTick, Now };

// Every end of a run before its program is done ("停止实验", the stop
// command, closing, an alarm, a wait that can no longer end, a refused step)
// comes here: the runner stops, everything is switched off, what the run
// recorded is saved as a run file marked incomplete, the spectrometer hears
// that the run ended, and a box says so, after `cause` when one is given. A
// failed save says why and offers to save again. Nothing is done when no run
// is active.
void EndUaeRunEarly(StepContext& context, const QString& cause = {},
                    EarlyEndNotice notice = EarlyEndNotice::AfterTick);
// One tick of timer 2012.
void UaeRunnerTick(StepContext& context);

// The six-port pulse dialog's standalone start, and one tick of timer 2008.
// Refused (false, nothing done) while an automatic run is active.
bool StartSixPortPulseLoop(StepContext& context, int count, int intervalMin);
void SixPortPulseLoopTick(StepContext& context);

// The editor's program list: "1 气路控制1" ... with the run states appended
// while a run is active and has taken a step.
QStringList UaeProgramLines(const StepContext& context);
