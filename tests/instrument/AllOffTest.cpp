#include "AllOff.h"

#include <gtest/gtest.h>

#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "WireRecorder.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// The heating stop always goes first; the furnace is lowered only when it is up.
std::vector<WireEvent> Expected(bool furnaceUp) {
  const Bytes heatStop = {0x40, 0, 0, 0, 0, 0, 0, 0x31, 0xFF, 0xFC};
  std::vector<WireEvent> e;
  auto frame = [&](Peer to, Bytes b) { e.push_back(FrameEvent(to, std::move(b))); };
  auto pause = [&] { e.push_back(PauseEvent(100)); };
  frame(Peer::Instrument, heatStop);
  pause();
  frame(Peer::Instrument, heatStop);
  pause();
  for (int output = 0; output < 8; ++output) {
    frame(Peer::Instrument, {0x3A, static_cast<std::uint8_t>(0x30 + output), 0xFF, 0xFC});
    pause();
  }
  frame(Peer::Instrument, {0x3A, 0x43, 0xFF, 0xFC});  // output 19
  pause();
  frame(Peer::Instrument, {0x3B, 0x20, 0xFF, 0xFC});
  pause();
  frame(Peer::Instrument, {0x38, 0x20, 0xFF, 0xFC});
  pause();
  frame(Peer::Instrument, {0x38, 0x21, 0xFF, 0xFC});
  pause();
  for (std::uint8_t c = 0; c < 3; ++c) {
    frame(Peer::FlowModule, {0x4A, c, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC});
    pause();
  }
  if (furnaceUp) {
    frame(Peer::Instrument, {0x39, 0x20, 0xFF, 0xFC});
    pause();
    frame(Peer::Instrument, {0x39, 0x20, 0xFF, 0xFC});
    pause();
  }
  return e;
}
}  // namespace

TEST(AllOff, SwitchesEverythingOffWithAPauseAfterEveryFrame) {
  CKIVDoc doc;
  doc.m_programRunning = 1;
  doc.m_furnaceUp = 1;
  doc.m_heatReached = 1;
  doc.m_detectorOn = 1;
  doc.m_valveOn.fill(1);
  doc.m_sixPortOn = {1, 1};
  doc.m_zoneOn[0] = 1;
  doc.m_coldOn = 1;
  WireRecorder wire;
  CommandSender commands(wire, wire);

  AllOff(doc, commands, wire);

  EXPECT_EQ(wire.events, Expected(true));
  EXPECT_EQ(doc.m_programRunning, 0);
  EXPECT_EQ(doc.m_furnaceUp, 0);
  EXPECT_EQ(doc.m_heatReached, 0);
  EXPECT_EQ(doc.m_detectorOn, 0);
  for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) EXPECT_EQ(doc.m_valveOn[slot], 0) << slot;
  EXPECT_EQ(doc.m_sixPortOn, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(doc.m_zoneOn[0], 1);  // zones and the cold trap are asked about separately
  EXPECT_EQ(doc.m_coldOn, 1);
}

// A program an earlier start left running is unknown to this document: the
// stop goes all the same. Only a lowered furnace is left where it is.
TEST(AllOff, StopsTheHeatingEvenWhenThisProcessStartedNoneButLeavesALoweredFurnace) {
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands(wire, wire);
  AllOff(doc, commands, wire);
  EXPECT_EQ(wire.events, Expected(false));
}

// What was commanded before must not linger in the record: the runner sends
// only what differs from it, so a stale flow of 30 would never be sent again.
TEST(AllOff, LeavesTheCommandedRecordSwitchedOffAsWell) {
  CKIVDoc doc;
  WireRecorder wire;
  CommandSender commands(wire, wire);
  GasPathStep before;
  before.outputs = {1, 1, 0, 0, 0, 0, 1, 1};
  before.sixPort = {1, 0};
  before.detector = 1;
  before.zoneOn[1] = 1;
  before.zoneTemp[1] = 100;
  before.gas[0].flow = 30;
  before.gas[0].gasName = QStringLiteral("[氮气]");
  ApplyGasPathStep(doc, before, commands, wire);

  AllOff(doc, commands, wire);

  GasPathStep off = before;
  off.outputs.fill(0);
  off.sixPort = {0, 0};
  off.detector = 0;
  for (GasEntry& gas : off.gas) gas.flow = 0;
  EXPECT_EQ(doc.m_currentGasState, off);
  EXPECT_EQ(CommandedGasPath(doc), doc.m_currentGasState);
  EXPECT_EQ(doc.m_zoneOn[1], 1);

  wire.Clear();
  ApplyGasPathStep(doc, before, commands, wire);
  const auto flows = wire.FramesTo(Peer::FlowModule);
  ASSERT_EQ(flows.size(), 1u);
  EXPECT_EQ(flows[0], (std::vector<std::uint8_t>{0x4A, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x1E,
                                                 0xFF, 0xFC}));
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 6u);  // four outputs, a six-port, the detector
}
