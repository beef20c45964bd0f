#pragma once
// Moves the furnace to its working position (forward and raised) or its rest
// position (back and raised), one call per sequencer tick. Each movement sends
// its command on its first tick and counts as done once its duration has
// passed; then the position is re-evaluated.

#include <cstdint>

#include "FurnaceTiming.h"

class CKIVDoc;
class CommandSender;

class FurnacePositioner {
 public:
  enum State : std::int32_t {
    kDone = -1,
    kDecide = 0,
    kRaising = 1,
    kLowering = 2,
    kMovingForward = 3,
    kMovingBack = 4,
  };
  // target 1: working position; 0: rest. Returns the state after this call;
  // kDone once the furnace is there. The call after kDone starts a new
  // positioning, so every run can ask again without resetting first (Reset()
  // after kDone is harmless). A movement under way is always finished, even
  // when the target changes: its command has gone out.
  State PositionFurnace(int target, CKIVDoc& doc, CommandSender& commands);
  void Reset() { m_state = kDecide; }
  State Current() const { return m_state; }

 private:
  void Enter(State movement);

  State m_state = kDecide;
  std::int32_t m_ticks = 0;
  std::int32_t m_duration = 0;
};
