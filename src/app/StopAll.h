#pragma once
// Asks, activity by activity, whether running operations may be stopped, and
// stops each one the user agrees to. Used by the stop command and by closing
// the main window.

#include <functional>

class CKIVDoc;
struct CommandedState;
struct LiveReadings;
class CommandSender;
class FrameHooks;
class Pause;
class Prompts;

// Returns true when every question was answered with OK or nothing was on;
// Cancel ends the questions at once and leaves the rest running. endRun ends
// a user-programmed run the user agreed to stop, saving what it recorded
// (the runner's early end); without one the run is stopped and everything
// switched off, and nothing is saved.
//
// What else says the instrument may be heating or flowing: the journal's
// commanded state and the readings. With them the heating and the flows are
// offered for stopping whenever either says so, not only when this process
// started them.
struct InstrumentEvidence {
  const CommandedState* commanded = nullptr;
  const LiveReadings* readings = nullptr;
};
bool ConfirmStopAll(CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
                    FrameHooks& frame, const std::function<void()>& endRun = {},
                    const InstrumentEvidence& evidence = {});
