#include "AllOff.h"

#include "CKIVDoc.h"
#include "CommandSender.h"
#include "Pause.h"

namespace {
// The output past the eight valves that is closed as well.
constexpr int kExtraOutput = 19;
// The m_valveOn slots that follow six-port valves 0 and 1.
constexpr int kSixPortSlot[kSixPortValveCount] = {kSixPort0ValveSlot, kSixPort1ValveSlot};
}  // namespace

void AllOff(CKIVDoc& doc, CommandSender& commands, Pause& pause) {
  auto settle = [&pause] { pause.Wait(kFramePause); };
  if (doc.m_programRunning == 1) {
    doc.m_programRunning = 0;
    commands.HeatStop();
    settle();
  }
  for (int output = 0; output < doc.m_outputCount; ++output) {
    doc.m_valveOn[output] = 0;
    commands.ValveClose(output);
    settle();
  }
  commands.ValveClose(kExtraOutput);
  settle();
  doc.m_detectorOn = 0;
  doc.m_valveOn[kDetectorValveSlot] = 0;
  commands.TcdOff();
  settle();
  for (int valve = 0; valve < doc.m_sixPortCount; ++valve) {
    doc.m_valveOn[kSixPortSlot[valve]] = 0;
    commands.PortValveOff(valve);
    settle();
    doc.m_sixPortOn[valve] = 0;
  }
  // FlowOff carries its own 100 ms pause.
  for (int channel = 1; channel <= doc.m_mfcCount; ++channel) commands.FlowOff(channel);
  doc.m_heatReached = 0;
  if (doc.m_furnaceUp == 1) {
    commands.FurnaceDown();
    settle();
    doc.m_furnaceUp = 0;
  }
}
