// The simulator speaks the protocol on its own; these tests hold its reading
// of the wire against the program's own senders and decoder, so that the two
// cannot drift apart unnoticed.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "CommandEffects.h"
#include "CommandParser.h"
#include "CommandSender.h"
#include "FrameDecoder.h"
#include "LiveReadings.h"
#include "SimFrames.h"
#include "SteadyReadings.h"
#include "WireRecorder.h"

namespace kivsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Cuts a stream as the simulated peer does, nothing more to come at the end.
std::vector<Bytes> CutStream(CommandStream stream, const std::vector<Bytes>& frames) {
  CommandParser parser(stream);
  for (const Bytes& f : frames) parser.Feed(f);
  // The first loop takes the frames that are complete even if more bytes might follow. The second
  // tells the parser that the stream has ended, which releases what it was still holding back.
  std::vector<Bytes> out;
  while (auto f = parser.Next(false)) out.push_back(*f);
  while (auto f = parser.Next(true)) out.push_back(*f);
  return out;
}

bool IsPollOrLink(const Bytes& f) {
  // These frames change no simulator state, so callers skip them before applying commands. The
  // frame must not be empty, since its first byte is read when the size is not 1.
  return f.size() == 1 || f[0] == 0xEE;
}

TEST(WireCrossCheckTest, EveryInstrumentCommandOfTheProgramIsUnderstood) {
  WireRecorder wire;
  // One recorder stands in for both connections; FramesTo later picks out the frames of one peer.
  CommandSender send(wire, wire);
  send.LinkHello(::Peer::Instrument);
  send.ValveOpen(2);
  // Polls are mixed in between commands so that the parser has to find the boundaries around
  // single-byte frames as well.
  send.Poll(::Peer::Instrument);
  send.ValveOpen(6);
  send.ValveClose(2);
  send.PortValveOn(0);
  send.PortValveOn(1);
  send.PortValveOff(1);
  send.TcdOn();
  send.FurnaceDown();
  send.FurnaceBack();
  send.HeatSegment(2, 500, 10, 30);
  send.HeatStart();
  send.ZoneSet(0, 100);
  send.Poll(::Peer::Instrument);
  send.ZoneSet(3, 120);  // zone D right after a poll
  send.ZoneOff(3);
  send.ColdTrapSet(-80);
  send.SetOvershootSuppression(4);
  send.SetBridgeVoltage(12);
  send.Poll(::Peer::Instrument);
  send.LinkBye(::Peer::Instrument);
  const std::vector<Bytes> sent = wire.FramesTo(::Peer::Instrument);

  const std::vector<Bytes> cut = CutStream(CommandStream::Instrument, sent);
  // This holds the frame boundaries as well as the bytes to what was sent. With a wrong cut the
  // state comparison would mean nothing, so the test stops here.
  ASSERT_EQ(cut, sent);
  SimState state;
  for (const Bytes& f : cut) {
    if (!IsPollOrLink(f)) {
      EXPECT_TRUE(ApplyInstrumentCommand(state, f)) << int(f[0]);
    }
  }
  // Only what differs from a fresh state at the end is listed. Valve 2 and port valve 1 were
  // switched on and off again, so they are absent, and comparing the whole state also catches a
  // command that touches an unrelated field.
  SimState expected;
  expected.valveOpen[6] = true;
  expected.portValveInject[0] = true;
  expected.tcdOn = true;
  expected.furnaceLift = FurnaceLift::Down;
  expected.furnaceSlide = FurnaceSlide::Back;
  // Heat segments are numbered from 1 in the command, so segment 2 lands in slot 1; valves and
  // zones use their number as the index.
  expected.heatSegments[1] = {true, 500, 10, 30};
  expected.heatRunning = true;
  expected.heatStarts = 1;
  expected.heatStartFrames = 2;  // the program sends every start twice
  expected.zones[0] = {true, 100};
  // Switching a zone off keeps its setpoint, so the 120 stays.
  expected.zones[3] = {false, 120};
  expected.coldTrap = {true, -80};
  expected.overshootSuppression = 4;
  expected.bridgeVoltage = 12;
  EXPECT_EQ(state, expected);
}

TEST(WireCrossCheckTest, EveryFlowCommandOfTheProgramIsUnderstood) {
  WireRecorder wire;
  CommandSender send(wire, wire);
  send.LinkHello(::Peer::FlowModule);
  send.SetFlow(1, 3, 100, 5, 0, 30);
  send.SetFlow(3, 1, 20, 2, 80, 45);
  send.FlowOff(3);
  send.Poll(::Peer::FlowModule);
  send.PurgeStart(2);
  send.SetFlowRange(2, 500);
  send.LinkBye(::Peer::FlowModule);
  const std::vector<Bytes> sent = wire.FramesTo(::Peer::FlowModule);

  const std::vector<Bytes> cut = CutStream(CommandStream::FlowModule, sent);
  ASSERT_EQ(cut, sent);
  SimState state;
  for (const Bytes& f : cut) {
    if (!IsPollOrLink(f)) {
      EXPECT_TRUE(ApplyFlowCommand(state, f)) << int(f[0]);
    }
  }
  // Flow channels are numbered from 1 in the commands, so channel 1 is slot 0.
  EXPECT_EQ(state.flows[0], (FlowChannelSetting{3, 100, 5, 0, 30, 0, false}));
  // Channel 2 was never given a flow; it holds only the range of 500 and the running purge.
  EXPECT_EQ(state.flows[1], (FlowChannelSetting{0, 0, 0, 0, 0, 500, true}));
  // Switching channel 3 off has to clear the 20 set before; its other fields are not checked here.
  EXPECT_EQ(state.flows[2].setpointMlMin, 0);
}

// Feeds an answer to the program's decoder the way its receive thread cuts
// the instrument stream: the letter, then the tail its length table names.
void DecodeAsTheProgram(LiveReadings& live, const Bytes& answer) {
  std::span<const std::uint8_t> rest(answer);
  while (!rest.empty()) {
    const std::size_t length = 1 + FrameTailLength(rest[0]);
    // Stops before a cut beyond the end of the answer. A fatal assertion leaves only this helper,
    // and it needs a function that returns void.
    ASSERT_LE(length, rest.size());
    EXPECT_TRUE(DecodeFrame(live, rest.first(length))) << "letter " << int(rest[0]);
    rest = rest.subspan(length);
  }
}

TEST(WireCrossCheckTest, TheProgramDecodesWhatTheModelReads) {
  SimState state;
  state.tcdOn = true;
  state.zones[0] = {true, 100};
  state.zones[2] = {true, 160};
  state.flows[0].setpointMlMin = 30;
  SteadyReadings model(7);
  InstrumentReadings r = model.Instrument(state, 0.0, 12);
  // Replaces the model's own bed value, so the decoder has to handle a temperature below zero.
  r.bedC = -42.5;  // the bed's sign-magnitude form
  LiveReadings live;
  DecodeAsTheProgram(live, EncodeInstrumentAnswer(r));

  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(live.signalRing[i].load(), std::lround(r.signalMicroVolts[i]));
  EXPECT_EQ(live.signalRingPos.load(), 12);
  // Rounding to tenths moves a value by at most 0.05; the remaining 0.001 leaves room for
  // floating-point error.
  constexpr double kTenth = 0.051;
  EXPECT_NEAR(live.bedTemp.load(), -42.5, kTenth);
  EXPECT_NEAR(live.tcdTemp.load(), r.tcdC, kTenth);
  EXPECT_NEAR(live.sixPortValveTemp.load(), r.sixPortValveC, kTenth);
  EXPECT_NEAR(live.steamGenTemp.load(), r.steamGenC, kTenth);
  EXPECT_NEAR(live.lineTemp.load(), r.lineC, kTenth);
  EXPECT_NEAR(live.furnace1Temp.load(), r.furnace1C, kTenth);
  EXPECT_NEAR(live.furnace2Temp.load(), r.furnace2C, kTenth);
  EXPECT_NEAR(live.internalTemp.load(), r.internalC, kTenth);
  for (int i = 0; i < kPressureSensors; ++i)
    EXPECT_NEAR(live.pressure[i].load(), r.pressureKPa[i], kTenth);
  for (const auto& slot : live.alarm) EXPECT_EQ(slot.load(), 0) << "no sensor reads as faulty";

  const FlowReadings flows = model.Flow(state, 0.0);
  // The flow answer goes through the same cutting rule into the same readings, next to the
  // instrument values already decoded.
  DecodeAsTheProgram(live, EncodeFlowAnswer(flows));
  for (int i = 0; i < kFlowModuleChannels; ++i)
    EXPECT_NEAR(live.flow[i].load(), flows.flowMlMin[i], kTenth);
  // Compares with the setpoint as well, since the loop above would also pass if the model ignored
  // the setpoint.
  EXPECT_NEAR(live.flow[0].load(), 30.0, 0.5);
}

}  // namespace
}  // namespace kivsim
