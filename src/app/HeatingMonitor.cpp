/*
 * Each tick refreshes the target from ManualHeatTarget unless m_uaeRunning is 1, asks
 * HeatMonitorTick whether the program is over, and then ends it by one of two routes.
 */
#include "HeatingMonitor.h"

#include "CKIVDoc.h"
#include "FrameHooks.h"
#include "HeatProgram.h"
#include "LiveReadings.h"

void HeatingMonitorTick(CKIVDoc& doc, const LiveReadings& readings, std::int32_t& heatTarget,
                        FrameHooks& frame, const std::function<void()>& dialogStop) {
  if (doc.m_uaeRunning != 1) {
    if (auto target = ManualHeatTarget(doc)) heatTarget = *target;
  }
  if (!HeatMonitorTick(doc.m_heatReached, heatTarget, readings.bedTemp.load())) return;
  // The dialog's stop replaces the reset below, so the timer and both flags are left to it.
  if (doc.m_heatDlgOpen == 1 && dialogStop) {
    dialogStop();
    return;
  }
  frame.StopTimer(kHeatingMonitorTimer);
  doc.m_programRunning = 0;
  doc.m_heatReached = 0;
}
