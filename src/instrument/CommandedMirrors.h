#pragma once
// Between the journal's commanded state and the live document: what a new
// start takes over from an earlier one, and whether the instrument may be
// heating or flowing whatever this process remembers starting.
//
// Main thread only.

#include "CommandedState.h"

class CKIVDoc;
class CommandSender;
class Pause;
struct LiveReadings;

// Above this the furnace or the bed counts as possibly heated (℃).
inline constexpr float kWarmFurnace = 50.0f;
// A channel that measures more than this flows (ml/min); the flow check's own
// tolerance below 31 ml/min.
inline constexpr float kFlowingAbove = 1.5f;

// Takes the commanded state into the document's mirrors without sending
// anything: outputs, six-port valves, detector, zones and flows through the
// one writer of the gas-path state, the cold trap, the furnace's position,
// and, while the program was heating, the manual heating program as running
// (m_programRunning = 1) so that stopping it is offered.
void AdoptCommandedState(CKIVDoc& doc, const CommandedState& state);

// Whether the heating may be on: the document runs a program, the journal
// says a program was started and not stopped, or the furnace reads warm.
bool MayBeHeating(const CKIVDoc& doc, const CommandedState& state, const LiveReadings& readings);
// Whether gas may be flowing: a channel commanded above 0 (document or
// journal) or one that measures a flow.
bool MayBeFlowing(const CKIVDoc& doc, const CommandedState& state, const LiveReadings& readings);

// Stops every channel of the flow module (FlowOff each), recorded as flow 0.
void StopFlows(CKIVDoc& doc, CommandSender& commands);

// The safe state after an unclean end: AllOff, then every zone and the cold
// trap off; the mirrors then say so.
void StopEverything(CKIVDoc& doc, CommandSender& commands, Pause& pause);
