// The headless runner against the main window: the same program on the same
// simulated instrument (same seed), stepped the same way, must record the
// same run, so that what the tool simulates is what the window would have
// saved. The program passes through every kind of step: gases, the furnace
// positioned and a ramp waited for, a zeroing, a pulse, a wait, and a loop
// that runs it all again once the furnace has cooled.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "FixedClock.h"
#include "HeadlessRun.h"
#include "QStringPrinter.h"
#include "SeriesFiles.h"
#include "SteppedRun.h"
#include "UaeProgramEdit.h"
#include "UaeRun.h"

namespace {

constexpr int kLimitSeconds = 3 * 3600;

void ComposeEveryKindOfStep(CKIVDoc& doc) {
  GasPathStep gas;
  gas.detector = 1;
  gas.gas[0] = Channel(kListH2, 10, kListAr, 30);
  gas.gas[2] = Channel(kListAr, 100, kListAr, 30);
  AppendUaeStep<UaeStepType::GasPath>(doc, gas);
  HeatStepRecord heat;
  heat.segmentCount = 1;
  heat.temperature[0] = 60;
  heat.rate[0] = 30;
  heat.hold[0] = 1;
  heat.nextStep = kNextAfterPeakTemp;
  heat.furnacePosition = kFurnacePosition2;
  AppendUaeStep<UaeStepType::Heating>(doc, heat);
  AppendUaeStep<UaeStepType::Zeroing>(doc, ZeroStepRecord{kZeroByCount, 0, 1});
  AppendUaeStep<UaeStepType::Pulse>(doc, PulseStepRecord{1, 1});
  AppendUaeStep<UaeStepType::Wait>(doc, 1);
  AppendUaeStep<UaeStepType::Loop>(doc, 1);  // once more
}

QStringList Texts(const std::vector<PromptRecord>& boxes) {
  QStringList texts;
  for (const PromptRecord& box : boxes) texts << box.text;
  return texts;
}

QStringList Texts(const std::vector<AnsweredBox>& boxes) {
  QStringList texts;
  for (const AnsweredBox& box : boxes) texts << box.text;
  return texts;
}

TEST(HeadlessRunEndToEnd, TheSameProgramAndSeedSaveTheWindowsDataFileToTheByte) {
  kivsim::PhysicsConfig physics;
  physics.sample = kivsim::SampleKind::CopperOxide;
  physics.seed = 7;

  SteppedRun window(physics);
  ComposeEveryKindOfStep(window.live);
  ASSERT_TRUE(window.StartProgram());
  const int windowSeconds = window.RunToEnd(kLimitSeconds);
  ASSERT_EQ(window.live.m_uaeRunning, 0) << "step " << window.live.m_autoStep;

  QTemporaryDir folder;
  const FixedClock clock;
  HeadlessRun headless(physics, clock, folder.path());
  ComposeEveryKindOfStep(headless.Doc());
  ASSERT_TRUE(headless.Start());
  EXPECT_EQ(headless.RunToEnd(kLimitSeconds), RunEnd::Finished);
  EXPECT_EQ(headless.Seconds(), windowSeconds);

  const QStringList saved = QDir(window.dir.filePath("UAE")).entryList(QDir::Files);
  ASSERT_EQ(saved.size(), 1);
  const QByteArray windowBytes = FileBytes(window.dir.filePath("UAE/" + saved[0]));
  ASSERT_GT(windowBytes.size(), 5 * 1000 * 8);  // two passes: well over 1000 s
  EXPECT_EQ(QFileInfo(headless.SavedFile()).fileName(), saved[0]);
  EXPECT_TRUE(FileBytes(headless.SavedFile()) == windowBytes);
  EXPECT_EQ(Texts(headless.Boxes()), Texts(window.prompts.shown));

  // Six steps taken twice: after the loop's restart they count from 1 again.
  std::vector<int> steps;
  for (const StepStart& start : headless.StepStarts()) steps.push_back(start.step);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
  for (std::size_t i = 1; i < headless.StepStarts().size(); ++i)
    EXPECT_GT(headless.StepStarts()[i].sample, headless.StepStarts()[i - 1].sample);
}

}  // namespace
