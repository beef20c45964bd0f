/*
 * Compares a wanted gas-path record with the state last commanded, sends frames for the
 * differences and then records the wanted state. CommandedGasPath builds the basis for comparison
 * from the document's mirrors, the sending overload of ApplyGasPathStep works through it, and the
 * silent overload writes the record and mirrors together at the end.
 */
#include "ApplyGasPathStep.h"

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "Pause.h"

namespace {
// The m_valveOn slots that follow six-port valves 0 and 1.
constexpr int kSixPortSlot[kSixPortValveCount] = {kSixPort0ValveSlot, kSixPort1ValveSlot};

// A channel the step leaves unset is not in use: nothing is sent for it.
bool FlowChanged(const GasEntry& now, const GasEntry& next) {
  if (next.flow == kFlowNotSet) return false;
  // Gases are compared by selection and shares by ratioA; a change in gasA, gasB or ratioB alone
  // sends nothing.
  return now.flow != next.flow || now.gasASelection != next.gasASelection ||
         now.gasBSelection != next.gasBSelection || now.ratioA != next.ratioA;
}

// A new setpoint counts as a change even while the zone stays off, in which case ZoneOff is sent
// again.
bool ZoneChanged(const GasPathStep& now, const GasPathStep& next, int zone) {
  return now.zoneOn[zone] != next.zoneOn[zone] || now.zoneTemp[zone] != next.zoneTemp[zone];
}
}  // namespace

GasPathStep CommandedGasPath(const CKIVDoc& doc) {
  GasPathStep state = doc.m_currentGasState;
  // The mirrors override the copied record. Only the first kOutputCount slots are outputs; the
  // six-port valves and the detector are read from their own fields.
  for (int n = 0; n < kOutputCount; ++n) state.outputs[n] = doc.m_valveOn[n];
  state.sixPort = doc.m_sixPortOn;
  state.detector = doc.m_detectorOn;
  return state;
}

void SendFlow(CommandSender& commands, int channel, const GasEntry& entry) {
  if (entry.flow > 0) {
    commands.SetFlow(channel, entry.gasA, entry.ratioA, entry.gasB, entry.ratioB, entry.flow);
  } else {
    commands.FlowOff(channel);
  }
}

void ApplyGasPathStep(CKIVDoc& doc, const GasPathStep& step, CommandSender& commands,
                      Pause& pause) {
  auto settle = [&pause] { pause.Wait(kFramePause); };
  // A snapshot taken before anything is sent. The document itself is not written until the last
  // line.
  const GasPathStep now = CommandedGasPath(doc);
  for (int n = 0; n < kOutputCount; ++n) {
    if (step.outputs[n] == now.outputs[n]) continue;
    if (step.outputs[n]) {
      commands.ValveOpen(n);
    } else {
      commands.ValveClose(n);
    }
    settle();
  }
  for (int v = 0; v < kSixPortValveCount; ++v) {
    if (step.sixPort[v] == now.sixPort[v]) continue;
    if (step.sixPort[v]) {
      commands.PortValveOn(v);
    } else {
      commands.PortValveOff(v);
    }
    settle();
  }
  if (step.detector != now.detector) {
    if (step.detector) {
      commands.TcdOn();
    } else {
      commands.TcdOff();
    }
    settle();
  }
  for (int z = 0; z < kZoneCount; ++z) {
    if (!ZoneChanged(now, step, z)) continue;
    if (step.zoneOn[z]) {
      commands.ZoneSet(z, step.zoneTemp[z]);
    } else {
      commands.ZoneOff(z);
    }
    settle();
  }
  for (int c = 0; c < kGasChannelCount; ++c) {
    const GasEntry& entry = step.gas[c];
    if (!FlowChanged(now.gas[c], entry)) continue;
    // Channels are indexed from 0 here and numbered from 1 in the commands.
    SendFlow(commands, c + 1, entry);
    if (entry.flow > 0) settle();  // FlowOff has paused already
  }
  ApplyGasPathStep(doc, step);
}

void ApplyGasPathStep(CKIVDoc& doc, const GasPathStep& step) {
  doc.m_currentGasState = step;
  for (int n = 0; n < kOutputCount; ++n) doc.m_valveOn[n] = step.outputs[n];
  doc.m_sixPortOn = step.sixPort;
  // The six-port valves and the detector are each held twice, in a field of their own and in a
  // slot of m_valveOn. Both copies must be written here.
  for (int v = 0; v < kSixPortValveCount; ++v) doc.m_valveOn[kSixPortSlot[v]] = step.sixPort[v];
  doc.m_detectorOn = step.detector;
  doc.m_valveOn[kDetectorValveSlot] = step.detector;
}
