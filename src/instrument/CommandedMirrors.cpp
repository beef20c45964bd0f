/*
 * Carries a commanded state over into the document, judges whether heat or gas may be on, and
 * switches things off while keeping the document in step. Gas-path changes take one route: read
 * the present step with CommandedGasPath, edit that copy, and hand it to ApplyGasPathStep.
 */
#include "CommandedMirrors.h"

#include <algorithm>

#include "AllOff.h"
#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "LiveReadings.h"
#include "Pause.h"

namespace {
GasPathStep GasPathOf(const CKIVDoc& doc, const CommandedState& state) {
  GasPathStep step = CommandedGasPath(doc);
  for (int o = 0; o < kOutputCount; ++o) step.outputs[o] = state.outputs[o];
  for (int v = 0; v < kSixPortValveCount; ++v) step.sixPort[v] = state.sixPort[v];
  step.detector = state.detector;
  for (int z = 0; z < kZoneCount; ++z) {
    step.zoneOn[z] = state.zoneOn[z];
    // A zone that is off keeps the temperature the document already had.
    if (state.zoneOn[z]) step.zoneTemp[z] = state.zoneTemp[z];
  }
  for (int c = 0; c < kGasChannelCount; ++c) {
    const CommandedState::Flow& flow = state.flows[c];
    GasEntry& entry = step.gas[c];
    if (flow.flow <= 0) {
      // Only a positive flow is reset: 30 becomes 0, while -1, a channel not in use, stays -1. The
      // gases and shares stay as they were.
      if (entry.flow > 0) entry.flow = 0;
      continue;
    }
    entry.flow = flow.flow;
    entry.gasA = flow.gasA;
    entry.ratioA = flow.percentA;
    entry.gasB = flow.gasB;
    entry.ratioB = flow.percentB;
  }
  return step;
}

void AdoptHeating(CKIVDoc& doc, const CommandedState& state) {
  // Without a started program the document's own segments stay untouched.
  if (!state.heating || state.segmentCount <= 0) return;
  doc.m_heatSegCount = state.segmentCount;
  for (int i = 0; i < state.segmentCount; ++i) {
    doc.m_heatTemp[i] = state.segments[i].target;
    doc.m_heatRate[i] = state.segments[i].rate;
    doc.m_heatHold[i] = state.segments[i].hold;
  }
  doc.m_programRunning = 1;
  doc.m_heatReached = 0;
}
}  // namespace

void AdoptCommandedState(CKIVDoc& doc, const CommandedState& state) {
  ApplyGasPathStep(doc, GasPathOf(doc, state));
  doc.m_coldOn = state.coldOn;
  if (state.coldOn) doc.m_coldTemp = state.coldTemp;
  // A negative position in the state leaves the document's value alone, here and for the next
  // field.
  if (state.furnaceUp >= 0) doc.m_furnaceUp = static_cast<std::uint8_t>(state.furnaceUp);
  if (state.furnaceForward >= 0)
    doc.m_furnaceForward = static_cast<std::uint8_t>(state.furnaceForward);
  AdoptHeating(doc, state);
}

bool MayBeHeating(const CKIVDoc& doc, const CommandedState& state, const LiveReadings& readings) {
  // One warm sensor is enough; a reading of exactly kWarmFurnace does not count yet.
  const float hottest = std::max(
      {readings.furnace1Temp.load(), readings.furnace2Temp.load(), readings.bedTemp.load()});
  return doc.m_programRunning != 0 || state.heating || hottest > kWarmFurnace;
}

bool MayBeFlowing(const CKIVDoc& doc, const CommandedState& state, const LiveReadings& readings) {
  for (int c = 0; c < kGasChannelCount; ++c) {
    if (doc.m_panelGas[c].flow > 0 || state.flows[c].flow > 0) return true;
    if (readings.flow[c].load() > kFlowingAbove) return true;
  }
  return false;
}

void StopFlows(CKIVDoc& doc, CommandSender& commands) {
  GasPathStep next = CommandedGasPath(doc);
  // Keeps the index below within the gas array whatever count the document holds. FlowOff takes
  // channels from 1, the array from 0.
  const int channels = std::clamp(doc.m_mfcCount, 0, kGasChannelCount);
  for (int channel = 1; channel <= channels; ++channel) {
    commands.FlowOff(channel);
    if (next.gas[channel - 1].flow > 0) next.gas[channel - 1].flow = 0;
  }
  ApplyGasPathStep(doc, next);
}

void StopEverything(CKIVDoc& doc, CommandSender& commands, Pause& pause) {
  AllOff(doc, commands, pause);
  // Read after AllOff, so that writing the step back does not undo what AllOff recorded in the
  // document.
  GasPathStep next = CommandedGasPath(doc);
  for (int zone = 0; zone < kZoneCount; ++zone) {
    commands.ZoneOff(zone);
    pause.Wait(kFramePause);
    next.zoneOn[zone] = 0;
  }
  ApplyGasPathStep(doc, next);
  commands.ColdTrapOff();
  doc.m_coldOn = 0;
}
