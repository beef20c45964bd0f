/*
 * Runs the furnace movements as a small state machine that is called once per tick. Decide picks
 * one movement from the position held in the document, Enter arms it, and later calls send its
 * command and count its ticks. The document's position flags change only when a movement's time is
 * up, and then the next movement is decided from them.
 */
#include "FurnacePositioner.h"

#include "CKIVDoc.h"
#include "CommandSender.h"

namespace {
using State = FurnacePositioner::State;

// The furnace slides only while lowered. From back and raised, target 1 gives lowering, moving
// forward, raising, done; from forward and raised, target 0 gives lowering, moving back, raising,
// done.
State Decide(int target, bool forward, bool up) {
  if (target == 1) {
    if (forward) return up ? FurnacePositioner::kDone : FurnacePositioner::kRaising;
    return up ? FurnacePositioner::kLowering : FurnacePositioner::kMovingForward;
  }
  if (forward) return up ? FurnacePositioner::kLowering : FurnacePositioner::kMovingBack;
  return up ? FurnacePositioner::kDone : FurnacePositioner::kRaising;
}
}  // namespace

void FurnacePositioner::Enter(State movement) {
  m_state = movement;
  m_ticks = 0;
  m_duration =
      movement == kRaising || movement == kLowering ? kFurnaceLiftTicks : kFurnaceSlideTicks;
}

FurnacePositioner::State FurnacePositioner::PositionFurnace(int target, CKIVDoc& doc,
                                                            CommandSender& commands) {
  if (m_state == kDone) m_state = kDecide;  // a new request
  if (m_state == kDecide) {
    const State next = Decide(target, doc.m_furnaceForward == 1, doc.m_furnaceUp == 1);
    if (next == kDone) {
      m_state = kDone;
      return m_state;
    }
    // This call only arms the movement; the command goes out on the next call, which finds m_ticks
    // at 0.
    Enter(next);
    return m_state;
  }
  if (m_ticks == 0) {
    switch (m_state) {
      case kRaising:
        commands.FurnaceUp();
        break;
      case kLowering:
        commands.FurnaceDown();
        break;
      case kMovingForward:
        commands.FurnaceForward();
        break;
      case kMovingBack:
        commands.FurnaceBack();
        break;
      default:
        break;
    }
  }
  // The count starts at 0 on the sending call, so a lift of 27 ticks ends on the 28th call after
  // it, when m_ticks is 28.
  if (m_ticks > m_duration) {
    if (m_state == kRaising) doc.m_furnaceUp = 1;
    if (m_state == kLowering) doc.m_furnaceUp = 0;
    if (m_state == kMovingForward) doc.m_furnaceForward = 1;
    if (m_state == kMovingBack) doc.m_furnaceForward = 0;
    m_state = kDecide;
  }
  ++m_ticks;
  return m_state;
}
