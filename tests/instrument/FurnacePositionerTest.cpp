/*
 * Drives FurnacePositioner one call at a time, as it is meant to be polled until it returns kDone.
 * Each call looks at the target and at the two position flags in the document, and the positioner
 * itself changes those flags a fixed number of calls after it sent a movement. A raised furnace is
 * lowered before it travels forward or back, and raised again at the end.
 */
#include "FurnacePositioner.h"

#include <gtest/gtest.h>

#include <map>

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "WireRecorder.h"

TEST(FurnacePositioner, FromRestToWorkingPositionLowersMovesForwardAndRaises) {
  CKIVDoc doc;
  doc.m_furnaceUp = 1;  // at rest: back and raised
  doc.m_furnaceForward = 0;
  WireRecorder wire;
  CommandSender commands(wire, wire);
  FurnacePositioner furnace;

  std::map<int, std::uint8_t> sentOn;  // call number -> command byte
  std::map<int, std::pair<int, int>> changedOn;
  std::pair<int, int> last{doc.m_furnaceUp, doc.m_furnaceForward};
  int doneOn = 0;
  // The bound ends the loop if the positioner never arrives; doneOn then stays 0 and the last
  // check fails.
  for (int call = 1; call <= 100 && !doneOn; ++call) {
    // The count before the call is also the index of the first event the call adds, whose byte 1
    // is the movement command.
    const size_t before = wire.events.size();
    if (furnace.PositionFurnace(1, doc, commands) == FurnacePositioner::kDone) doneOn = call;
    if (wire.events.size() > before) sentOn[call] = wire.events[before].bytes[1];
    std::pair<int, int> now{doc.m_furnaceUp, doc.m_furnaceForward};
    if (now != last) changedOn[call] = now;
    last = now;
  }
  // Lowering is 0x20, forward 0x30 and raising 0x10. Lowering and raising take 28 calls from
  // command to flag (2 to 30, 49 to 77), travelling 15 (32 to 47). The next command follows two
  // calls after a flag changes, and done one call after the last.
  EXPECT_EQ(sentOn, (std::map<int, std::uint8_t>{{2, 0x20}, {32, 0x30}, {49, 0x10}}));
  EXPECT_EQ(changedOn,
            (std::map<int, std::pair<int, int>>{{30, {0, 0}}, {47, {0, 1}}, {77, {1, 1}}}));
  EXPECT_EQ(doneOn, 78);
}

TEST(FurnacePositioner, DecidesTheFirstMovementFromEveryPosition) {
  struct Case {
    int target, forward, up;
    FurnacePositioner::State first;
  };
  // With the furnace on the wrong side, a raised one must first come down and a lowered one may
  // travel at once. On the right side it is only raised, or is done if already up.
  const Case cases[] = {
      {1, 1, 1, FurnacePositioner::kDone},     {1, 1, 0, FurnacePositioner::kRaising},
      {1, 0, 1, FurnacePositioner::kLowering}, {1, 0, 0, FurnacePositioner::kMovingForward},
      {0, 1, 1, FurnacePositioner::kLowering}, {0, 1, 0, FurnacePositioner::kMovingBack},
      {0, 0, 1, FurnacePositioner::kDone},     {0, 0, 0, FurnacePositioner::kRaising},
  };
  for (const Case& c : cases) {
    CKIVDoc doc;
    doc.m_furnaceForward = c.forward;
    doc.m_furnaceUp = c.up;
    WireRecorder wire;
    CommandSender commands(wire, wire);
    FurnacePositioner furnace;
    EXPECT_EQ(furnace.PositionFurnace(c.target, doc, commands), c.first)
        << c.target << c.forward << c.up;
    // The first call only chooses the movement; its frame goes out on a later call.
    EXPECT_TRUE(wire.events.empty());
  }
}

// Every run positions the furnace again: after one arrival the next request
// must move it, not report done at once.
TEST(FurnacePositioner, EachNewRequestPositionsTheFurnaceAgain) {
  CKIVDoc doc;
  doc.m_furnaceUp = 1;  // at rest
  WireRecorder wire;
  CommandSender commands(wire, wire);
  FurnacePositioner furnace;
  // Calls until done, at most 200; returns the command bytes sent on the way.
  auto position = [&](int target) {
    std::vector<std::uint8_t> sent;
    for (int call = 0; call < 200; ++call) {
      const size_t before = wire.events.size();
      const bool done = furnace.PositionFurnace(target, doc, commands) == FurnacePositioner::kDone;
      if (wire.events.size() > before) sent.push_back(wire.events[before].bytes[1]);
      if (done) break;
    }
    return sent;
  };
  auto at = [&] { return std::pair<int, int>(doc.m_furnaceForward, doc.m_furnaceUp); };
  EXPECT_EQ(position(1), (std::vector<std::uint8_t>{0x20, 0x30, 0x10}));
  EXPECT_EQ(at(), (std::pair<int, int>(1, 1)));
  // The way back differs only in the middle command, 0x40 instead of 0x30.
  EXPECT_EQ(position(0), (std::vector<std::uint8_t>{0x20, 0x40, 0x10}));
  EXPECT_EQ(at(), (std::pair<int, int>(0, 1)));
  EXPECT_EQ(position(1), (std::vector<std::uint8_t>{0x20, 0x30, 0x10}));
  // Already there: done on the first call, nothing sent.
  wire.Clear();
  EXPECT_EQ(furnace.PositionFurnace(1, doc, commands), FurnacePositioner::kDone);
  EXPECT_TRUE(wire.events.empty());
}
