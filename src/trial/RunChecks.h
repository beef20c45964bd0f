#pragma once
// What can be known of a user-programmed run before it runs on the
// simulated instrument: a step that waits for something the instrument never
// does (a flow above what its controller delivers, a heating program that
// starts only once the furnace is colder than the room), and the least
// instrument time the run takes (each step's own counts and the furnace's
// ramps, holds and fastest cooling), to refuse a run that cannot end within
// a limit. Texts are English: they are the tool's messages.
//
// Main thread only; plain functions of the document's program.

#include <QString>
#include <optional>

#include "UaeStepTypes.h"

class CKIVDoc;

struct StepProblem {
  int step = 0;  // program position, from 1
  UaeStepType type = UaeStepType::GasPath;
  QString why;
};

// The first step of the program, in program order, that can never end on the
// simulated instrument; nothing when every step can.
std::optional<StepProblem> StepThatCannotEnd(const CKIVDoc& doc);

// The least instrument time the whole run takes, from its start to its
// saved file, in seconds (every pass of a loop included).
double LeastRunSeconds(const CKIVDoc& doc);

// The step during which the run would pass limitSeconds at the earliest; the
// end of the run (cooling down) counts as step 0. Nothing when it ends
// within the limit.
std::optional<StepProblem> StepPastTimeLimit(const CKIVDoc& doc, double limitSeconds);
