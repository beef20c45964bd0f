// Injected alarms and sensor faults, read back through the program's own
// decoder: each must land in the alarm slot the program's monitor checks.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "InstrumentPhysics.h"
#include "LiveReadings.h"
#include "ProgramDecoding.h"
#include "SimWorld.h"

namespace kivsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// These tests put alarms, sensor faults and raw command frames into a simulated instrument and
// check what the program's decoder makes of its answers. World joins the two ends: Command and the
// fault calls change world, and Poll carries both peers' answers as bytes into live. Nothing
// reaches live between polls, so an expectation on it holds only after a Poll that follows the
// change. Expected slots are compared as whole sets, so a stray extra slot fails a test just as a
// missing one does.
struct World {
  World() : world(std::make_unique<InstrumentPhysics>(PhysicsConfig{})) { world.Advance(0.2); }

  // One poll of each peer, decoded as the program decodes it.
  void Poll() {
    testing::DecodeInstrumentStream(live, world.InstrumentAnswer(kDefaultSamplesPerPoll));
    testing::DecodeFlowStream(live, world.FlowAnswer());
  }
  std::set<int> SetSlots() const {
    std::set<int> slots;
    for (int i = 0; i < kAlarmSlots; ++i)
      if (live.alarm[i].load()) slots.insert(i);
    return slots;
  }
  void Command(const Bytes& frame) { world.TakeCommand(PeerKind::Instrument, frame); }

  SimWorld world;
  LiveReadings live;
};

// The set in slots is the complete expectation; an empty set means that the fault must raise no
// slot at all.
struct FaultCase {
  std::string name;
  std::function<void(SimWorld&)> inject;
  std::set<int> slots;
};

TEST(FaultInjectionTest, EachFaultRaisesTheSlotTheProgramChecks) {
  auto alarm = [](int code) { return [code](SimWorld& w) { w.RaiseAlarm(code); }; };
  auto fault = [](char letter) {
    return [letter](SimWorld& w) { w.SetSensorFault(letter, true); };
  };
  // The slot is not simply the code less one: alarm 4 lands in slot 3, but alarm 16 in 26 and
  // alarm 32 in 6. Alarms and faults can share a slot, as alarm 12 and fault b do with 11.
  const std::vector<FaultCase> cases = {
      {"alarm 1", alarm(1), {0}},    {"alarm 4", alarm(4), {3}},    {"alarm 6", alarm(6), {5}},
      {"alarm 12", alarm(12), {11}}, {"alarm 15", alarm(15), {14}}, {"alarm 16", alarm(16), {26}},
      {"alarm 32", alarm(32), {6}},  {"alarm 35", alarm(35), {9}},  {"fault a", fault('a'), {10}},
      {"fault b", fault('b'), {11}}, {"fault e", fault('e'), {14}}, {"fault k", fault('k'), {15}},
      {"fault l", fault('l'), {16}}, {"fault o", fault('o'), {19}}, {"fault p", fault('p'), {20}},
      {"fault r", fault('r'), {22}}, {"fault s", fault('s'), {23}}, {"fault i", fault('i'), {}},
  };
  for (const FaultCase& c : cases) {
    // A fresh World for each case keeps the slots raised by one fault out of the next comparison.
    World w;
    w.Poll();
    ASSERT_TRUE(w.SetSlots().empty());
    c.inject(w.world);
    w.Poll();
    w.Poll();  // still raised after the next answer's good readings
    EXPECT_EQ(w.SetSlots(), c.slots) << c.name;
  }
}

TEST(FaultInjectionTest, AFaultySensorReadsAsTheProgramExpectsAndRecovers) {
  World w;
  w.Poll();
  const float bed = w.live.bedTemp.load();
  for (char letter : {'a', 'b', 'e', 'i', 'l'}) w.world.SetSensorFault(letter, true);
  w.Poll();
  // Exact equality is meant: a faulty bed sensor must leave the stored float untouched, whereas
  // the other sensors overwrite theirs with a marker value.
  EXPECT_EQ(w.live.bedTemp.load(), bed) << "the bed keeps its last value";
  EXPECT_EQ(w.live.tcdTemp.load(), -1.0f);
  EXPECT_EQ(w.live.lineTemp.load(), 0.0f);
  EXPECT_EQ(w.live.furnace1Temp.load(), -1.0f);
  EXPECT_EQ(w.live.pressure[0].load(), -1.0f);

  w.world.SetSensorFault('b', false);
  w.Poll();
  EXPECT_NEAR(w.live.tcdTemp.load(), kRoomC, 0.5);
  // Faults a, e, i and l are still set, but i has no slot, so three remain.
  EXPECT_EQ(w.SetSlots(), (std::set<int>{10, 14, 16}));
  w.world.ClearAllFaults();
  w.Poll();
  EXPECT_TRUE(w.SetSlots().empty());
}

TEST(FaultInjectionTest, AlarmZeroClearsAndAlarmsStillActiveComeBack) {
  World w;
  w.world.RaiseAlarm(4);
  w.world.RaiseAlarm(33);
  w.Poll();
  EXPECT_EQ(w.SetSlots(), (std::set<int>{3, 7}));
  // Code 0 must empty both sides: the decoded slots and the simulator's own list of active alarms.
  w.world.RaiseAlarm(0);
  w.Poll();
  EXPECT_TRUE(w.SetSlots().empty());
  EXPECT_EQ(w.live.lastAlarmCode.load(), 0);
  EXPECT_TRUE(w.world.ActiveAlarms().empty());
}

TEST(FaultInjectionTest, HeatingWithTheFurnaceLoweredRaisesAlarm4UntilTheProgramStops) {
  World w;
  w.Command({0x39, 0x20, 0xFF, 0xFC});                                      // FurnaceDown
  // The target is sent high byte first: 0x01F4 is 500.
  w.Command({0x40, 0x01, 0x01, 0xF4, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0xFC});  // 500 °C
  w.Command({0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC});  // HeatStart
  // An alarm unrelated to heating, there to show that HeatStop withdraws only alarm 4.
  w.world.RaiseAlarm(1);
  // 100 steps of 0.2 s give 20 simulated seconds, long enough for the lowered furnace to raise
  // alarm 4.
  for (int i = 0; i < 100; ++i) w.world.Advance(0.2);
  w.Poll();
  EXPECT_EQ(w.SetSlots(), (std::set<int>{0, 3}));
  EXPECT_EQ(w.world.ActiveAlarms(), (std::vector<std::uint8_t>{1, 4}));

  w.Command({0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0xFF, 0xFC});  // HeatStop
  w.world.Advance(0.2);
  w.Poll();
  EXPECT_EQ(w.SetSlots(), (std::set<int>{0})) << "code 0, then the alarm still raised";
}

}  // namespace
}  // namespace kivsim
