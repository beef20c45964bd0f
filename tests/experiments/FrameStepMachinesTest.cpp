// The main window runs the step machines on timers 2008 and 2012 through its
// one step context, and shows the boxes their ticks ask for only after the
// tick has returned.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CMainFrame.h"
#include "CommandSender.h"
#include "FixedClock.h"
#include "LinkControl.h"
#include "ScriptedPrompts.h"
#include "TimerIds.h"
#include "UaeRun.h"
#include "WireRecorder.h"

namespace {

// A link that does nothing and reports no live instrument, so the frame can be built and ticked
// without any connection.
class IdleLink final : public LinkControl {
 public:
  void ConnectionTick(CaptionTarget&) override {}
  bool InstrumentAlive() const override { return false; }
  void CloseLinks() override {}
};

// The frame holds references to the members above it. It is declared last and so destroyed first,
// while they all still exist; the settings likewise go before the folder that holds their file.
class FrameStepMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A file of its own in the temporary folder keeps the test away from the user's real settings.
    settings = std::make_unique<QSettings>(dir.filePath("profile.ini"), QSettings::IniFormat);
    frame = std::make_unique<CMainFrame>(
        FrameServices{link, commands, wire, prompts, clock, readings, *settings},
        FrameDocuments{live, open, compare});
  }

  QTemporaryDir dir;
  IdleLink link;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FixedClock clock;
  LiveReadings readings;
  CKIVDoc live;
  CKIVOpenDoc open;
  CCompareDoc compare;
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(FrameStepMachines, TimerTwoThousandEightRunsTheSixPortPulseLoop) {
  StepContext& steps = frame->Steps();
  EXPECT_EQ(&steps.doc, &live);
  ASSERT_TRUE(StartSixPortPulseLoop(steps, 1, 1));
  EXPECT_TRUE(frame->TimerActive(timer_id::kPulseLoop));
  EXPECT_TRUE(AutomaticRunActive(steps));
  // OnTimer is called directly, so no real time passes. With count and interval both 1, the valve
  // is on after 61 ticks and off after 61 more; that was the only pulse, so the timer stops.
  for (int tick = 0; tick < 61; ++tick) frame->OnTimer(timer_id::kPulseLoop);
  EXPECT_EQ(live.m_sixPortOn[1], 1);
  for (int tick = 0; tick < 61; ++tick) frame->OnTimer(timer_id::kPulseLoop);
  EXPECT_EQ(live.m_sixPortOn[1], 0);
  EXPECT_FALSE(frame->TimerActive(timer_id::kPulseLoop));
}

// An empty run that cannot save: the question comes once the tick is over,
// and the run ends with the completion notice after "否".
TEST_F(FrameStepMachines, TimerTwoThousandTwelveRunsTheRunnerAndItsBoxesComeAfterTheTick) {
  StepContext& steps = frame->Steps();
  int changes = 0;
  steps.runChanged = [&] { ++changes; };
  ASSERT_TRUE(StartUaeRun(steps));
  EXPECT_TRUE(frame->TimerActive(timer_id::kRunner));
  EXPECT_GT(changes, 0);
  // Three ticks take the empty program to its end, where the save fails.
  for (int tick = 0; tick < 3; ++tick) frame->OnTimer(timer_id::kRunner);
  // The question is already marked as pending, although no box has been shown yet.
  EXPECT_EQ(live.m_saveAsking, 1);
  EXPECT_TRUE(prompts.shown.empty());

  // Scripted before the events are delivered, because the box appears and is answered during that
  // call.
  prompts.answers = {PromptAnswer::No};
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("保存失败，是否重新保存？"));
  EXPECT_EQ(live.m_uaeRunning, 0);
  EXPECT_FALSE(frame->TimerActive(timer_id::kRunner));
  // The completion notice is not there after the first delivery, which only ended the run; it
  // takes this second one.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[1].text, QStringLiteral("自动化实验已完成！"));
}

}  // namespace
