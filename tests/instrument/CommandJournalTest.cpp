/*
 * Checks that the program can tell, after dying, what it last commanded the instruments to do.
 * Frames are decoded into a commanded state, the state is written as text lines to a journal, and
 * reading the journal gives back the last valid state and whether the end was clean. Further tests
 * carry that state into a fresh document, stop everything from it, and put the journal in front of
 * the real link. There the order matters: check the limits, journal the frame, then send it.
 */
#include "CommandJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "CommandedMirrors.h"
#include "JournalSink.h"
#include "LiveReadings.h"
#include "WireRecorder.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Every frame goes to the state the way the journal sees it.
struct StateSink final : FrameSink {
  // Decodes the frame bytes themselves, so the tests cover what the sender really emits and not
  // the arguments it was called with.
  void Send(Peer to, std::span<const std::uint8_t> bytes) override {
    ApplySentFrame(state, to, bytes);
  }
  CommandedState state;
};

CommandedState StateAfter(const std::vector<std::pair<Peer, Bytes>>& frames) {
  CommandedState state;
  for (const auto& [to, bytes] : frames) ApplySentFrame(state, to, bytes);
  return state;
}

TEST(CommandedStateTest, FollowsTheFramesThatLeaveTheProgram) {
  WireRecorder pause;
  StateSink sink;
  CommandSender commands(sink, pause);
  commands.HeatSegment(1, 300, 10, 0);
  commands.HeatSegment(2, 500, 10, 30);
  commands.HeatStart();
  commands.SetFlow(1, 3, 100, 5, 0, 30);
  commands.SetFlow(3, 7, 10, 1, 90, 20);
  commands.TcdOn();
  commands.ValveOpen(2);
  commands.PortValveOn(1);
  commands.ZoneSet(0, 120);
  commands.ColdTrapSet(-80);
  commands.FurnaceUp();
  // A reference, not a copy: the checks after the switch-off commands below read the same state as
  // it changes.
  const CommandedState& s = sink.state;
  EXPECT_TRUE(s.heating);
  EXPECT_EQ(s.segmentCount, 2);
  // The target is that of the last segment, 500, not the 300 of the first.
  EXPECT_EQ(s.HeatTarget(), 500);
  EXPECT_EQ(s.segments[1].rate, 10);
  EXPECT_EQ(s.segments[1].hold, 30);
  // Channels count from 1 in the commands and from 0 in the state, so channel 1 is found in
  // flows[0] and channel 3 in flows[2].
  EXPECT_EQ(s.flows[0].flow, 30);
  EXPECT_EQ(s.flows[0].gasA, 3);
  EXPECT_EQ(s.flows[2].percentB, 90);
  EXPECT_EQ(s.detector, 1);
  EXPECT_EQ(s.outputs[2], 1);
  EXPECT_EQ(s.sixPort[1], 1);
  EXPECT_EQ(s.zoneOn[0], 1);
  EXPECT_EQ(s.zoneTemp[0], 120);
  EXPECT_EQ(s.coldOn, 1);
  EXPECT_EQ(s.coldTemp, -80);
  EXPECT_EQ(s.furnaceUp, 1);

  commands.HeatStop();
  commands.FlowOff(1);
  commands.TcdOff();
  commands.ValveClose(2);
  commands.PortValveOff(1);
  commands.ZoneOff(0);
  commands.ColdTrapOff();
  EXPECT_FALSE(s.heating);
  EXPECT_EQ(s.flows[0].flow, 0);
  // Switching channel 1 off must leave channel 3 at its 20.
  EXPECT_EQ(s.flows[2].flow, 20);
  EXPECT_EQ(s.detector, 0);
  EXPECT_EQ(s.outputs[2], 0);
  EXPECT_EQ(s.sixPort[1], 0);
  EXPECT_EQ(s.zoneOn[0], 0);
  EXPECT_EQ(s.coldOn, 0);
}

// The first program has two segments to 500 (0x01F4), the second a single one to 300 (0x012C). The
// old second segment must be gone, or the target would still read 500. Because frames are
// repeated, receiving segment 1 twice must not count as two segments.
TEST(CommandedStateTest, ANewProgramReplacesTheSegmentsOfTheLast) {
  const Bytes seg1 = {0x40, 0x01, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC};
  const Bytes seg2 = {0x40, 0x02, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC};
  const Bytes start = {0x40, 0, 0, 0, 0, 0, 0, 0x30, 0xFF, 0xFC};
  const Bytes stop = {0x40, 0, 0, 0, 0, 0, 0, 0x31, 0xFF, 0xFC};
  const Bytes newSeg1 = {0x40, 0x01, 0x01, 0x2C, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xFC};
  const auto p = Peer::Instrument;
  // Each frame sent twice, as the senders do.
  const CommandedState s = StateAfter({{p, seg1},
                                       {p, seg1},
                                       {p, seg2},
                                       {p, seg2},
                                       {p, start},
                                       {p, start},
                                       {p, stop},
                                       {p, newSeg1},
                                       {p, newSeg1},
                                       {p, start}});
  EXPECT_TRUE(s.heating);
  EXPECT_EQ(s.segmentCount, 1);
  EXPECT_EQ(s.HeatTarget(), 300);
  EXPECT_EQ(s.segments[1].target, 0);
}

TEST(CommandedStateTest, IgnoresFramesThatChangeNothingOrAreMalformed) {
  // A lone 0x44 shares its first byte with a zone frame, so the length has to be looked at before
  // the command byte means anything. The last frame is well formed but names channel index 7,
  // where three channels exist; it must be dropped before it is used as an index.
  const CommandedState s =
      StateAfter({{Peer::Instrument, {0x44}},
                  {Peer::Instrument, {0xEE, 0x37, 0xFF, 0xFC}},
                  {Peer::Instrument, {0x3B, 0x10, 0xFF}},        // cut short
                  {Peer::Instrument, {0x3A, 0x10, 0x00, 0x00}},  // no trailer
                  {Peer::FlowModule, {0x3B, 0x10, 0xFF, 0xFC}},  // wrong peer
                  {Peer::Spectrometer, {0x4A, 0, 1, 0x64, 2, 0, 0, 0x1E, 0xFF, 0xFC}},
                  {Peer::FlowModule, {0x4A, 7, 1, 0x64, 2, 0, 0, 0x1E, 0xFF, 0xFC}}});
  EXPECT_EQ(s, CommandedState{});
  EXPECT_FALSE(s.AnythingOn());
}

TEST(CommandedStateTest, EncodesAndDecodesWhole) {
  CommandedState s =
      StateAfter({{Peer::FlowModule, {0x4A, 0, 3, 0x64, 5, 0, 0, 0x1E, 0xFF, 0xFC}}});
  s.heating = true;
  s.segmentCount = 1;
  s.segments[0] = {300, 10, 5};
  s.coldTemp = -80;
  s.runActive = true;
  s.runPosition = 4;
  const std::string text = EncodeCommandedState(s);
  EXPECT_EQ(DecodeCommandedState(text), s);
  // Decoding is all or nothing: an empty text, another version mark, one field too many, a text
  // cut by two characters and a field that is no number each give no state, rather than a partly
  // filled one.
  for (const std::string bad : {std::string(), std::string("S2 1 2"), text + " 7",
                                text.substr(0, text.size() - 2), std::string("S1 x")})
    EXPECT_EQ(DecodeCommandedState(bad), std::nullopt) << bad;
}

TEST(CommandedStateTest, DescribesWhatMayStillRun) {
  CommandedState s;
  // With nothing on, the description is empty, not a sentence saying so.
  EXPECT_EQ(DescribeCommanded(s), QString());
  s.heating = true;
  s.segmentCount = 1;
  s.segments[0].target = 300;
  s.flows[0].flow = 30;
  EXPECT_EQ(DescribeCommanded(s),
            QStringLiteral("仪器可能仍在升温（目标 300 ℃）、MFC-1 通气 30 ml/min"));
}

class CommandJournalTest : public ::testing::Test {
 protected:
  QString Path() const {
    return QDir(m_dir.path()).filePath(QString::fromUtf8(kCommandJournalName));
  }
  QTemporaryDir m_dir;
};

// Leaving the inner scope destroys the journal without MarkClosed, which must not write the
// closing line by itself; otherwise a crash would look like a clean end.
TEST_F(CommandJournalTest, AJournalWithoutItsClosingLineTellsWhatWasCommanded) {
  {
    CommandJournal journal;
    ASSERT_TRUE(journal.Open(Path(), {}));
    journal.RecordFrame(Peer::Instrument, Bytes{0x40, 0x01, 0x01, 0x2C, 0x0A, 0, 0, 0, 0xFF, 0xFC});
    journal.RecordFrame(Peer::Instrument, Bytes{0x40, 0, 0, 0, 0, 0, 0, 0x30, 0xFF, 0xFC});
    journal.RecordRun(true, 2, 21);
  }  // dies without closing
  const JournalHistory history = CommandJournal::Read(Path());
  EXPECT_TRUE(history.found);
  EXPECT_FALSE(history.cleanEnd);
  EXPECT_TRUE(history.state.heating);
  EXPECT_EQ(history.state.HeatTarget(), 300);
  EXPECT_EQ(history.state.runPosition, 2);

  // The next start carries it and closes cleanly.
  CommandJournal next;
  // The new journal starts from the state just read. Opened with an empty state it would forget
  // that the heating may still be on.
  ASSERT_TRUE(next.Open(Path(), history.state));
  next.MarkClosed();
  const JournalHistory after = CommandJournal::Read(Path());
  EXPECT_TRUE(after.cleanEnd);
  // A clean end says that the program closed in order, not that the instrument is off, so the
  // heating stays recorded.
  EXPECT_TRUE(after.state.heating);
}

TEST_F(CommandJournalTest, ATornLastLineIsIgnored) {
  {
    CommandJournal journal;
    ASSERT_TRUE(journal.Open(Path(), {}));
    journal.RecordFrame(Peer::FlowModule, Bytes{0x4A, 0, 3, 0x64, 5, 0, 0, 0x1E, 0xFF, 0xFC});
  }
  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::Append));
  CommandedState other;
  other.heating = true;
  // The torn line claims heating and has neither its full checksum nor a line end. Reading must
  // fall back to the line before it, with the flow of 0x1E = 30 and no heating.
  const std::string line = EncodeCommandedState(other) + " #1234";  // cut mid-checksum
  file.write(line.data(), static_cast<qint64>(line.size()));
  file.close();
  const JournalHistory history = CommandJournal::Read(Path());
  EXPECT_FALSE(history.cleanEnd);
  EXPECT_FALSE(history.state.heating);
  EXPECT_EQ(history.state.flows[0].flow, 30);
}

TEST_F(CommandJournalTest, AMissingOrForeignFileHoldsNothing) {
  EXPECT_FALSE(CommandJournal::Read(Path()).found);
  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The first line looks like a journal entry but is no valid one, so the version mark alone is
  // not enough to accept a file.
  file.write("S1 1 2 3 #00000000\nnot a journal\n");
  file.close();
  const JournalHistory history = CommandJournal::Read(Path());
  EXPECT_FALSE(history.found);
  // With no journal found, the end counts as clean, so a first start is not taken for an
  // interrupted run.
  EXPECT_TRUE(history.cleanEnd);
}

// Three sources can say that something runs: the document, the journalled state and the live
// readings. One is enough, so a furnace at 400 or a measured flow of 20 counts although nothing
// was commanded.
TEST(CommandedMirrorsTest, AdoptedStateMakesTheStopsSeeWhatRuns) {
  CKIVDoc doc;
  LiveReadings readings;
  CommandedState s;
  EXPECT_FALSE(MayBeHeating(doc, s, readings));
  EXPECT_FALSE(MayBeFlowing(doc, s, readings));
  readings.furnace1Temp = 400.0f;
  EXPECT_TRUE(MayBeHeating(doc, s, readings));
  readings.furnace1Temp = 25.0f;
  readings.flow[1] = 20.0f;
  EXPECT_TRUE(MayBeFlowing(doc, s, readings));
  // Back to zero, so that the last check of this test can succeed through the adopted document
  // alone.
  readings.flow[1] = 0.0f;

  s.heating = true;
  s.segmentCount = 2;
  s.segments[0] = {200, 10, 5};
  s.segments[1] = {450, 20, 0};
  s.flows[0] = {30, 3, 100, 5, 0};
  s.zoneOn[1] = 1;
  s.zoneTemp[1] = 110;
  s.detector = 1;
  AdoptCommandedState(doc, s);
  // The journalled heating becomes a running program in the document, which is what the code
  // asking the document goes by.
  EXPECT_EQ(doc.m_programRunning, 1);
  EXPECT_EQ(doc.m_heatSegCount, 2);
  EXPECT_EQ(doc.m_heatTemp[1], 450);
  EXPECT_EQ(doc.m_panelGas[0].flow, 30);
  EXPECT_EQ(doc.m_zoneOn[1], 1);
  EXPECT_EQ(doc.m_zoneTemp[1], 110);
  EXPECT_EQ(doc.m_detectorOn, 1);
  EXPECT_TRUE(MayBeFlowing(doc, CommandedState{}, readings));
}

TEST(CommandedMirrorsTest, StopEverythingLeavesNothingOn) {
  CKIVDoc doc;
  WireRecorder wire;
  StateSink sink;
  CommandSender commands(sink, wire);
  // Commanded by an earlier start: this document knows nothing of it.
  commands.HeatSegment(1, 300, 10, 0);
  commands.HeatStart();
  commands.SetFlow(1, 3, 100, 5, 0, 30);
  commands.ZoneSet(2, 150);
  commands.ColdTrapSet(-50);
  commands.TcdOn();
  ASSERT_TRUE(sink.state.AnythingOn());
  // The document is blank, so stops sent just for what it believes to be on would miss all of
  // this. Unlike AllOff, this also has to end the zone and the cold trap.
  StopEverything(doc, commands, wire);
  EXPECT_FALSE(sink.state.AnythingOn()) << DescribeCommanded(sink.state).toStdString();
  EXPECT_EQ(doc.m_coldOn, 0);
  EXPECT_EQ(doc.m_programRunning, 0);
}
}  // namespace

namespace {
TEST(JournalSinkTest, RefusesFramesOutsideTheLimitsAndJournalsTheRestBeforeTheyLeave) {
  QTemporaryDir dir;
  CommandJournal journal;
  ASSERT_TRUE(journal.Open(QDir(dir.path()).filePath("j"), {}));
  // Stands in for the link and looks at the journal at the very moment a frame arrives. The state
  // must already match the frame: heating for a start (0x30 in byte 7), not heating otherwise. It
  // reads byte 7 unchecked, so send it nothing shorter than eight bytes.
  struct JournalCheckingLink final : FrameSink {
    void Send(Peer, std::span<const std::uint8_t> bytes) override {
      sent.emplace_back(bytes.begin(), bytes.end());
      journaledFirst = journaledFirst && journal->State().heating == (bytes[7] == 0x30);
    }
    const CommandJournal* journal = nullptr;
    std::vector<Bytes> sent;
    bool journaledFirst = true;
  } link;
  link.journal = &journal;
  JournalSink sink(link, journal);
  std::vector<std::string> refused;
  sink.SetOnRefused([&](const std::string& why) { refused.push_back(why); });

  const Bytes hot = {0x40, 0x01, 0x13, 0x88, 0x63, 0xFF, 0xF9, 0x00, 0xFF, 0xFC};  // 5000 ℃
  sink.Send(Peer::Instrument, hot);
  EXPECT_TRUE(link.sent.empty());
  ASSERT_EQ(refused.size(), 1u);
  // A refused frame must not reach the journal either, or it would record a segment the instrument
  // never received.
  EXPECT_EQ(journal.State().segmentCount, 0);

  sink.Send(Peer::Instrument, Bytes{0x40, 0, 0, 0, 0, 0, 0, 0x30, 0xFF, 0xFC});
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_TRUE(link.journaledFirst);
  // Read from disk while the journal is still open: the entry has to be in the file without
  // waiting for a close.
  EXPECT_TRUE(CommandJournal::Read(QDir(dir.path()).filePath("j")).state.heating);
}
}  // namespace
