#pragma once
// Asks, activity by activity, whether running operations may be stopped, and
// stops each one the user agrees to. Used by the stop command and by closing
// the main window.

class CKIVDoc;
class CommandSender;
class FrameHooks;
class Pause;
class Prompts;

// Returns true when every question was answered with OK or nothing was on;
// Cancel ends the questions at once and leaves the rest running.
bool ConfirmStopAll(CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
                    FrameHooks& frame);
