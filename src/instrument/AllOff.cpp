#include "AllOff.h"

#include <algorithm>

#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "Pause.h"

namespace {
// The output past the eight valves that is closed as well.
constexpr int kExtraOutput = 19;

// What AllOff leaves commanded: every output, six-port valve and the
// detector off and every channel at flow 0; zones and gas names stay.
GasPathStep SwitchedOff(const CKIVDoc& doc) {
  GasPathStep off = CommandedGasPath(doc);
  off.outputs.fill(0);
  off.sixPort.fill(0);
  off.detector = 0;
  const int channels = std::clamp(doc.m_mfcCount, 0, kGasChannelCount);
  for (int c = 0; c < channels; ++c) off.gas[c].flow = 0;
  return off;
}
}  // namespace

// Everything is sent whatever the mirrors say, because this is what makes
// the instrument safe when they may be wrong; the state is recorded once at
// the end through the one writer.
void AllOff(CKIVDoc& doc, CommandSender& commands, Pause& pause) {
  auto settle = [&pause] { pause.Wait(kFramePause); };
  // A program this process did not start (an earlier one died) heats all
  // the same, so the stop goes whatever m_programRunning says.
  doc.m_programRunning = 0;
  commands.HeatStop();
  settle();
  for (int output = 0; output < doc.m_outputCount; ++output) {
    commands.ValveClose(output);
    settle();
  }
  commands.ValveClose(kExtraOutput);
  settle();
  commands.TcdOff();
  settle();
  for (int valve = 0; valve < doc.m_sixPortCount; ++valve) {
    commands.PortValveOff(valve);
    settle();
  }
  // FlowOff carries its own 100 ms pause.
  for (int channel = 1; channel <= doc.m_mfcCount; ++channel) commands.FlowOff(channel);
  ApplyGasPathStep(doc, SwitchedOff(doc));
  doc.m_heatReached = 0;
  if (doc.m_furnaceUp == 1) {
    commands.FurnaceDown();
    settle();
    doc.m_furnaceUp = 0;
  }
}
