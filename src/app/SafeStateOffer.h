#pragma once
// After an unclean end: the question whether to stop everything the last run
// left commanded, and the stop itself, sent by the main tick once the
// instrument is connected. The flow module gets a few seconds more to come
// too, and hears its stops whenever it comes later.
//
// Main thread only. Everything given outlives this.

#include <cstdint>

class CKIVDoc;
class CommandSender;
class FrameHooks;
class LinkControl;
class Pause;
class Prompts;
struct CommandedState;

class SafeStateOffer {
 public:
  // Main ticks a pending stop waits, once the instrument is back, for the
  // flow module before it goes anyway.
  static constexpr std::int32_t kFlowModuleWaitTicks = 50;

  SafeStateOffer(CKIVDoc& live, LinkControl& link, CommandSender& commands, Pause& pause,
                 Prompts& prompts, FrameHooks& frame);

  // Asks about state (already taken into the mirrors). True when the user
  // chose to stop everything: the stop is pending from now on.
  bool Ask(const CommandedState& state);
  bool Pending() const { return m_pending; }
  // The main tick's part, link alive or not.
  void Tick();

 private:
  CKIVDoc& m_live;
  LinkControl& m_link;
  CommandSender& m_commands;
  Pause& m_pause;
  Prompts& m_prompts;
  FrameHooks& m_frame;
  bool m_pending = false;
  std::int32_t m_wait = 0;         // ticks spent waiting for the flow module
  bool m_flowStopPending = false;  // the stop went before the flow module came
};
