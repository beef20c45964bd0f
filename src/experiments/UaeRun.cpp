/*
 * Carries out a list of step codes one timer tick at a time, with m_autoStep holding the state
 * between ticks. StartUaeRun sets that state and starts the timer; UaeRunnerTick then picks a
 * function by it. TakeStep turns the next code into paramIndex and a new state, the function for
 * that state works on the record paramIndex names, and when it is done it sets kTakeStep again.
 * When the codes run out, kCoolDown and kFinish switch off, save and end the run. The six-port
 * pulse loop drives the same m_autoStep from a second timer, and UaeProgramLines turns the run
 * counters into display text.
 */
#include "UaeRun.h"

#include "AllOff.h"
#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "Clock.h"
#include "CommandSender.h"
#include "FrameHooks.h"
#include "HeatProgram.h"
#include "LiveReadings.h"
#include "MsProgress.h"
#include "Pause.h"
#include "RunCounters.h"
#include "Sequencer.h"
#include "SeriesFiles.h"
#include "TimerIds.h"
#include "UaeProgramEdit.h"

namespace {

void RunChanged(const StepContext& context) {
  if (context.runChanged) context.runChanged();
}

// The furnace temperature of the heating and end steps is the bed reading,
// the one the recorded curve and the heating monitor follow.
float FurnaceTemp(const StepContext& context) {
  return context.readings.bedTemp.load();
}

// AllOff leaves the zones running, and the zones of the commanded state are
// the document's m_zoneOn: a fresh state keeps them, or the stop-all
// questions and the panels would take running zones for off.
void ResetCommandedState(CKIVDoc& doc) {
  GasPathStep fresh;
  fresh.zoneOn = doc.m_currentGasState.zoneOn;
  fresh.zoneTemp = doc.m_currentGasState.zoneTemp;
  ApplyGasPathStep(doc, fresh);
}

// What start and stop both end with.
void SwitchOffForRun(StepContext& context) {
  // The order matters: AllOff sends the frames, and ResetCommandedState then records a fresh state
  // without sending anything. Recorded first, the fresh state would claim outputs off that were
  // still on. The reset also drops the gas names that AllOff keeps.
  RunChanged(context);
  AllOff(context.doc, context.commands, context.pause);
  ResetCommandedState(context.doc);
  ResetRunCounters(context.run, context.doc);
}

void SendWithPause(StepContext& context, void (CommandSender::*send)()) {
  (context.commands.*send)();
  context.pause.Wait(kFramePause);
}

// The record is looked up anew on each tick, so no pointer into the document is held between
// ticks. It is null when paramIndex names no record of type T, and the step functions then go on
// to the next code instead of stalling.
template <UaeStepType T>
const UaeRecord<T>* CurrentRecord(const StepContext& context) {
  return UaeStepRecordAt<T>(context.doc, context.run.paramIndex);
}

// Step 0: the next code, or the end once the program is done. A code that
// names no record is passed over.
void TakeStep(StepContext& context) {
  CKIVDoc& doc = context.doc;
  RunCounters& run = context.run;
  // The lower bound is tested first because the size_t cast below would turn a negative position
  // into a huge index. An empty program passes straight to the cool-down.
  if (run.programPosition < 0 ||
      run.programPosition >= static_cast<std::int32_t>(doc.m_uaeProgram.size())) {
    doc.m_autoStep = uae_step::kCoolDown;
    return;
  }
  const std::int32_t code = doc.m_uaeProgram[static_cast<std::size_t>(run.programPosition)];
  // The position moves on before the code is decoded. If the code cannot be read, m_autoStep is
  // still kTakeStep, so the next tick takes the following code rather than the same one again.
  ++run.programPosition;
  RunChanged(context);
  const auto ref = ReadStepCode(code);
  if (!ref) return;
  run.paramIndex = ref->recordIndex;
  const auto type = static_cast<std::int32_t>(ref->type);
  // The enumerator's value is used directly as the state, so the values of UaeStepType and the
  // constants in uae_step must agree. Heating is the exception: it goes through 22 (position), 2
  // (start) and 21 (wait).
  doc.m_autoStep = ref->type == UaeStepType::Heating ? uae_step::kPositionFurnace : type;
}

void ApplyGasStep(StepContext& context) {
  const GasPathStep* step = CurrentRecord<UaeStepType::GasPath>(context);
  if (!step) {
    context.doc.m_autoStep = uae_step::kTakeStep;
    return;
  }
  // This overload sends the differences and pauses between frames, so the tick blocks until they
  // are out. Whether the flows have settled is asked on later ticks, in kSettleFlows.
  ApplyGasPathStep(context.doc, *step, context.commands, context.pause);
  context.doc.m_autoStep = uae_step::kSettleFlows;
}

void PositionForHeating(StepContext& context) {
  const HeatStepRecord* step = CurrentRecord<UaeStepType::Heating>(context);
  if (!step) {
    context.doc.m_autoStep = uae_step::kTakeStep;
    return;
  }
  const int target = step->furnacePosition == kFurnacePosition2 ? 1 : 0;
  // While PositionFurnace returns false the state stays as it is, and the next tick calls it again
  // with the same target.
  if (!context.frame.PositionFurnace(target)) return;
  context.run.tickCount = 0;
  context.doc.m_autoStep = uae_step::kHeating;
}

// A program still running is stopped first (one tick); the new one starts
// once the furnace has come down near its first temperature.
void StartHeating(StepContext& context) {
  CKIVDoc& doc = context.doc;
  const HeatStepRecord* step = CurrentRecord<UaeStepType::Heating>(context);
  if (!step || ClampSegmentCount(step->segmentCount) == 0) {
    doc.m_autoStep = uae_step::kTakeStep;  // nothing to heat
    return;
  }
  // The return leaves m_autoStep at kHeating, so the next tick comes back here with
  // m_programRunning at 0 and goes on to the temperature test. Clearing m_heatReached keeps the
  // stopped program's peak from satisfying AwaitHeating for the new one.
  if (doc.m_programRunning == 1) {
    SendWithPause(context, &CommandSender::HeatStop);
    context.frame.StopTimer(timer_id::kHeatMonitor);
    doc.m_programRunning = 0;
    doc.m_heatReached = 0;
    return;
  }
  // With a first temperature of 50 and kHeatStartBelow of 10, a reading of 41 waits for another
  // tick and a reading of 40 starts the program.
  if (FurnaceTemp(context) > static_cast<float>(step->temperature[0] - kHeatStartBelow)) return;
  SendHeatProgram(context.commands, context.pause, *step);
  context.pause.Wait(kFramePause);
  context.frame.StartHeatingMonitor(*step);
  doc.m_programRunning = 1;
  doc.m_autoStep = uae_step::kHeatingWait;
}

void AwaitHeating(StepContext& context) {
  const CKIVDoc& doc = context.doc;
  const HeatStepRecord* step = CurrentRecord<UaeStepType::Heating>(context);
  // A record that is gone counts as kNextAfterHeatStart. Neither test below holds for that value,
  // so the run moves on at once while the program heats on.
  const std::int32_t condition = step ? step->nextStep : kNextAfterHeatStart;
  // Both flags are changed outside this function: m_heatReached must become 1 for the peak
  // condition, and m_programRunning must fall to 0 for the end condition.
  if (condition == kNextAfterPeakTemp && doc.m_heatReached != 1) return;
  if (condition == kNextAfterHeatEnd && doc.m_programRunning != 0) return;
  context.doc.m_autoStep = uae_step::kTakeStep;
}

void Wait(StepContext& context) {
  const std::int32_t* minutes = CurrentRecord<UaeStepType::Wait>(context);
  RunCounters& run = context.run;
  ++run.tickCount;
  // The comparison includes equality, so from a count of 0 a wait of 2 minutes ends on tick 2 *
  // kTicksPerMinute + 1, and a wait of 0 ends on the first tick. The product is taken in 64 bits
  // so that a large minute value cannot overflow.
  if (minutes && std::int64_t{run.tickCount} <= std::int64_t{*minutes} * kTicksPerMinute) return;
  run.tickCount = 0;
  context.doc.m_autoStep = uae_step::kTakeStep;
}

void Zeroing(StepContext& context) {
  const ZeroStepRecord* step = CurrentRecord<UaeStepType::Zeroing>(context);
  // SettleBaseline is called once per tick and returns true when it has finished; until then the
  // state stays at kZeroing.
  if (!step || SettleBaseline(context, *step)) context.doc.m_autoStep = uae_step::kTakeStep;
}

void Pulses(StepContext& context) {
  const PulseStepRecord* step = CurrentRecord<UaeStepType::Pulse>(context);
  if (!step || PulseTick(context, PulseForm::PulseStep, step->count, step->interval))
    context.doc.m_autoStep = uae_step::kTakeStep;
}

void Loop(StepContext& context) {
  RunCounters& run = context.run;
  if (const std::int32_t* count = CurrentRecord<UaeStepType::Loop>(context)) {
    // StartUaeRun sets loopsDone to -1, so the first arrival here makes it 0. With a count of 3,
    // the arrivals that make it 0, 1 and 2 reset the counters for another pass, and the one that
    // makes it 3 goes on to the next code. The steps before the loop thus run once and are then
    // repeated three times.
    ++run.loopsDone;
    run.loopCountShown = *count;
    if (run.loopsDone < *count) ResetRunCounters(run, context.doc);
  }
  context.doc.m_autoStep = uae_step::kTakeStep;
}

void CoolDown(StepContext& context) {
  // The reading is tested again on each tick, and nothing is switched off until it is at or below
  // kRunEndMaxTemp. Saving waits for the following tick.
  if (FurnaceTemp(context) > kRunEndMaxTemp) return;
  AllOff(context.doc, context.commands, context.pause);
  context.doc.m_autoStep = uae_step::kFinish;
}

// The end of a run that has saved its data, or whose user gave up saving.
void EndRun(StepContext& context) {
  CKIVDoc& doc = context.doc;
  doc.m_cutStart = 0;
  doc.m_cutEnd = 0;
  context.frame.StopTimer(timer_id::kRunner);
  // The flag is cleared before RunChanged, so a callback that reads it finds the run over.
  doc.m_uaeRunning = 0;
  RunChanged(context);
  doc.m_msState = kMsRunFinished;
  context.commands.MsProgress(kMsRunFinished);
  context.frame.ShowLater(kNoticeTitle, kRunCompletedText, PromptIcon::Information,
                          PromptButtons::Ok, [](PromptAnswer) {});
}

// Yes keeps the run here, so the next tick saves again; No ends it without
// a file. A run stopped while the question was open stays stopped.
void AskToSaveAgain(StepContext& context) {
  // The timer keeps ticking while the box is open. This flag makes UaeRunnerTick return early, or
  // each tick would save again and raise another box.
  context.doc.m_saveAsking = 1;
  // The lambda holds context by reference and runs after this function has returned, so the
  // StepContext must outlive the open box.
  context.frame.ShowLater(kNoticeTitle, kRunSaveFailedText, PromptIcon::Information,
                          PromptButtons::YesNo, [&context](PromptAnswer answer) {
                            CKIVDoc& doc = context.doc;
                            doc.m_saveAsking = 0;
                            if (answer == PromptAnswer::Yes) return;
                            if (doc.m_uaeRunning == 1 && doc.m_autoStep == uae_step::kFinish)
                              EndRun(context);
                          });
}

void Finish(StepContext& context) {
  CKIVDoc& doc = context.doc;
  // Recording is switched off before the save. On a retry this line runs again and changes
  // nothing.
  doc.m_recordStart = 0;
  if (SaveRunData(doc, context.clock).isEmpty()) return AskToSaveAgain(context);
  EndRun(context);
}

}  // namespace

// The pulse loop has no flag in the document, so its running timer is the sign that it is active.
// Stopping that timer is what lets another run start.
bool AutomaticRunActive(const StepContext& context) {
  return context.doc.m_uaeRunning == 1 || context.frame.TimerActive(timer_id::kPulseLoop);
}

bool StartUaeRun(StepContext& context) {
  if (AutomaticRunActive(context)) return false;
  CKIVDoc& doc = context.doc;
  doc.m_autoStep = uae_step::kTakeStep;
  context.run.programPosition = 0;
  // Set before SwitchOffForRun, whose first act is RunChanged, so that the callback sees the run
  // as active.
  doc.m_uaeRunning = 1;
  context.run.loopsDone = -1;
  doc.m_msState = kMsRunStarted;
  context.commands.MsProgress(kMsRunStarted);
  context.frame.StartTimer(timer_id::kRunner, kStepTickMs);
  SwitchOffForRun(context);
  return true;
}

void StopUaeRun(StepContext& context) {
  // Cleared first, so that a tick arriving during the pauses of AllOff returns without doing a
  // step. A run stopped this way does not pass through Finish.
  context.doc.m_uaeRunning = 0;
  context.frame.StopTimer(timer_id::kRunner);
  SwitchOffForRun(context);
}

void UaeRunnerTick(StepContext& context) {
  CKIVDoc& doc = context.doc;
  if (doc.m_uaeRunning != 1 || doc.m_saveAsking == 1) return;
  switch (doc.m_autoStep) {
    case uae_step::kTakeStep:
      return TakeStep(context);
    case uae_step::kGasPath:
      return ApplyGasStep(context);
    case uae_step::kSettleFlows:
      if (SettleFlows(context)) doc.m_autoStep = uae_step::kTakeStep;
      return;
    case uae_step::kPositionFurnace:
      return PositionForHeating(context);
    case uae_step::kHeating:
      return StartHeating(context);
    case uae_step::kHeatingWait:
      return AwaitHeating(context);
    case uae_step::kWait:
      return Wait(context);
    case uae_step::kZeroing:
      return Zeroing(context);
    case uae_step::kPulse:
      return Pulses(context);
    case uae_step::kLoop:
      return Loop(context);
    case uae_step::kCoolDown:
      return CoolDown(context);
    case uae_step::kFinish:
      return Finish(context);
    // A state not listed does nothing on any tick. kSixPortPulseStep is one of these: it belongs
    // to SixPortPulseLoopTick.
    default:
      return;
  }
}

bool StartSixPortPulseLoop(StepContext& context, int count, int intervalMin) {
  if (AutomaticRunActive(context)) return false;
  CKIVDoc& doc = context.doc;
  doc.m_pulseCount = count;
  doc.m_pulseInterval = intervalMin;
  doc.m_autoStep = kSixPortPulseStep;
  const int valve = PulseValve(PulseForm::SixPortLoop);
  // The frame is sent whatever the mirror says, so the loop starts from a known valve position. As
  // it has already gone out, the new state is recorded below with the overload that sends nothing.
  context.commands.PortValveOff(valve);
  GasPathStep loading = CommandedGasPath(doc);
  loading.sixPort[valve] = 0;
  ApplyGasPathStep(doc, loading);
  context.frame.StartTimer(timer_id::kPulseLoop, kStepTickMs);
  return true;
}

void SixPortPulseLoopTick(StepContext& context) {
  CKIVDoc& doc = context.doc;
  if (doc.m_autoStep != kSixPortPulseStep) return;
  // PulseTick returns true once the pulses are done. Stopping the timer then also makes
  // AutomaticRunActive false.
  if (PulseTick(context, PulseForm::SixPortLoop, doc.m_pulseCount, doc.m_pulseInterval))
    context.frame.StopTimer(timer_id::kPulseLoop);
}

namespace {
QString StepName(UaeStepType type) {
  switch (type) {
    case UaeStepType::GasPath:
      return QStringLiteral("气路控制");
    case UaeStepType::Heating:
      return QStringLiteral("程序升温");
    case UaeStepType::Wait:
      return QStringLiteral("等待时间");
    case UaeStepType::Zeroing:
      return QStringLiteral("基线调零");
    case UaeStepType::Pulse:
      return QStringLiteral("脉冲");
    case UaeStepType::Loop:
      // Leaves the switch so that the return below serves both this case and a value outside the
      // enumeration.
      break;
  }
  return QStringLiteral("循环");
}

// loopsDone is -1 until a loop step is first reached. With a count of 3 and loopsDone at 1 the
// text ends in "3 1", the count first; at 3 it reads as completed.
QString LoopState(const RunCounters& run) {
  if (run.loopsDone < 0) return QStringLiteral(" 未进行");
  if (run.loopsDone < run.loopCountShown)
    return QStringLiteral(" 进行中 %1 %2").arg(run.loopCountShown).arg(run.loopsDone);
  return QStringLiteral(" 已完成");
}

// The step last taken is under way; those before it are done.
QString StepState(int position, const RunCounters& run) {
  // programPosition already points at the code to take next. At 3, the step under way has index 2,
  // indexes 0 and 1 are done, and index 3 has not begun.
  const int current = run.programPosition - 1;
  if (position < current) return QStringLiteral(" 已完成");
  if (position == current) return QStringLiteral(" 进行中");
  return QStringLiteral(" 未进行");
}
}  // namespace

QStringList UaeProgramLines(const StepContext& context) {
  const CKIVDoc& doc = context.doc;
  const RunCounters& run = context.run;
  // A loop pass that starts the program again has taken steps all the same.
  const bool showStates = doc.m_uaeRunning == 1 && (run.programPosition > 0 || run.loopsDone >= 0);
  QStringList lines;
  for (std::size_t i = 0; i < doc.m_uaeProgram.size(); ++i) {
    const std::int32_t code = doc.m_uaeProgram[i];
    const int position = static_cast<int>(i);
    QString line = QStringLiteral("%1 ").arg(position + 1);
    const auto ref = ReadStepCode(code);
    if (!ref) {
      // A code that cannot be read is still listed, as its raw number and without a state, so that
      // the rows keep matching the positions in the program.
      lines << line + QString::number(code);
      continue;
    }
    // Two numbers appear, both counted from 1: the row and the record within its type. The third
    // row using wait record 1 reads "3 等待时间2".
    line += StepName(ref->type) + QString::number(ref->recordIndex + 1);
    if (showStates)
      line += ref->type == UaeStepType::Loop ? LoopState(run) : StepState(position, run);
    lines << line;
  }
  return lines;
}
