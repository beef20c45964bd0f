#include "UaeRun.h"

#include <array>
#include <vector>

#include "AllOff.h"
#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "Clock.h"
#include "CommandLimits.h"
#include "CommandSender.h"
#include "FrameHooks.h"
#include "HeatProgram.h"
#include "HeatingMonitor.h"
#include "LiveReadings.h"
#include "MsProgress.h"
#include "Pause.h"
#include "RunCounters.h"
#include "SafeFileWriter.h"
#include "Sequencer.h"
#include "SeriesFiles.h"
#include "TimerIds.h"
#include "UaeProgramEdit.h"

namespace {

struct RunText {
  Q_DECLARE_TR_FUNCTIONS(UaeRun)
};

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

RunProgram CurrentRunProgram(const CKIVDoc& doc) {
  RunProgram program;
  program.codes = doc.m_uaeProgram;
  ForEachUaeStepType([&]<UaeStepType T>() { UaeStepList<T>(program) = UaeStepList<T>(doc); });
  return program;
}

// What start and stop both end with.
void SwitchOffForRun(StepContext& context) {
  RunChanged(context);
  AllOff(context.doc, context.commands, context.pause);
  ResetCommandedState(context.doc);
  ResetRunCounters(context.run, context.doc);
}

// Refreshes the program list only when the reason changes, not every tick.
void ShowWaitReason(StepContext& context, const QString& reason) {
  if (context.waitReason == reason) return;
  context.waitReason = reason;
  RunChanged(context);
}

// What a step waits for while the furnace cools to `temp` ℃.
template <class Number>
QString CoolingReason(Number temp) {
  return RunText::tr("等待电炉降温至%1℃").arg(temp);
}

void SendWithPause(StepContext& context, void (CommandSender::*send)()) {
  (context.commands.*send)();
  context.pause.Wait(kFramePause);
}

template <UaeStepType T>
const UaeRecord<T>* CurrentRecord(const StepContext& context) {
  return UaeStepRecordAt<T>(context.doc, context.run.paramIndex);
}

std::int32_t FirstStepOf(UaeStepType type);

// Step 0: the next code, or the end once the program is done. A code that
// names no record is passed over.
void TakeStep(StepContext& context) {
  CKIVDoc& doc = context.doc;
  RunCounters& run = context.run;
  if (run.programPosition < 0 ||
      run.programPosition >= static_cast<std::int32_t>(doc.m_uaeProgram.size())) {
    doc.m_autoStep = uae_step::kCoolDown;
    return;
  }
  const std::int32_t code = doc.m_uaeProgram[static_cast<std::size_t>(run.programPosition)];
  ++run.programPosition;
  context.waitReason.clear();
  RunChanged(context);
  const auto ref = ReadStepCode(code);
  if (!ref) return;
  // Checked before any of the step's frames (the furnace moves first for a
  // heating step): a record outside the limits ends the run instead.
  if (const QString why = UaeStepOutsideLimits(doc, *ref); !why.isEmpty())
    return EndUaeRunEarly(context, RunText::tr("%1，该步骤未执行。").arg(why));
  run.paramIndex = ref->recordIndex;
  doc.m_autoStep = FirstStepOf(ref->type);
}

void ApplyGasStep(StepContext& context) {
  const GasPathStep* step = CurrentRecord<UaeStepType::GasPath>(context);
  if (!step) {
    context.doc.m_autoStep = uae_step::kTakeStep;
    return;
  }
  ApplyGasPathStep(context.doc, *step, context.commands, context.pause);
  context.doc.m_autoStep = uae_step::kSettleFlows;
}

void AwaitFlows(StepContext& context) {
  if (SettleFlows(context)) context.doc.m_autoStep = uae_step::kTakeStep;
}

void PositionForHeating(StepContext& context) {
  const HeatStepRecord* step = CurrentRecord<UaeStepType::Heating>(context);
  if (!step) {
    context.doc.m_autoStep = uae_step::kTakeStep;
    return;
  }
  const int target = step->furnacePosition == kFurnacePosition2 ? 1 : 0;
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
  if (doc.m_programRunning == 1) {
    SendWithPause(context, &CommandSender::HeatStop);
    EndHeatingProgram(doc, context.frame);
    return;
  }
  const int startBelow = step->temperature[0] - kHeatStartBelow;
  if (FurnaceTemp(context) > static_cast<float>(startBelow))
    return ShowWaitReason(context, CoolingReason(startBelow));
  SendHeatProgram(context.commands, context.pause, *step);
  context.pause.Wait(kFramePause);
  context.frame.StartHeatingMonitor(*step);
  doc.m_programRunning = 1;
  doc.m_autoStep = uae_step::kHeatingWait;
}

bool HeatingEnded(const StepContext& context) {
  const CKIVDoc& doc = context.doc;
  return context.heating ? HeatingProgramEnded(doc, *context.heating) : doc.m_programRunning == 0;
}

bool TopReached(const StepContext& context) {
  const CKIVDoc& doc = context.doc;
  return context.heating ? HeatingTopReached(doc, *context.heating) : doc.m_heatReached == 1;
}

// The top counts as reached once the bed has come within a degree of the
// target, or has stopped rising after the program's own time (the monitor
// notes both). A program stopped before that never reaches it: the run
// cannot go on. A program whose time is over has ended even if the bed has
// not cooled yet; HeatStop makes sure the heater is off.
void AwaitHeating(StepContext& context) {
  CKIVDoc& doc = context.doc;
  const HeatStepRecord* step = CurrentRecord<UaeStepType::Heating>(context);
  const std::int32_t condition = step ? step->nextStep : kNextAfterHeatStart;
  if (condition == kNextAfterPeakTemp && !TopReached(context)) {
    if (doc.m_programRunning == 0) return EndUaeRunEarly(context, HeatingStoppedBeforeTopText());
    const int target = step->temperature[ClampSegmentCount(step->segmentCount) - 1];
    return ShowWaitReason(context, RunText::tr("等待到达最高温%1℃").arg(target));
  }
  if (condition == kNextAfterHeatEnd) {
    if (!HeatingEnded(context)) return ShowWaitReason(context, RunText::tr("等待升温结束"));
    if (doc.m_programRunning == 1) {
      SendWithPause(context, &CommandSender::HeatStop);
      EndHeatingProgram(doc, context.frame);
    }
  }
  doc.m_autoStep = uae_step::kTakeStep;
}

void Wait(StepContext& context) {
  const std::int32_t* minutes = CurrentRecord<UaeStepType::Wait>(context);
  RunCounters& run = context.run;
  ++run.tickCount;
  if (minutes && std::int64_t{run.tickCount} <= std::int64_t{*minutes} * kTicksPerMinute) return;
  run.tickCount = 0;
  context.doc.m_autoStep = uae_step::kTakeStep;
}

void Zeroing(StepContext& context) {
  const ZeroStepRecord* step = CurrentRecord<UaeStepType::Zeroing>(context);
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
    ++run.loopsDone;
    run.loopCountShown = *count;
    if (run.loopsDone < *count) ResetRunCounters(run, context.doc);
  }
  context.doc.m_autoStep = uae_step::kTakeStep;
}

void CoolDown(StepContext& context) {
  if (FurnaceTemp(context) > kRunEndMaxTemp)
    return ShowWaitReason(context, CoolingReason(kRunEndMaxTemp));
  AllOff(context.doc, context.commands, context.pause);
  context.doc.m_autoStep = uae_step::kFinish;
}

// ---- the runner's part of each step type

struct RunnerStep {
  std::int32_t step = -1;  // m_autoStep
  void (*tick)(StepContext&) = nullptr;
};

QString StepState(int position, const StepContext& context);
QString LoopState(int position, const StepContext& context);

// A code of the type starts the first of its steps; its line in the program
// list shows the run state that `state` gives.
struct RunnerPart {
  UaeStepType type;
  std::array<RunnerStep, 3> steps;
  QString (*state)(int position, const StepContext& context) = StepState;
};

constexpr std::array kRunnerParts = {
    RunnerPart{UaeStepType::GasPath,
               {{{uae_step::kGasPath, ApplyGasStep}, {uae_step::kSettleFlows, AwaitFlows}}}},
    RunnerPart{UaeStepType::Heating,
               {{{uae_step::kPositionFurnace, PositionForHeating},
                 {uae_step::kHeating, StartHeating},
                 {uae_step::kHeatingWait, AwaitHeating}}}},
    RunnerPart{UaeStepType::Wait, {{{uae_step::kWait, Wait}}}},
    RunnerPart{UaeStepType::Zeroing, {{{uae_step::kZeroing, Zeroing}}}},
    RunnerPart{UaeStepType::Pulse, {{{uae_step::kPulse, Pulses}}}},
    RunnerPart{UaeStepType::Loop, {{{uae_step::kLoop, Loop}}}, LoopState},
};
static_assert(CoversEveryUaeStepType(kRunnerParts));

// Each step number names one step, the runner's own ones included, and
// every type has a step to start in.
constexpr bool StepNumbersAreDistinct() {
  std::vector<std::int32_t> numbers = {uae_step::kTakeStep, uae_step::kCoolDown, uae_step::kFinish};
  for (const RunnerPart& part : kRunnerParts) {
    if (!part.steps[0].tick) return false;
    for (const RunnerStep& step : part.steps)
      if (step.tick) numbers.push_back(step.step);
  }
  for (std::size_t i = 0; i < numbers.size(); ++i)
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      if (numbers[i] == numbers[j]) return false;
  return true;
}
static_assert(StepNumbersAreDistinct());

const RunnerPart& RunnerPartOf(UaeStepType type) {
  return kRunnerParts[UaeTypeSlot(type)];
}

std::int32_t FirstStepOf(UaeStepType type) {
  return RunnerPartOf(type).steps[0].step;
}

// The step last taken is under way, with what it waits for; those before it
// are done.
QString StepState(int position, const StepContext& context) {
  const int current = context.run.programPosition - 1;
  if (position < current) return RunText::tr(" 已完成");
  if (position == current && !context.waitReason.isEmpty())
    return RunText::tr(" 进行中（%1）").arg(context.waitReason);
  if (position == current) return RunText::tr(" 进行中");
  return RunText::tr(" 未进行");
}

// The loop step counts its passes wherever the run is.
QString LoopState(int, const StepContext& context) {
  const RunCounters& run = context.run;
  if (run.loopsDone < 0) return RunText::tr(" 未进行");
  if (run.loopsDone < run.loopCountShown)
    return RunText::tr(" 进行中 %1 %2").arg(run.loopCountShown).arg(run.loopsDone);
  return RunText::tr(" 已完成");
}

// The end of a run that has saved its data, or whose user gave up saving.
void EndRun(StepContext& context) {
  CKIVDoc& doc = context.doc;
  doc.m_cutStart = 0;
  doc.m_cutEnd = 0;
  context.frame.StopTimer(timer_id::kRunner);
  doc.m_uaeRunning = 0;
  context.waitReason.clear();
  RunChanged(context);
  doc.m_msState = kMsRunFinished;
  context.commands.MsProgress(kMsRunFinished);
  context.frame.ShowLater(NoticeTitle(), RunCompletedText(), PromptIcon::Information,
                          PromptButtons::Ok, [](PromptAnswer) {});
}

// Yes keeps the run here, so the next tick saves again; No ends it without
// a file. A run stopped while the question was open stays stopped.
void AskToSaveAgain(StepContext& context) {
  context.doc.m_saveAsking = 1;
  context.frame.ShowLater(NoticeTitle(), RunSaveFailedText(), PromptIcon::Information,
                          PromptButtons::YesNo, [&context](PromptAnswer answer) {
                            CKIVDoc& doc = context.doc;
                            doc.m_saveAsking = 0;
                            if (answer == PromptAnswer::Yes) return;
                            if (doc.m_uaeRunning == 1 && doc.m_autoStep == uae_step::kFinish)
                              EndRun(context);
                          });
}

// The file holds the run's own stretch, from m_recordStart (set at the start).
void Finish(StepContext& context) {
  CKIVDoc& doc = context.doc;
  if (SaveRunData(doc, context.clock).isEmpty()) return AskToSaveAgain(context);
  EndRun(context);
}

// A box about the early end, shown as the caller's situation allows.
void TellEarlyEnd(StepContext& context, EarlyEndNotice notice, const QString& text,
                  PromptButtons buttons, std::function<void(PromptAnswer)> whenClosed) {
  if (notice == EarlyEndNotice::AfterTick) {
    context.frame.ShowLater(NoticeTitle(), text, PromptIcon::Information, buttons,
                            std::move(whenClosed));
    return;
  }
  const PromptAnswer answer =
      context.prompts.Message(NoticeTitle(), text, PromptIcon::Information, buttons);
  if (whenClosed) whenClosed(answer);
}

// Saves what the run recorded, as the finished run does but under a name
// marked incomplete; a failure asks whether to try again. After the last
// attempt the user is pointed to the live page, whose curve still holds
// every sample (an answerer that always says Yes must not loop for ever).
void SaveIncompleteRun(StepContext& context, const QString& cause, EarlyEndNotice notice,
                       int attempt = 1) {
  CKIVDoc& doc = context.doc;
  const QString path = SaveRunData(doc, context.clock, kIncompleteRunMark);
  const QString lead = cause.isEmpty() ? QString() : cause + QLatin1Char('\n');
  if (!path.isEmpty()) {
    TellEarlyEnd(context, notice, lead + RunStoppedSavedText() + path, PromptButtons::Ok, {});
    return;
  }
  // Asked at once: the next save on this thread would replace the reason.
  const QString why = LastWriteError().Notice();
  const QString reason = why.isEmpty() ? QString() : RunText::tr("（%1）").arg(why);
  const QString failed = lead + RunStoppedSaveFailedText() + reason;
  if (attempt >= kEarlyEndSaveAttempts) {
    TellEarlyEnd(context, notice, failed + RunStoppedSaveByHandText(), PromptButtons::Ok, {});
    return;
  }
  TellEarlyEnd(context, notice, RunText::tr("%1，%2").arg(failed, RunStoppedSaveAgainText()),
               PromptButtons::YesNo, [&context, cause, notice, attempt](PromptAnswer answer) {
                 if (answer == PromptAnswer::Yes)
                   SaveIncompleteRun(context, cause, notice, attempt + 1);
               });
}

}  // namespace

void EndUaeRunEarly(StepContext& context, const QString& cause, EarlyEndNotice notice) {
  CKIVDoc& doc = context.doc;
  if (doc.m_uaeRunning != 1) return;
  doc.m_uaeRunning = 0;
  context.frame.StopTimer(timer_id::kRunner);
  context.waitReason.clear();
  // AllOff stops a heating program of the run; nothing is left to watch.
  if (doc.m_programRunning == 1) context.frame.StopTimer(timer_id::kHeatMonitor);
  SwitchOffForRun(context);
  doc.m_cutStart = 0;
  doc.m_cutEnd = 0;
  doc.m_msState = kMsRunFinished;
  context.commands.MsProgress(kMsRunFinished);
  SaveIncompleteRun(context, cause, notice);
}

bool AutomaticRunActive(const StepContext& context) {
  return context.doc.m_uaeRunning == 1 || context.frame.TimerActive(timer_id::kPulseLoop);
}

bool StartUaeRun(StepContext& context) {
  if (AutomaticRunActive(context)) return false;
  CKIVDoc& doc = context.doc;
  doc.m_autoStep = uae_step::kTakeStep;
  context.run.programPosition = 0;
  doc.m_uaeRunning = 1;
  context.run.loopsDone = -1;
  // The live series grow from start-up; the run's file starts with its own
  // first sample, and its PDF prints the program it ran, whatever the editor
  // holds later.
  doc.m_recordStart = static_cast<std::int32_t>(doc.m_voltage.size());
  doc.m_runProgram = CurrentRunProgram(doc);
  doc.m_msState = kMsRunStarted;
  context.commands.MsProgress(kMsRunStarted);
  context.frame.StartTimer(timer_id::kRunner, kStepTickMs);
  SwitchOffForRun(context);
  return true;
}

void UaeRunnerTick(StepContext& context) {
  CKIVDoc& doc = context.doc;
  if (doc.m_uaeRunning != 1 || doc.m_saveAsking == 1) return;
  switch (doc.m_autoStep) {
    case uae_step::kTakeStep:
      return TakeStep(context);
    case uae_step::kCoolDown:
      return CoolDown(context);
    case uae_step::kFinish:
      return Finish(context);
    default:
      break;
  }
  for (const RunnerPart& part : kRunnerParts)
    for (const RunnerStep& step : part.steps)
      if (step.tick && step.step == doc.m_autoStep) return step.tick(context);
}

bool StartSixPortPulseLoop(StepContext& context, int count, int intervalMin) {
  if (AutomaticRunActive(context)) return false;
  CKIVDoc& doc = context.doc;
  doc.m_pulseCount = count;
  doc.m_pulseInterval = intervalMin;
  doc.m_autoStep = kSixPortPulseStep;
  const int valve = PulseValve(PulseForm::SixPortLoop);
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
  if (PulseTick(context, PulseForm::SixPortLoop, doc.m_pulseCount, doc.m_pulseInterval))
    context.frame.StopTimer(timer_id::kPulseLoop);
}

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
      lines << line + QString::number(code);
      continue;
    }
    line += UaeStepLabel(ref->type, ref->recordIndex + 1);
    if (showStates) line += RunnerPartOf(ref->type).state(position, context);
    lines << line;
  }
  return lines;
}
