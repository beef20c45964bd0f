// Heating steps whose last segment holds 0 min, in instrument time stepped
// with the program's ticks: the heater stops at the end of the ramp and the
// bed, behind the furnace, tops out short of the target − 1 ℃. The waits
// "到达最高温后" and "升温结束后" must end all the same, and an alarm that
// stops the heating during such a wait must end the run with its curve kept.

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cstdio>

#include "SeriesFiles.h"
#include "SteppedRun.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

struct HoldZero {
  std::int32_t target;  // ℃
  std::int32_t rate;    // ℃/min
};
constexpr HoldZero kHoldZeroPrograms[] = {{450, 20}, {420, 30}, {600, 30}};

constexpr int kAlarmThermocoupleOutOfFurnace = 4;

HeatStepRecord RampWithoutHold(const HoldZero& program, std::int32_t next) {
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = program.target;
  heat.rate[0] = program.rate;
  heat.hold[0] = 0;
  heat.nextStep = next;
  return heat;
}

// A heating step and a wait after it.
void Compose(CKIVDoc& live, const HeatStepRecord& heat) {
  AppendUaeStep<UaeStepType::Heating>(live, heat);
  AppendUaeStep<UaeStepType::Wait>(live, 1);
}

// Seconds from the start of the heating program until the runner took the
// next step, at most limit; the bed's highest reading on the way.
struct WaitEnd {
  int seconds = -1;
  float topBed = 0;
};
WaitEnd RunUntilTheWaitStep(SteppedRun& run, int limit) {
  WaitEnd end;
  int heating = -1;
  for (int s = 0; s < limit && run.live.m_uaeRunning == 1; ++s) {
    run.Second();
    if (heating < 0 && run.live.m_autoStep == uae_step::kHeatingWait) heating = s;
    end.topBed = std::max(end.topBed, run.readings.bedTemp.load());
    if (run.live.m_autoStep == uae_step::kWait) {
      end.seconds = s - heating;
      break;
    }
  }
  return end;
}

TEST(HeatingWaitEndToEnd, HoldZeroWaitsEndSoonAfterTheRampThoughTheBedTopsOutShort) {
  // The monitor waits for a minute without rise after the program's own
  // time; a few minutes more would already be a hang to the user.
  constexpr int kLeewayS = 5 * 60;
  for (std::int32_t next : {kNextAfterPeakTemp, kNextAfterHeatEnd}) {
    for (const HoldZero& program : kHoldZeroPrograms) {
      SCOPED_TRACE(testing::Message()
                   << program.target << " ℃ at " << program.rate << " ℃/min, condition " << next);
      SteppedRun run({});
      Compose(run.live, RampWithoutHold(program, next));
      ASSERT_TRUE(run.StartProgram());
      const float startBed = run.readings.bedTemp.load();
      const int rampS = static_cast<int>((program.target - startBed) * 60.0f / program.rate);
      const WaitEnd end = RunUntilTheWaitStep(run, rampS + 3600);
      std::printf(
          "  %d ℃ at %d ℃/min, condition %d: bed tops at %.1f ℃, wait over %d s after "
          "the start (ramp %d s)\n",
          program.target, program.rate, next, end.topBed, end.seconds, rampS);
      EXPECT_LT(end.topBed, static_cast<float>(program.target - 1));  // the case that hung
      ASSERT_GE(end.seconds, 0) << "still waiting, step " << run.live.m_autoStep;
      EXPECT_LE(end.seconds, rampS + kLeewayS);
      EXPECT_EQ(run.live.m_uaeRunning, 1);
    }
  }
}

TEST(HeatingWaitEndToEnd, AnAlarmThatStopsTheHeatingDuringTheWaitEndsTheRunKeepingItsCurve) {
  constexpr int kIntoTheRampS = 120;
  SteppedRun run({});
  Compose(run.live, RampWithoutHold({450, 20}, kNextAfterPeakTemp));
  ASSERT_TRUE(run.StartProgram());
  for (int s = 0; s < kIntoTheRampS; ++s) run.Second();
  ASSERT_EQ(run.live.m_autoStep, uae_step::kHeatingWait);
  ASSERT_EQ(run.live.m_programRunning, 1);

  run.instrument.RaiseAlarm(kAlarmThermocoupleOutOfFurnace);
  const int seconds = run.RunToEnd(60);

  EXPECT_EQ(run.live.m_uaeRunning, 0);
  EXPECT_LE(seconds, 5);  // the alarm acts on its 16th tick
  EXPECT_EQ(run.live.m_programRunning, 0);
  const QStringList files = QDir(run.dir.filePath("UAE")).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].endsWith(QStringLiteral("_未完成.dat")));
  CKIVOpenDoc saved;
  ASSERT_TRUE(run.OpenSavedRun(saved));
  // What the run recorded up to the end, from its own first sample; the live
  // curve has grown a little since.
  const std::size_t first = static_cast<std::size_t>(run.live.m_recordStart);
  ASSERT_GT(saved.m_voltage.size(), 0u);
  ASSERT_LE(first + saved.m_voltage.size(), run.live.m_voltage.size());
  EXPECT_GE(first + saved.m_voltage.size() + 5, run.live.m_voltage.size());
  EXPECT_TRUE(std::equal(saved.m_voltage.begin(), saved.m_voltage.end(),
                         run.live.m_voltage.begin() + run.live.m_recordStart));
  EXPECT_TRUE(std::equal(saved.m_temperature.begin(), saved.m_temperature.end(),
                         run.live.m_temperature.begin() + run.live.m_recordStart));
  const auto said = std::find_if(
      run.prompts.shown.begin(), run.prompts.shown.end(),
      [](const PromptRecord& box) { return box.text.contains(QStringLiteral("未完成实验：")); });
  ASSERT_NE(said, run.prompts.shown.end());
  EXPECT_TRUE(said->text.startsWith(QStringLiteral("热电偶未置于炉中，禁止电炉升温！\n")));
}

}  // namespace
