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

inline const QString kRunSaveFailedText = QStringLiteral("保存失败，是否重新保存？");
inline const QString kRunCompletedText = QStringLiteral("自动化实验已完成！");
// Why a run or the pulse loop does not start while the other one runs.
inline const QString kOtherRunActiveText = QStringLiteral("请先停止正在进行的自动化实验！");

// Any automatic run (user-programmed run or six-port pulse loop) active.
bool AutomaticRunActive(const StepContext& context);

// "开始实验" / "停止实验" of the editor. Starting is refused (false, nothing
// done) while an automatic run is active. The editor restarts its own
// template count when it starts a run.
bool StartUaeRun(StepContext& context);
void StopUaeRun(StepContext& context);
// One tick of timer 2012.
void UaeRunnerTick(StepContext& context);

// The six-port pulse dialog's standalone start, and one tick of timer 2008.
// Refused (false, nothing done) while an automatic run is active.
bool StartSixPortPulseLoop(StepContext& context, int count, int intervalMin);
void SixPortPulseLoopTick(StepContext& context);

// The editor's program list: "1 气路控制1" ... with the run states appended
// while a run is active and has taken a step.
QStringList UaeProgramLines(const StepContext& context);
