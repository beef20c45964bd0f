/*
 * Checks the exact bytes, receiver, repeats and pauses that each CommandSender call produces. Each
 * table row pairs a call with the list of wire events it should cause, and one parameterised test
 * runs the call against a recorder and compares the two lists. The helpers Once and Twice build
 * the two common lists, a single frame or the same frame on both sides of a pause, and a row with
 * another pattern spells out its events itself.
 */
#include "CommandSender.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WireRecorder.h"

// Readable failure output: "Frame to 1: 3A 10 FF FC" or "Pause 100 ms".
static void PrintTo(const WireEvent& event, std::ostream* os) {
  // A pause has no receiver or bytes to print, so it ends here.
  if (event.kind == WireEvent::Pause) {
    *os << "Pause " << event.pauseMs << " ms";
    return;
  }
  *os << "Frame to " << static_cast<int>(event.to) << ":";
  for (std::uint8_t byte : event.bytes) {
    // Room for a space, two hex digits and the terminating null.
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", byte);
    *os << hex;
  }
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// One table row. The call is stored as a function of the sender, because the sender is created
// inside the test and does not exist yet when the table is built.
struct SenderCase {
  std::string name;
  std::function<void(CommandSender&)> send;
  std::vector<WireEvent> expected;
};

std::vector<WireEvent> Once(Peer to, Bytes frame) {
  return {FrameEvent(to, std::move(frame))};
}

std::vector<WireEvent> ToInstrument(Bytes frame) {
  return Once(Peer::Instrument, std::move(frame));
}

std::vector<WireEvent> ToFlowModule(Bytes frame) {
  return Once(Peer::FlowModule, std::move(frame));
}

// Sent, paused 100 ms, sent again.
std::vector<WireEvent> Twice(Bytes frame) {
  // The frame is copied into both events. Moving it into the first would leave the second without
  // its bytes.
  return {FrameEvent(Peer::Instrument, frame), PauseEvent(100),
          FrameEvent(Peer::Instrument, frame)};
}

class CommandSenderTest : public testing::TestWithParam<SenderCase> {};

TEST_P(CommandSenderTest, SendsTheFrameWithItsSendingRule) {
  WireRecorder wire;
  // The same recorder takes both roles, so frames and pauses land in one list and their relative
  // order is checked too.
  CommandSender sender(wire, wire);
  GetParam().send(sender);
  EXPECT_EQ(wire.events, GetParam().expected);
}

// Numbers wider than a byte go high byte first. HeatSegment(2, 500, 10, 30) sends 02, then 500 as
// 01 F4, 10 as 0A, 30 as 00 1E and a zero byte. Flow channels count from 1 in the call but from 0
// in the frame, so SetFlow(3, ...) sends 02, and PurgeStart(2) sends 0x10 + 1 = 11. Valves count
// from 0 in both: ValveOpen(7) sends 17. The cold trap sends only the magnitude, so -80 becomes 00
// 50. The polls are a single byte with no FF FC trailer.
const SenderCase kCases[] = {
    {"ValveOpenFirst", [](CommandSender& s) { s.ValveOpen(0); },
     ToInstrument({0x3A, 0x10, 0xFF, 0xFC})},
    {"ValveOpenLast", [](CommandSender& s) { s.ValveOpen(7); },
     ToInstrument({0x3A, 0x17, 0xFF, 0xFC})},
    {"ValveClose", [](CommandSender& s) { s.ValveClose(3); },
     ToInstrument({0x3A, 0x33, 0xFF, 0xFC})},
    {"PortValveOn", [](CommandSender& s) { s.PortValveOn(1); },
     ToInstrument({0x38, 0x11, 0xFF, 0xFC})},
    {"PortValveOff", [](CommandSender& s) { s.PortValveOff(0); },
     ToInstrument({0x38, 0x20, 0xFF, 0xFC})},
    {"TcdOn", [](CommandSender& s) { s.TcdOn(); }, ToInstrument({0x3B, 0x10, 0xFF, 0xFC})},
    {"TcdOff", [](CommandSender& s) { s.TcdOff(); }, ToInstrument({0x3B, 0x20, 0xFF, 0xFC})},
    {"FurnaceUp", [](CommandSender& s) { s.FurnaceUp(); }, Twice({0x39, 0x10, 0xFF, 0xFC})},
    {"FurnaceDown", [](CommandSender& s) { s.FurnaceDown(); }, Twice({0x39, 0x20, 0xFF, 0xFC})},
    {"FurnaceForward", [](CommandSender& s) { s.FurnaceForward(); },
     Twice({0x39, 0x30, 0xFF, 0xFC})},
    {"FurnaceBack", [](CommandSender& s) { s.FurnaceBack(); }, Twice({0x39, 0x40, 0xFF, 0xFC})},
    {"HeatSegment", [](CommandSender& s) { s.HeatSegment(2, 500, 10, 30); },
     Twice({0x40, 0x02, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC})},
    {"HeatSegmentAtTheLimits", [](CommandSender& s) { s.HeatSegment(10, 1200, 30, 9999); },
     Twice({0x40, 0x0A, 0x04, 0xB0, 0x1E, 0x27, 0x0F, 0x00, 0xFF, 0xFC})},
    {"HeatStart", [](CommandSender& s) { s.HeatStart(); },
     Twice({0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC})},
    {"HeatStop", [](CommandSender& s) { s.HeatStop(); },
     Twice({0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0xFF, 0xFC})},
    {"ZoneSetTcd", [](CommandSender& s) { s.ZoneSet(0, 150); },
     ToInstrument({0x41, 0x00, 0x96, 0x30, 0xFF, 0xFC})},
    {"ZoneSetHeatedLines", [](CommandSender& s) { s.ZoneSet(3, 300); },
     ToInstrument({0x44, 0x01, 0x2C, 0x30, 0xFF, 0xFC})},
    {"ZoneOff", [](CommandSender& s) { s.ZoneOff(2); },
     ToInstrument({0x43, 0x00, 0x00, 0x31, 0xFF, 0xFC})},
    {"ColdTrapSetSendsMagnitude", [](CommandSender& s) { s.ColdTrapSet(-80); },
     ToInstrument({0x47, 0x00, 0x50, 0x30, 0xFF, 0xFC})},
    {"ColdTrapSetLowest", [](CommandSender& s) { s.ColdTrapSet(-160); },
     ToInstrument({0x47, 0x00, 0xA0, 0x30, 0xFF, 0xFC})},
    {"ColdTrapOff", [](CommandSender& s) { s.ColdTrapOff(); },
     ToInstrument({0x47, 0x00, 0x00, 0x31, 0xFF, 0xFC})},
    {"SetOvershootSuppression", [](CommandSender& s) { s.SetOvershootSuppression(10); },
     ToInstrument({0x49, 0x0A, 0xFF, 0xFC})},
    {"SetBridgeVoltage", [](CommandSender& s) { s.SetBridgeVoltage(14); },
     ToInstrument({0x3C, 0x0E, 0xFF, 0xFC})},
    {"PollInstrument", [](CommandSender& s) { s.Poll(Peer::Instrument); }, ToInstrument({0x44})},
    {"PollFlowModule", [](CommandSender& s) { s.Poll(Peer::FlowModule); }, ToFlowModule({0x44})},
    {"LinkHello", [](CommandSender& s) { s.LinkHello(Peer::FlowModule); },
     ToFlowModule({0xEE, 0x37, 0xFF, 0xFC})},
    {"LinkBye", [](CommandSender& s) { s.LinkBye(Peer::Instrument); },
     ToInstrument({0xEE, 0x48, 0xFF, 0xFC})},
    {"SetFlowSingleGas", [](CommandSender& s) { s.SetFlow(1, 3, 100, 5, 0, 30); },
     ToFlowModule({0x4A, 0x00, 0x03, 0x64, 0x05, 0x00, 0x00, 0x1E, 0xFF, 0xFC})},
    {"SetFlowMixture", [](CommandSender& s) { s.SetFlow(3, 1, 60, 2, 40, 300); },
     ToFlowModule({0x4A, 0x02, 0x01, 0x3C, 0x02, 0x28, 0x01, 0x2C, 0xFF, 0xFC})},
    {"FlowOffThenPauses",
     [](CommandSender& s) { s.FlowOff(2); },
     {FrameEvent(Peer::FlowModule, {0x4A, 0x01, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC}),
      PauseEvent(100)}},
    {"PurgeStartFirst", [](CommandSender& s) { s.PurgeStart(1); },
     ToFlowModule({0x3D, 0x10, 0xFF, 0xFC})},
    {"PurgeStartMfc2", [](CommandSender& s) { s.PurgeStart(2); },
     ToFlowModule({0x3D, 0x11, 0xFF, 0xFC})},
    {"PurgeStop", [](CommandSender& s) { s.PurgeStop(3); }, ToFlowModule({0x3D, 0x22, 0xFF, 0xFC})},
    {"SetFlowRange", [](CommandSender& s) { s.SetFlowRange(1, 500); },
     ToFlowModule({0x3E, 0x10, 0x01, 0xF4, 0xFF, 0xFC})},
};

// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandSender, CommandSenderTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
