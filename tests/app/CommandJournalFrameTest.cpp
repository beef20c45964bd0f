// The main window with the journal of what was commanded: what it offers
// after an unclean end, and the stops that follow the journal and the
// readings rather than only what this process started.

#include <QApplication>
#include <QDir>

#include "CommandIds.h"
#include "CommandJournal.h"
#include "FrameFixture.h"
#include "TimerIds.h"

namespace {
using Bytes = std::vector<std::uint8_t>;
const Bytes kHeatStop = {0x40, 0, 0, 0, 0, 0, 0, 0x31, 0xFF, 0xFC};
const Bytes kFlowOff1 = {0x4A, 0, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC};

CommandedState HeatingWithCarrier() {
  CommandedState s;
  s.heating = true;
  s.segmentCount = 1;
  s.segments[0] = {300, 10, 0};
  s.flows[0] = {30, 3, 100, 5, 0};
  s.zoneOn[0] = 1;
  s.zoneTemp[0] = 120;
  return s;
}

int Count(const std::vector<Bytes>& frames, const Bytes& frame) {
  return static_cast<int>(std::count(frames.begin(), frames.end(), frame));
}

class JournalFrame : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ASSERT_TRUE(journal.Open(QDir(dir.path()).filePath("commands.journal"), {}));
    frame->SetJournal(&journal);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const PromptRecord& box : prompts.shown) texts << box.text;
    return texts;
  }
  void Tick() {
    frame->OnTimer(timer_id::kMainTick);
    QApplication::processEvents();
  }
  CommandJournal journal;
};

TEST_F(JournalFrame, AfterAnUncleanEndStopEverythingGoesOnceTheInstrumentIsBack) {
  prompts.answers = {PromptAnswer::Yes};
  frame->OfferSafeState(HeatingWithCarrier());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, "警告");
  EXPECT_TRUE(prompts.shown[0].text.startsWith(
      "上次运行未正常结束：仪器可能仍在升温（目标 300 ℃）、MFC-1 通气 30 ml/min、TCD恒温 120 ℃。"))
      << prompts.shown[0].text.toStdString();
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);

  Tick();  // not connected yet: nothing goes nowhere
  EXPECT_TRUE(wire.FramesTo(Peer::Instrument).empty());
  EXPECT_TRUE(frame->SafeStatePending());

  link.alive = true;
  Tick();
  EXPECT_FALSE(frame->SafeStatePending());
  const auto instrument = wire.FramesTo(Peer::Instrument);
  EXPECT_EQ(Count(instrument, kHeatStop), 2);
  EXPECT_EQ(Count(instrument, Bytes{0x3B, 0x20, 0xFF, 0xFC}), 1);              // detector off
  EXPECT_EQ(Count(instrument, Bytes{0x41, 0x00, 0x00, 0x31, 0xFF, 0xFC}), 1);  // TCD zone off
  EXPECT_EQ(Count(instrument, Bytes{0x47, 0x00, 0x00, 0x31, 0xFF, 0xFC}), 1);  // cold trap off
  EXPECT_EQ(Count(wire.FramesTo(Peer::FlowModule), kFlowOff1), 1);
  EXPECT_EQ(liveDoc.m_programRunning, 0);
  EXPECT_FALSE(journal.State().AnythingOn());
  EXPECT_EQ(Texts().back(), "已停止全部：升温已停止，气流、检测器、阀门、恒温区与低温控制已关闭。");
}

TEST_F(JournalFrame, KeepWatchingResumesTheMonitorAndStopThenStopsWhatTheJournalSays) {
  journal.Record(HeatingWithCarrier());
  prompts.answers = {PromptAnswer::No};
  frame->OfferSafeState(HeatingWithCarrier());
  EXPECT_EQ(liveDoc.m_programRunning, 1);
  EXPECT_EQ(liveDoc.m_heatTemp[0], 300);
  EXPECT_TRUE(frame->TimerActive(timer_id::kHeatMonitor));
  EXPECT_EQ(liveDoc.m_panelGas[0].flow, 30);

  prompts.shown.clear();
  frame->OnCommand(cmd::kStop);
  EXPECT_EQ(Texts(), (QStringList{"程序升温将停止！", "气体流量将停止！", "TCD升温将停止！"}));
  EXPECT_EQ(Count(wire.FramesTo(Peer::Instrument), kHeatStop), 2);
  EXPECT_EQ(Count(wire.FramesTo(Peer::FlowModule), kFlowOff1), 1);
  EXPECT_EQ(liveDoc.m_panelGas[0].flow, 0);
}

// 停止 offers the heating and the flows whenever the journal or the readings
// say they may be on, though this process started neither.
TEST_F(JournalFrame, StopOffersWhatTheJournalOrTheReadingsSayRuns) {
  struct Case {
    bool journalHeats;
    float furnace;
    float flow;
    QStringList questions;
  };
  const Case cases[] = {
      {true, 25.0f, 0.0f, {"程序升温将停止！"}},
      {false, 420.0f, 0.0f, {"程序升温将停止！"}},
      {false, 25.0f, 29.6f, {"气体流量将停止！"}},
      {false, 25.0f, 0.4f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions.join(",").toStdString() + std::to_string(c.furnace));
    CommandedState s;
    s.heating = c.journalHeats;
    journal.Record(s);
    readings.furnace1Temp = c.furnace;
    readings.flow[0] = c.flow;
    prompts.shown.clear();
    wire.Clear();
    EXPECT_TRUE(frame->ConfirmStopAll());
    EXPECT_EQ(Texts(), c.questions);
    EXPECT_EQ(Count(wire.FramesTo(Peer::Instrument), kHeatStop),
              c.questions.contains("程序升温将停止！") ? 2 : 0);
  }
}

// A program that ended by the monitor's rule sent no stop: the journal must
// not go on saying the furnace heats.
TEST_F(JournalFrame, AProgramOverByTheMonitorIsNoLongerHeatingInTheJournal) {
  journal.Record(HeatingWithCarrier());
  liveDoc.m_programRunning = 1;
  Tick();
  liveDoc.m_programRunning = 0;
  Tick();
  EXPECT_FALSE(journal.State().heating);
  EXPECT_EQ(journal.State().flows[0].flow, 30);
}
}  // namespace
