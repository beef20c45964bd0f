// The user-programmed runner tick by tick: start and stop, each step of its
// table with the frames it sends, the loop, the end and the save, the run
// states of the program list, and how it and the six-port pulse loop keep
// out of each other's way.

#include "UaeRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "AllOff.h"
#include "ApplyGasPathStep.h"
#include "GasList.h"
#include "HeatingMonitor.h"
#include "MsProgress.h"
#include "SeriesFiles.h"
#include "StepRig.h"
#include "TimerIds.h"
#include "UaeProgramEdit.h"

namespace {

constexpr std::int32_t kArgon = 16;
constexpr std::int32_t kHydrogen = 13;

GasEntry Gas(std::int32_t selection, std::int32_t flow) {
  GasEntry e;
  e.gasASelection = selection;
  e.gasA = GasCode(selection);
  e.flow = flow;
  e.gasName = QStringLiteral("[%1]").arg(GasName(selection));
  return e;
}

HeatStepRecord Heating(int temp, std::int32_t next, std::int32_t position) {
  HeatStepRecord step;
  step.segmentCount = 2;
  step.temperature = {temp - 50, temp};
  step.rate = {10, 5};
  step.hold = {0, 30};
  step.nextStep = next;
  step.furnacePosition = position;
  return step;
}

Bytes HeatSegmentFrame(int n, int temp, int rate, int hold) {
  return {0x40,
          static_cast<std::uint8_t>(n),
          static_cast<std::uint8_t>(temp >> 8),
          static_cast<std::uint8_t>(temp),
          static_cast<std::uint8_t>(rate),
          static_cast<std::uint8_t>(hold >> 8),
          static_cast<std::uint8_t>(hold),
          0x00,
          0xFF,
          0xFC};
}

const Bytes kHeatStart = {0x40, 0, 0, 0, 0, 0, 0, 0x30, 0xFF, 0xFC};
const Bytes kHeatStop = {0x40, 0, 0, 0, 0, 0, 0, 0x31, 0xFF, 0xFC};

// A frame sent twice, 100 ms apart, and the step's pause after it.
std::vector<WireEvent> Twice(const Bytes& frame) {
  return {ToInstrument(frame), PauseEvent(100), ToInstrument(frame), PauseEvent(100)};
}

std::vector<WireEvent> Concat(std::initializer_list<std::vector<WireEvent>> parts) {
  std::vector<WireEvent> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class Runner : public StepRig {
 protected:
  void Start() {
    ASSERT_TRUE(StartUaeRun(context));
    wire.Clear();
  }
  void Tick() { UaeRunnerTick(context); }
  // Ticks while the run is active; the ticks taken.
  int RunToTheEnd(int maxTicks = 20000) {
    return TicksUntil([&] { Tick(); }, [&] { return doc.m_uaeRunning == 0; }, maxTicks);
  }
  QStringList RunFiles() const { return QDir(dir.filePath("UAE")).entryList(QDir::Files); }
  // What AllOff sends with or without a heating program and a raised furnace.
  static std::vector<WireEvent> AllOffFrames(bool heating, bool furnaceUp) {
    CKIVDoc other;
    other.m_programRunning = heating ? 1 : 0;
    other.m_furnaceUp = furnaceUp ? 1 : 0;
    WireRecorder recorder;
    CommandSender sender(recorder, recorder);
    AllOff(other, sender, recorder);
    return recorder.events;
  }
  Bytes LastSpectrometerMessage() const {
    const auto frames = wire.FramesTo(Peer::Spectrometer);
    return frames.empty() ? Bytes{} : frames.back();
  }
};

TEST_F(Runner, StartTellsTheSpectrometerSwitchesAllOffAndStartsFromAFreshStateKeepingTheZones) {
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  doc.m_autoStep = 5;
  doc.m_valveOn[2] = 1;
  doc.m_currentGasState.gas[0] = Gas(kArgon, 30);
  doc.m_zoneOn[0] = 1;
  doc.m_zoneTemp[0] = 120;
  doc.m_furnaceUp = 1;
  doc.m_heatReached = 1;
  run = {7, 2, 50, 3, {12, -4, 61}, {1, 0, 1}, 4, 2, 3, 3};
  const std::vector<WireEvent> allOff = AllOffFrames(false, true);

  ASSERT_TRUE(StartUaeRun(context));

  EXPECT_EQ(doc.m_uaeRunning, 1);
  EXPECT_EQ(doc.m_autoStep, uae_step::kTakeStep);
  EXPECT_EQ(doc.m_msState, 3);
  EXPECT_EQ(frame.timerCalls, (std::vector<TimerCall>{TimerStarted(timer_id::kRunner, 1000)}));
  const auto started = BuildMsProgress(kMsRunStarted);
  const std::vector<WireEvent> expected =
      Concat({{FrameEvent(Peer::Spectrometer, Bytes(started.begin(), started.end()))}, allOff});
  EXPECT_EQ(wire.events, expected);
  EXPECT_EQ(LastSpectrometerMessage().at(41), 3);

  GasPathStep fresh;
  fresh.zoneOn[0] = 1;
  fresh.zoneTemp[0] = 120;
  EXPECT_EQ(doc.m_currentGasState, fresh);
  EXPECT_EQ(doc.m_zoneOn[0], 1);
  EXPECT_EQ(doc.m_valveOn[2], 0);
  EXPECT_EQ(doc.m_furnaceUp, 0);
  EXPECT_EQ(doc.m_heatReached, 0);
  RunCounters expectedCounters;
  expectedCounters.m_flowGood = {1, 0, 1};  // the previous results stay
  expectedCounters.paramIndex = 2;
  expectedCounters.loopCountShown = 3;
  EXPECT_EQ(run, expectedCounters);
  EXPECT_GE(runChanges, 1);
}

// The samples recorded so far, as the main tick appends them.
void Record(CKIVDoc& doc, int count) {
  for (int i = 0; i < count; ++i) {
    doc.m_voltage.push_back(100 + 7 * i);
    doc.m_temperature.push_back(25.0f + 0.5f * static_cast<float>(i));
  }
}

TEST_F(Runner, AnEarlyEndSwitchesOffSavesWhatWasRecordedAsIncompleteAndSaysSo) {
  AppendUaeStep<UaeStepType::Wait>(doc, 5);
  Start();
  for (int t = 0; t < 30; ++t) Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kWait);
  Record(doc, 40);
  doc.m_zoneOn[3] = 1;
  doc.m_zoneTemp[3] = 80;
  doc.m_cutEnd = 12;
  const int changesBefore = runChanges;
  const auto finished = BuildMsProgress(kMsRunFinished);
  const std::vector<WireEvent> expected =
      Concat({AllOffFrames(false, false),
              {FrameEvent(Peer::Spectrometer, Bytes(finished.begin(), finished.end()))}});

  EndUaeRunEarly(context, QStringLiteral("原因。"));

  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kRunner));
  EXPECT_EQ(wire.events, expected);
  EXPECT_EQ(doc.m_msState, kMsRunFinished);
  EXPECT_EQ(run.tickCount, 0);
  EXPECT_EQ(run.programPosition, 0);
  EXPECT_EQ(doc.m_zoneOn[3], 1);
  EXPECT_EQ(doc.m_currentGasState.gas[0], GasEntry{});
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_GT(runChanges, changesBefore);
  // Beside the finished runs, marked in its name, of the data file's kind.
  ASSERT_EQ(RunFiles(), QStringList{QStringLiteral("20261218093005_未完成.dat")});
  const QString path = dir.filePath("UAE/20261218093005_未完成.dat");
  EXPECT_EQ(FileKindOf(path), FileKind::Data);
  CKIVDoc saved;
  ASSERT_TRUE(LoadSeries(saved, path).opened);
  EXPECT_EQ(saved.m_voltage, doc.m_voltage);
  EXPECT_EQ(saved.m_temperature, doc.m_temperature);
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].text,
            QStringLiteral("原因。\n自定义实验已停止，数据已保存为未完成实验：") + path);
  EXPECT_EQ(frame.boxes[0].buttons, PromptButtons::Ok);
  EXPECT_TRUE(prompts.shown.empty());
  // A tick that was already queued does nothing, and a second end neither.
  wire.Clear();
  Tick();
  EndUaeRunEarly(context);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(RunFiles().size(), 1);
}

// Checked again before a step is applied: nothing of the step is sent,
// not even the furnace move that comes before a heating program.
TEST_F(Runner, AStepOutsideTheLimitsEndsTheRunBeforeAnyOfItsFrames) {
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(5000, kNextAfterHeatStart, kFurnacePosition2));
  Start();
  Tick();
  EXPECT_EQ(doc.m_uaeRunning, 0);
  for (const auto& f : wire.FramesTo(Peer::Instrument)) {
    EXPECT_NE(f[0], 0x39) << "furnace moved";
    EXPECT_FALSE(f[0] == 0x40 && f[1] != 0) << "heating segment sent";
  }
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_TRUE(frame.boxes[0].text.startsWith(
      QStringLiteral("程序升温1：第1段 温度 4950 ℃ 超出范围 0～1200 ℃，该步骤未执行。\n")))
      << frame.boxes[0].text.toStdString();
  EXPECT_EQ(RunFiles().size(), 1);
}

// A failed save says so and is tried again for each Yes: from a click or
// from closing the box comes at once, inside a tick after it. A heating
// program of the run is stopped and no longer watched.
TEST_F(Runner, AnEarlyEndThatCannotSaveOffersToTryAgain) {
  const QString saveFailed =
      QStringLiteral("自定义实验已停止，未完成实验的数据保存失败，是否重新保存？");
  AppendUaeStep<UaeStepType::Wait>(doc, 5);
  Start();
  Tick();
  Record(doc, 3);
  doc.m_programRunning = 1;
  frame.StartTimer(timer_id::kHeatMonitor, 1000);
  const QString folder = doc.m_dataFolder;
  doc.m_dataFolder.clear();  // nowhere to save
  prompts.answers = {PromptAnswer::Yes, PromptAnswer::No};

  EndUaeRunEarly(context, {}, EarlyEndNotice::Now);

  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[0].text, saveFailed);
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompts.shown[1].text, saveFailed);
  EXPECT_TRUE(frame.boxes.empty());
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kHeatMonitor));
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).front(), kHeatStop);

  // Yes to every question: five attempts, then where the curve still is.
  Start();
  prompts.shown.clear();
  EndUaeRunEarly(context, {}, EarlyEndNotice::Now);
  ASSERT_EQ(prompts.shown.size(), 5u);
  EXPECT_EQ(prompts.shown[4].text,
            QStringLiteral("自定义实验已停止，未完成实验的数据保存失败。曲线仍在实时页面中，可用"
                           "“保存数据”另行保存。"));
  EXPECT_EQ(prompts.shown[4].buttons, PromptButtons::Ok);

  // Inside a tick, where the system gives a reason: a file stands where the
  // folder of runs belongs. It has gone when Yes is answered.
  doc.m_dataFolder = folder;
  QFile blocker(dir.filePath("UAE"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Start();
  Tick();
  frame.holdBoxes = true;
  EndUaeRunEarly(context);
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_TRUE(frame.boxes[0].text.startsWith(
      QStringLiteral("自定义实验已停止，未完成实验的数据保存失败（")));
  EXPECT_TRUE(frame.boxes[0].text.endsWith(QStringLiteral("），是否重新保存？")));
  ASSERT_TRUE(blocker.remove());
  frame.boxAnswers = {PromptAnswer::Yes};
  frame.CloseBoxes();
  EXPECT_EQ(RunFiles().size(), 1);
  ASSERT_EQ(frame.boxes.size(), 2u);
  EXPECT_TRUE(
      frame.boxes[1].text.startsWith(QStringLiteral("自定义实验已停止，数据已保存为未完成实验：")));
}

// Gas path, heating with "升温启动后", wait: which step each tick is in and
// what it sends. The wait is taken two ticks after the heating program has
// been started (the condition tick, then the tick that takes the next code)
// and counts its first second on the tick after that.
TEST_F(Runner, GasPathHeatingAndWaitRunStepByStepWithTheirFrames) {
  GasPathStep gas;
  gas.outputs[2] = 1;
  gas.detector = 1;
  gas.gas[0] = Gas(kArgon, 30);
  AppendUaeStep<UaeStepType::GasPath>(doc, gas);
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(400, kNextAfterHeatStart, kFurnacePosition2));
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  readings.bedTemp = 25.0f;
  Start();

  std::map<int, std::vector<WireEvent>> sent;  // tick -> what it sent
  std::map<int, std::int32_t> stepAfter;
  for (int tick = 1; doc.m_uaeRunning == 1 && tick < 1000; ++tick) {
    wire.Clear();
    Tick();
    if (!wire.events.empty()) sent[tick] = wire.events;
    stepAfter[tick] = doc.m_autoStep;
  }

  using namespace uae_step;
  const std::map<int, std::int32_t> checkpoints = {
      {1, kGasPath},      {2, kSettleFlows},      {63, kSettleFlows},
      {64, kTakeStep},    {65, kPositionFurnace}, {66, kHeating},
      {67, kHeatingWait}, {68, kTakeStep},        {69, kWait},
      {129, kWait},       {130, kTakeStep},       {131, kCoolDown},
      {132, kFinish}};
  for (const auto& [tick, step] : checkpoints) EXPECT_EQ(stepAfter[tick], step) << "tick " << tick;
  EXPECT_EQ(stepAfter.size(), 133u);

  EXPECT_EQ(sent[2], (std::vector<WireEvent>{
                         ToInstrument({0x3A, 0x12, 0xFF, 0xFC}), PauseEvent(100),
                         ToInstrument({0x3B, 0x10, 0xFF, 0xFC}), PauseEvent(100),
                         ToFlowModule({0x4A, 0x00, 0x02, 0x64, 0x00, 0x00, 0x00, 0x1E, 0xFF, 0xFC}),
                         PauseEvent(100)}));
  EXPECT_EQ(frame.positionTargets, (std::vector<int>{1}));
  EXPECT_EQ(sent[67], Concat({Twice(HeatSegmentFrame(1, 350, 10, 0)),
                              Twice(HeatSegmentFrame(2, 400, 5, 30)), Twice(kHeatStart)}));
  ASSERT_EQ(frame.heatingPrograms.size(), 1u);
  EXPECT_EQ(frame.heatingPrograms[0], doc.m_uaeHeatSteps[0]);
  EXPECT_EQ(sent[132], AllOffFrames(true, false));  // the heating program is still on
  ASSERT_EQ(sent[133].size(), 1u);
  EXPECT_EQ(sent[133][0].to, Peer::Spectrometer);
  EXPECT_EQ(sent[133][0].bytes.at(41), kMsRunFinished);
  // Only acting ticks send.
  EXPECT_EQ(sent.size(), 4u);
}

// Step 1 compares with the commanded state and sends only what differs.
TEST_F(Runner, AGasPathStepSendsWhatDiffersFromTheCommandedStateAndNothingWhenIdentical) {
  GasPathStep now;
  now.outputs[2] = 1;
  now.gas[0] = Gas(kArgon, 30);
  now.zoneOn[1] = 1;
  now.zoneTemp[1] = 100;
  GasPathStep next = now;
  next.outputs[2] = 0;
  next.outputs[3] = 1;
  next.sixPort[1] = 1;
  next.detector = 1;
  next.gas[1] = Gas(kHydrogen, 20);
  AppendUaeStep<UaeStepType::GasPath>(doc, next);
  AppendUaeStep<UaeStepType::GasPath>(doc, next);
  Start();
  ApplyGasPathStep(doc, now);

  Tick();
  Tick();
  EXPECT_EQ(wire.events,
            (std::vector<WireEvent>{
                ToInstrument({0x3A, 0x32, 0xFF, 0xFC}), PauseEvent(100),
                ToInstrument({0x3A, 0x13, 0xFF, 0xFC}), PauseEvent(100),
                ToInstrument({0x38, 0x11, 0xFF, 0xFC}), PauseEvent(100),
                ToInstrument({0x3B, 0x10, 0xFF, 0xFC}), PauseEvent(100),
                ToFlowModule({0x4A, 0x01, 0x04, 0x64, 0x00, 0x00, 0x00, 0x14, 0xFF, 0xFC}),
                PauseEvent(100)}));
  EXPECT_EQ(CommandedGasPath(doc), next);

  run.m_flowGood = {1, 1, 1};
  while (doc.m_autoStep != uae_step::kTakeStep) Tick();
  wire.Clear();
  Tick();
  Tick();
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(doc.m_autoStep, uae_step::kSettleFlows);
}

// A heating program still running is stopped first; the new one waits for
// the furnace to come within 10 ℃ below its first temperature.
TEST_F(Runner, TheHeatingStepStopsAProgramStillRunningAndWaitsForTheFurnaceToCool) {
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(300, kNextAfterPeakTemp, kFurnacePosition1));
  Start();
  frame.positionAnswers = {false, false, true};
  Tick();
  for (int t = 0; t < 3; ++t) Tick();
  EXPECT_EQ(frame.positionTargets, (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(doc.m_autoStep, uae_step::kHeating);

  doc.m_programRunning = 1;
  doc.m_heatReached = 1;
  frame.StartTimer(timer_id::kHeatMonitor, 1000);
  readings.bedTemp = 240.5f;  // first segment 250 ℃
  wire.Clear();
  Tick();
  EXPECT_EQ(wire.events, Twice(kHeatStop));
  EXPECT_FALSE(frame.TimerActive(timer_id::kHeatMonitor));
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_EQ(doc.m_heatReached, 0);
  EXPECT_EQ(doc.m_autoStep, uae_step::kHeating);

  wire.Clear();
  Tick();
  EXPECT_TRUE(wire.events.empty());
  readings.bedTemp = 240.0f;
  Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kHeatingWait);
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_TRUE(frame.TimerActive(timer_id::kHeatMonitor));

  // "到达最高温后": on once the monitor reports the target reached.
  for (int t = 0; t < 5; ++t) Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kHeatingWait);
  doc.m_heatReached = 1;
  Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kTakeStep);
}

TEST_F(Runner, AfterTheHeatingEndsWaitsUntilTheProgramIsOver) {
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(300, kNextAfterHeatEnd, kFurnacePosition1));
  Start();
  for (int t = 0; t < 4; ++t) Tick();
  ASSERT_EQ(doc.m_autoStep, uae_step::kHeatingWait);
  doc.m_heatReached = 1;
  for (int t = 0; t < 5; ++t) Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kHeatingWait);
  doc.m_programRunning = 0;
  Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kTakeStep);
}

// The monitor's watch knows the program's end before the bed has cooled: its
// own time is over and the bed stands still. The wait goes on then, making
// sure the heater is off.
TEST_F(Runner, AfterTheHeatingEndsGoesOnOnceTheProgramsEndIsKnown) {
  HeatingWatch watch;
  context.heating = &watch;
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(300, kNextAfterHeatEnd, kFurnacePosition1));
  Start();
  for (int t = 0; t < 5; ++t) Tick();
  ASSERT_EQ(doc.m_autoStep, uae_step::kHeatingWait);
  EXPECT_EQ(UaeProgramLines(context), QStringList{"1 程序升温1 进行中（等待升温结束）"});
  watch.toppedOut = true;
  wire.Clear();
  Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kTakeStep);
  EXPECT_EQ(wire.events, Twice(kHeatStop));
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kHeatMonitor));
}

// "到达最高温后" can no longer come once the program was stopped short of its
// top (by hand, or by an alarm): the run ends, keeps its curve and says why.
// While it can come the list says what the step waits for.
TEST_F(Runner, AProgramStoppedBeforeItsTopEndsTheRunWaitingForIt) {
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(300, kNextAfterPeakTemp, kFurnacePosition1));
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  Start();
  for (int t = 0; t < 5; ++t) Tick();
  ASSERT_EQ(doc.m_autoStep, uae_step::kHeatingWait);
  EXPECT_EQ(UaeProgramLines(context),
            QStringList({"1 程序升温1 进行中（等待到达最高温300℃）", "2 等待时间1 未进行"}));
  Record(doc, 5);
  doc.m_programRunning = 0;
  Tick();
  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kRunner));
  ASSERT_EQ(RunFiles().size(), 1);
  EXPECT_TRUE(RunFiles()[0].endsWith(QStringLiteral("_未完成.dat")));
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_TRUE(frame.boxes[0].text.startsWith(
      QStringLiteral("升温程序在到达最高温之前已停止，无法进行下一步。\n自定义实验已停止")));
}

// A loop of 3 makes four passes; the step after it runs once, at the end.
TEST_F(Runner, ALoopOfThreeRunsTheProgramFourTimesAndShowsItsPassesInTheList) {
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  AppendUaeStep<UaeStepType::Loop>(doc, 3);
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  Start();
  const QStringList firstPass = [&] {
    Tick();
    return UaeProgramLines(context);
  }();
  EXPECT_EQ(firstPass, (QStringList{"1 等待时间1 进行中", "2 循环1 未进行", "3 等待时间2 未进行"}));

  int passes = 1;
  int afterLoop = 0;
  QStringList secondPass, lastStep;
  while (doc.m_uaeRunning == 1) {
    const std::int32_t before = run.programPosition;
    Tick();
    if (run.programPosition == 1 && before != 1 && ++passes == 2)
      secondPass = UaeProgramLines(context);
    if (run.programPosition == 3 && before != 3) {
      ++afterLoop;
      lastStep = UaeProgramLines(context);
    }
    ASSERT_LT(passes, 10);
  }
  EXPECT_EQ(passes, 4);
  EXPECT_EQ(afterLoop, 1);
  EXPECT_EQ(run.loopsDone, 3);
  EXPECT_EQ(secondPass,
            (QStringList{"1 等待时间1 进行中", "2 循环1 进行中 3 0", "3 等待时间2 未进行"}));
  EXPECT_EQ(lastStep, (QStringList{"1 等待时间1 已完成", "2 循环1 已完成", "3 等待时间2 进行中"}));
  // Once the run is over the list shows the steps alone.
  EXPECT_EQ(UaeProgramLines(context), (QStringList{"1 等待时间1", "2 循环1", "3 等待时间2"}));
}

TEST_F(Runner, TheListShowsNoStatesBeforeTheFirstStep) {
  AppendUaeStep<UaeStepType::GasPath>(doc, GasPathStep{});
  AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{3, 1});
  AppendUaeStep<UaeStepType::Heating>(doc, Heating(300, 0, 0));
  const QStringList idle{"1 气路控制1", "2 基线调零1", "3 脉冲1", "4 程序升温1"};
  EXPECT_EQ(UaeProgramLines(context), idle);
  Start();
  EXPECT_EQ(UaeProgramLines(context), idle);
  Tick();
  EXPECT_EQ(UaeProgramLines(context), (QStringList{"1 气路控制1 进行中", "2 基线调零1 未进行",
                                                   "3 脉冲1 未进行", "4 程序升温1 未进行"}));
}

// An empty program goes straight to the end: once the furnace is at 300 ℃
// everything goes off and what the run recorded is saved.
TEST_F(Runner, AnEmptyProgramWaitsForTheFurnaceThenSwitchesOffSavesAndReports) {
  doc.m_cutStart = 1;
  doc.m_cutEnd = 2;
  readings.bedTemp = 300.5f;
  Start();
  doc.m_voltage = {10, -20, 30};
  doc.m_temperature = {25.0f, 25.5f, 26.0f};
  Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kCoolDown);
  for (int t = 0; t < 10; ++t) Tick();
  EXPECT_EQ(doc.m_autoStep, uae_step::kCoolDown);
  EXPECT_TRUE(wire.events.empty());

  readings.bedTemp = 300.0f;
  Tick();
  EXPECT_EQ(wire.events, AllOffFrames(false, false));
  EXPECT_EQ(doc.m_autoStep, uae_step::kFinish);
  wire.Clear();
  const int changesBefore = runChanges;
  Tick();

  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_FALSE(frame.TimerActive(timer_id::kRunner));
  EXPECT_EQ(doc.m_cutStart, 0);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_EQ(doc.m_msState, 5);
  EXPECT_GT(runChanges, changesBefore);
  EXPECT_EQ(wire.events.size(), 1u);
  EXPECT_EQ(LastSpectrometerMessage().at(41), 5);
  EXPECT_EQ(RunFiles(), QStringList{"20261218093005.dat"});
  QFile file(dir.filePath("UAE/20261218093005.dat"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.size(), 4 + 3 * 8);
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].title, QStringLiteral("提示"));
  EXPECT_EQ(frame.boxes[0].text, QStringLiteral("自动化实验已完成！"));
  EXPECT_EQ(frame.boxes[0].icon, PromptIcon::Information);
}

// The live record grows from start-up; a run's file, finished or stopped,
// holds the samples from the run's start on, and the run keeps the program it
// started with, whatever the editor holds later.
TEST_F(Runner, EachRunFileHoldsTheRunsOwnSamplesAndTheRunKeepsItsProgram) {
  readings.bedTemp = 25.0f;
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "finished");
    QDir(dir.filePath("UAE")).removeRecursively();
    frame.boxes.clear();
    Record(doc, 30);  // earlier runs and the time between them
    doc.m_uaeProgram.clear();
    doc.m_uaeWaitSteps.clear();
    AppendUaeStep<UaeStepType::Wait>(doc, 1);
    Start();
    EXPECT_EQ(doc.m_recordStart, static_cast<int>(doc.m_voltage.size()));
    AppendUaeStep<UaeStepType::Wait>(doc, 7);  // edited during the run
    const std::vector<std::int32_t> before = doc.m_voltage;
    doc.m_voltage.insert(doc.m_voltage.end(), {501, 502, 503});
    doc.m_temperature.insert(doc.m_temperature.end(), {80.0f, 81.0f, 82.0f});
    if (stopped) {
      EndUaeRunEarly(context);
    } else {
      doc.m_uaeProgram.clear();  // the run goes straight to its end
      for (int t = 0; t < 4 && doc.m_uaeRunning == 1; ++t) Tick();
    }
    EXPECT_EQ(doc.m_uaeRunning, 0);
    ASSERT_EQ(RunFiles().size(), 1);
    CKIVDoc saved;
    ASSERT_TRUE(LoadSeries(saved, dir.filePath("UAE/" + RunFiles()[0])).opened);
    EXPECT_EQ(saved.m_voltage, (std::vector<std::int32_t>{501, 502, 503}));
    EXPECT_EQ(saved.m_temperature, (std::vector<float>{80.0f, 81.0f, 82.0f}));
    ASSERT_TRUE(doc.m_runProgram.has_value());
    EXPECT_EQ(doc.m_runProgram->codes, (std::vector<std::int32_t>{201}));
    EXPECT_EQ(doc.m_runProgram->waitSteps, (std::vector<std::int32_t>{1}));
  }
}

// While the question is open the ticks do nothing; Yes saves again on the
// next tick, No ends the run without a file.
TEST_F(Runner, AFailedSaveAsksAgainAndWaitsForTheAnswer) {
  for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
    SCOPED_TRACE(answer == PromptAnswer::Yes ? "Yes" : "No");
    frame.boxes.clear();
    frame.holdBoxes = true;
    doc.m_dataFolder.clear();  // nowhere to save
    Start();
    Tick();
    Tick();
    Tick();
    ASSERT_EQ(frame.boxes.size(), 1u);
    EXPECT_EQ(frame.boxes[0].text, QStringLiteral("保存失败，是否重新保存？"));
    EXPECT_EQ(frame.boxes[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(frame.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(doc.m_saveAsking, 1);
    wire.Clear();
    for (int t = 0; t < 20; ++t) Tick();
    EXPECT_TRUE(wire.events.empty());
    EXPECT_EQ(frame.boxes.size(), 1u);

    doc.m_dataFolder = dir.path();
    frame.boxAnswers = {answer};
    frame.CloseBoxes();
    EXPECT_EQ(doc.m_saveAsking, 0);
    if (answer == PromptAnswer::Yes) {
      EXPECT_EQ(doc.m_uaeRunning, 1);
      EXPECT_EQ(doc.m_autoStep, uae_step::kFinish);
      Tick();
      EXPECT_EQ(RunFiles().size(), 1);
    } else {
      EXPECT_EQ(RunFiles().size(), 1);  // the earlier pass's file only
    }
    frame.CloseBoxes();
    EXPECT_EQ(doc.m_uaeRunning, 0);
    EXPECT_FALSE(frame.TimerActive(timer_id::kRunner));
    EXPECT_EQ(LastSpectrometerMessage().at(41), 5);
    ASSERT_EQ(frame.boxes.size(), 2u);
    EXPECT_EQ(frame.boxes[1].text, QStringLiteral("自动化实验已完成！"));
  }
}

// A run stopped while the question is open stays stopped whatever the answer.
TEST_F(Runner, AnAnswerAfterTheRunWasStoppedChangesNothing) {
  frame.holdBoxes = true;
  doc.m_dataFolder.clear();
  Start();
  for (int t = 0; t < 3; ++t) Tick();
  ASSERT_EQ(doc.m_saveAsking, 1);
  EndUaeRunEarly(context);
  ASSERT_EQ(frame.boxes.size(), 2u);  // the early end's own (it cannot save either)
  wire.Clear();
  frame.boxAnswers = {PromptAnswer::No, PromptAnswer::No};
  frame.CloseBoxes();
  EXPECT_EQ(doc.m_saveAsking, 0);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_EQ(frame.boxes.size(), 2u);
}

// The two step machines share m_autoStep and the counters.
TEST_F(Runner, NeitherStepMachineStartsWhileTheOtherRuns) {
  frame.StartTimer(timer_id::kPulseLoop, 1000);
  EXPECT_TRUE(AutomaticRunActive(context));
  EXPECT_FALSE(StartUaeRun(context));
  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_TRUE(wire.events.empty());
  frame.StopTimer(timer_id::kPulseLoop);

  ASSERT_TRUE(StartUaeRun(context));
  EXPECT_FALSE(StartUaeRun(context));
  wire.Clear();
  frame.timerCalls.clear();
  EXPECT_FALSE(StartSixPortPulseLoop(context, 3, 1));
  EXPECT_TRUE(wire.events.empty());
  EXPECT_TRUE(frame.timerCalls.empty());
  EXPECT_EQ(doc.m_autoStep, uae_step::kTakeStep);
  EndUaeRunEarly(context);

  // A manual heating program is no automatic run.
  doc.m_programRunning = 1;
  EXPECT_FALSE(AutomaticRunActive(context));
  EXPECT_TRUE(StartSixPortPulseLoop(context, 3, 1));
}

// Zeroing and pulse steps hand their records to the shared procedures.
TEST_F(Runner, ZeroingAndPulseStepsRunTheirProceduresWithTheirRecords) {
  AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 3});
  AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{3, 1});
  Start();
  Tick();
  const int zeroing =
      TicksUntil([&] { Tick(); }, [&] { return doc.m_autoStep != uae_step::kZeroing; }, 5000);
  EXPECT_EQ(zeroing, 3 * 181);
  EXPECT_EQ(frame.zeroCalls, 3);
  Tick();
  const int pulses =
      TicksUntil([&] { Tick(); }, [&] { return doc.m_autoStep != uae_step::kPulse; }, 5000);
  EXPECT_EQ(pulses, 3 * 122);
  EXPECT_EQ(frame.zeroCalls, 3 + 3);
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 6u);
}

}  // namespace
