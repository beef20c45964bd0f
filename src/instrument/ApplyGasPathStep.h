#pragma once
// The one writer of the live document's commanded gas-path state: the valve
// outputs, the six-port valves and the detector together with their mirrored
// slots of m_valveOn, and m_currentGasState (zones and channel gases
// included). Whatever switches part of the gas path, by hand or in a run,
// builds the record it wants and applies it here, so that the mirrors and
// the record never disagree.
//
// Main thread only.

#include "GasPathStep.h"

class CKIVDoc;
class CommandSender;
class Pause;
struct GasEntry;

// The state last commanded: m_currentGasState with the outputs, six-port
// valves and detector as their mirrors hold them. The starting point of
// every change.
GasPathStep CommandedGasPath(const CKIVDoc& doc);

// Brings the instrument to `step`, sending only what differs from the
// commanded state, each frame followed by `pause` (FlowOff carries its own):
// the outputs, the six-port valves, the detector, the zones (a changed flag
// or setpoint: ZoneSet when on, ZoneOff when off), then each channel whose
// flow, gas selections or share of gas A changed (SetFlow, or FlowOff for a
// flow of 0). A channel the step leaves unset (flow -1) is not in use:
// nothing is sent for it. Then records `step` whole as the commanded state.
// Hand controls pass a pause that does not wait, except where their frame
// needs one (the six-port valves).
void ApplyGasPathStep(CKIVDoc& doc, const GasPathStep& step, CommandSender& commands, Pause& pause);

// Records `step` as the commanded state without sending anything: for
// callers that send frames of their own (AllOff's fixed sequence, the flow
// dialog, which sends its setting even when it did not change).
void ApplyGasPathStep(CKIVDoc& doc, const GasPathStep& step);

// A channel's setting for the flow module: SetFlow with the entry's gases
// and flow, or FlowOff when the entry has no flow above 0. channel = 1..3.
void SendFlow(CommandSender& commands, int channel, const GasEntry& entry);
