/*
 * Applies command frames to a SimState and checks both the returned verdict and the whole state
 * left behind. In the two table tests, each row's frame runs on one switched-on state and its
 * expect function on another, and the two must end up equal. A stray change to a field the frame
 * does not name thus fails a row just as a missing change does. The last test keeps one state
 * across several frames, because counting runs depends on what came before.
 */
#include "CommandEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kivsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A row with understood set to false has an empty expect, so the comparison then demands an
// untouched state.
struct EffectCase {
  std::string name;
  Bytes frame;
  bool understood;
  std::function<void(SimState&)> expect;  // applies the intended change to a copy
};

// Every case starts from a state where everything is on, so that "off" and
// "close" frames show, and a frame that names nothing must leave it whole.
SimState AllOn() {
  SimState s;
  s.valveOpen.fill(true);
  s.portValveInject.fill(true);
  s.tcdOn = true;
  s.heatRunning = true;
  // One stored segment gives the stop frame something to forget; with an empty program its
  // clearing would not show.
  s.heatSegments[0] = {true, 300, 10, 5};
  for (ZoneSetting& z : s.zones) z = {true, 100};
  s.coldTrap = {true, -80};
  for (FlowChannelSetting& f : s.flows) f = {1, 100, 2, 0, 50, 200, true};
  return s;
}

TEST(CommandEffectsTest, InstrumentFramesChangeWhatTheyName) {
  // Two-byte values travel high byte first: 0x04 0xB0 is 1200 and 0x00 0xB4 is 180. In a valve
  // frame the low half of the second byte is the index, so 0x37 closes valve 7 and 0x18 is
  // refused.
  const std::vector<EffectCase> cases = {
      {"ValveClose 7", {0x3A, 0x37, 0xFF, 0xFC}, true, [](SimState& s) { s.valveOpen[7] = false; }},
      {"PortValveOff 0",
       {0x38, 0x20, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.portValveInject[0] = false; }},
      {"TcdOff", {0x3B, 0x20, 0xFF, 0xFC}, true, [](SimState& s) { s.tcdOn = false; }},
      {"FurnaceUp",
       {0x39, 0x10, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.furnaceLift = FurnaceLift::Up; }},
      {"FurnaceForward",
       {0x39, 0x30, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.furnaceSlide = FurnaceSlide::Forward; }},
      {"FurnaceBack",
       {0x39, 0x40, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.furnaceSlide = FurnaceSlide::Back; }},
      {"HeatSegment 10",
       {0x40, 0x0A, 0x04, 0xB0, 0x1E, 0x27, 0x0F, 0x00, 0xFF, 0xFC},
       true,
       [](SimState& s) {
         // Segments count from 1 in the frame and from 0 in the array, so 0x0A lands at index 9.
         // Number 0 is no segment: it needs the mark 0x30 or 0x31 in the eighth byte.
         s.heatSegments[9] = {true, 1200, 30, 9999};
       }},
      {"HeatStop forgets the program",
       {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0xFF, 0xFC},
       true,
       [](SimState& s) {
         s.heatRunning = false;
         s.heatSegments = {};
       }},
      {"HeatStart while running is the repeat, no new run",
       {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC},
       true,
       [](SimState& s) { ++s.heatStartFrames; }},
      {"ZoneSet B 180",
       {0x42, 0x00, 0xB4, 0x30, 0xFF, 0xFC},
       true,
       [](SimState& s) {
         // The first byte picks the zone, 0x42 giving index 1 and 0x43 index 2. Mark 0x30 stores
         // the setpoint; 0x31 only switches off, so the zeros sent with it must not overwrite the
         // old 100.
         s.zones[1] = {true, 180};
       }},
      {"ZoneOff C keeps its setpoint",
       {0x43, 0x00, 0x00, 0x31, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.zones[2].on = false; }},
      {"ColdTrapOff",
       {0x47, 0x00, 0x00, 0x31, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.coldTrap.on = false; }},
      {"SetOvershootSuppression 10",
       {0x49, 0x0A, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.overshootSuppression = 10; }},
      {"valve 8 does not exist", {0x3A, 0x18, 0xFF, 0xFC}, false, [](SimState&) {}},
      {"six-port valve 2 does not exist", {0x38, 0x12, 0xFF, 0xFC}, false, [](SimState&) {}},
      {"segment 11 does not exist",
       {0x40, 0x0B, 0x00, 0x64, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0xFC},
       false,
       [](SimState&) {}},
      {"segment 0 without a mark",
       {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFC},
       false,
       [](SimState&) {}},
      {"zone frame without a mark", {0x41, 0x00, 0x64, 0x32, 0xFF, 0xFC}, false, [](SimState&) {}},
  };
  for (const EffectCase& c : cases) {
    SimState state = AllOn();
    SimState expected = AllOn();
    c.expect(expected);
    EXPECT_EQ(ApplyInstrumentCommand(state, c.frame), c.understood) << c.name;
    EXPECT_EQ(state, expected) << c.name;
  }
}

TEST(CommandEffectsTest, FlowFramesChangeTheirChannel) {
  // The channel counts from 0: 0 to 2 are entries of flows, 3 is relayedFlows[0], 6 is
  // relayedFlows[3], and 7 is refused. Purge and range frames add a base, so 0x20 stops the purge
  // of channel 0 and 0x16 starts that of channel 6. Setting a flow leaves range and purging alone,
  // hence the surviving 200 and true.
  const std::vector<EffectCase> cases = {
      {"SetFlow channel 2 mixture",
       {0x4A, 0x01, 0x03, 0x0A, 0x05, 0x5A, 0x01, 0x2C, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.flows[1] = {3, 10, 5, 90, 300, 200, true}; }},
      {"FlowOff channel 3",
       {0x4A, 0x02, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.flows[2] = {1, 100, 2, 0, 0, 200, true}; }},
      {"PurgeStop channel 1",
       {0x3D, 0x20, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.flows[0].purging = false; }},
      {"SetFlowRange channel 2",
       {0x3E, 0x11, 0x01, 0xF4, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.flows[1].rangeMlMin = 500; }},
      {"SetFlow channel 3 is the first relayed station channel",
       {0x4A, 0x03, 0x01, 0x64, 0x02, 0x00, 0x00, 0x1E, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.relayedFlows[0] = {1, 100, 2, 0, 30, 0, false}; }},
      {"purge of the last relayed channel",
       {0x3D, 0x16, 0xFF, 0xFC},
       true,
       [](SimState& s) { s.relayedFlows[3].purging = true; }},
      {"channel 7 does not exist",
       {0x4A, 0x07, 0x01, 0x64, 0x02, 0x00, 0x00, 0x1E, 0xFF, 0xFC},
       false,
       [](SimState&) {}},
      {"purge of channel 7", {0x3D, 0x17, 0xFF, 0xFC}, false, [](SimState&) {}},
      {"range without the 0x10 base",
       {0x3E, 0x01, 0x00, 0x64, 0xFF, 0xFC},
       false,
       [](SimState&) {}},
  };
  for (const EffectCase& c : cases) {
    SimState state = AllOn();
    SimState expected = AllOn();
    c.expect(expected);
    EXPECT_EQ(ApplyFlowCommand(state, c.frame), c.understood) << c.name;
    EXPECT_EQ(state, expected) << c.name;
  }
}

TEST(CommandEffectsTest, OnlyAStartFromStoppedCountsAsANewRun) {
  const Bytes start = {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC};
  const Bytes stop = {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0xFF, 0xFC};
  SimState s;
  // The first start begins run one and the second repeats it; after the stops, the fifth frame
  // begins run two. That makes 2 runs out of 4 start frames.
  for (const Bytes& f : {start, start, stop, stop, start, start}) ApplyInstrumentCommand(s, f);
  EXPECT_EQ(s.heatStarts, 2) << "each frame comes twice";
  EXPECT_EQ(s.heatStartFrames, 4);
  EXPECT_TRUE(s.heatRunning);
}

}  // namespace
}  // namespace kivsim
