/*
 * Checks ConfirmStopAll, which asks about the running activities one after another and switches
 * off what the user agrees to stop. The tests set the run, heating, zone and cold flags of the
 * fixture's document, make the call, then compare the questions shown, the frames sent and the
 * flags left behind. With no answer scripted the questions count as agreed to; a cancelled
 * question ends the sequence and makes the result false.
 */
#include "StopAll.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "RecordingHooks.h"
#include "ScriptedPrompts.h"
#include "TimerIds.h"
#include "UaeRun.h"
#include "WireRecorder.h"

namespace {
class StopAll : public ::testing::Test {
 protected:
  bool Confirm() { return ConfirmStopAll(doc, commands, wire, prompts, hooks); }
  QStringList Questions() const {
    QStringList q;
    for (const auto& box : prompts.shown) q << box.text;
    return q;
  }
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  RecordingHooks hooks;
};
}  // namespace

TEST_F(StopAll, NothingRunningAsksNothingAndAgrees) {
  EXPECT_TRUE(Confirm());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(StopAll, AsksInOrderAndStopsEachActivityOnOk) {
  doc.m_uaeRunning = 1;
  doc.m_programRunning = 1;
  // Zones 0, 2 and 3 are on and zone 1 is off, so three zone questions are expected below and none
  // for zone 1.
  doc.m_zoneOn = {1, 0, 1, 1};
  doc.m_coldOn = 1;
  // The runner's timer counts as active while it is in this set; stopping the run has to take it
  // out again, which the TimerActive check reads back.
  hooks.running.insert(timer_id::kRunner);
  EXPECT_TRUE(Confirm());
  // Stopping the run switches everything off, the heating program included,
  // so heating is not asked about again.
  EXPECT_EQ(Questions(),
            QStringList({"自定义实验将停止！已记录的数据将保存为未完成实验。", "TCD升温将停止！",
                         "蒸汽发生器升温将停止！", "管路升温将停止！", "低温控制将停止！"}));
  EXPECT_EQ(doc.m_programRunning, 0);
  for (const auto& box : prompts.shown) {
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
  }
  EXPECT_FALSE(hooks.TimerActive(timer_id::kRunner));
  EXPECT_EQ(doc.m_uaeRunning, 0);
  EXPECT_EQ(doc.m_zoneOn, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(doc.m_coldOn, 0);
  const auto frames = wire.FramesTo(Peer::Instrument);
  EXPECT_EQ(frames.back(), (std::vector<std::uint8_t>{0x47, 0, 0, 0x31, 0xFF, 0xFC}));
}

// The run's question says what becomes of its data, as the editor's stop
// does, and the runner's early end (which saves it) is what stops it.
TEST_F(StopAll, ARunIsEndedByTheEarlyEndItIsGiven) {
  doc.m_uaeRunning = 1;
  int ends = 0;
  // The callback takes over the whole stop: it must be called exactly once and clears the running
  // flag itself, and the empty wire afterwards shows that no stop frame goes out beside it.
  EXPECT_TRUE(ConfirmStopAll(doc, commands, wire, prompts, hooks, [&] {
    ++ends;
    doc.m_uaeRunning = 0;
  }));
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, RunStopQuestion());
  EXPECT_TRUE(wire.events.empty());
}

TEST_F(StopAll, AHeatingProgramAloneIsAskedAboutAndStopped) {
  doc.m_programRunning = 1;
  EXPECT_TRUE(Confirm());
  EXPECT_EQ(Questions(), QStringList({"程序升温将停止！"}));
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 2u);  // HeatStop, sent twice
}

TEST_F(StopAll, CancelOnTheHeatingQuestionLeavesHeatingAndZonesOnAndRefuses) {
  doc.m_programRunning = 1;
  doc.m_zoneOn[0] = 1;
  // The one scripted Cancel answers the heating question. The zone question that would come next
  // is not reached, so zone 0 stays on.
  prompts.answers = {PromptAnswer::Cancel};
  EXPECT_FALSE(Confirm());
  EXPECT_EQ(Questions(), QStringList({"程序升温将停止！"}));
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_EQ(doc.m_zoneOn[0], 1);
  EXPECT_TRUE(wire.events.empty());
}
