/*
 * Follows the bed temperature tick by tick to tell when a heating program has reached its target
 * and when it is over. HeatingMonitorTick first lets ToppedOut update the watch, then applies the
 * target rule, and last ends the program or leaves that to the dialog. The document's
 * m_heatReached is cleared at the end, while the watch keeps its own topReached.
 */
#include "HeatingMonitor.h"

#include <algorithm>
#include <cmath>

#include "CKIVDoc.h"
#include "FrameHooks.h"
#include "LiveReadings.h"
#include "TimerIds.h"

namespace {
constexpr double kSecondsPerMinute = 60.0;
}  // namespace

HeatingWatch WatchProgram(const HeatSegments& program) {
  HeatingWatch watch;
  watch.program = program;
  watch.target = ProgramTarget(program).value_or(0);
  return watch;
}

std::int64_t ProgramSeconds(const HeatSegments& program, float startTemp) {
  double minutes = 0.0;
  double from = startTemp;
  // From 25 ℃, a segment to 100 ℃ at 10 ℃/min with a 5 min hold takes 7.5 + 5 = 12.5 min, or 750
  // s. The difference is taken as absolute, so a segment that cools counts its time as well.
  for (int i = 0; i < ClampSegmentCount(program.count); ++i) {
    const double rate = std::max(program.rate[i], kHeatRateMin);
    minutes += std::fabs(program.temp[i] - from) / rate + std::max(program.hold[i], 0);
    from = program.temp[i];
  }
  return static_cast<std::int64_t>(std::ceil(minutes * kSecondsPerMinute));
}

bool HeatMonitorTick(std::int32_t& reached, int target, float furnaceTemp) {
  // With a target of 300 the state becomes 1 at 299 ℃, and the program is over only below 290 ℃.
  if (reached == 0 && furnaceTemp >= static_cast<float>(target - kHeatReachedMargin)) reached = 1;
  return reached == 1 && furnaceTemp < static_cast<float>(target - kHeatOverMargin);
}

bool ToppedOut(HeatingWatch& watch, float bed) {
  if (watch.ticks == 0) {
    watch.startTemp = bed;
    watch.top = bed;
  }
  ++watch.ticks;
  // top moves only on a gain of the full margin, so a slow climb adds up: from 100.0, a bed at
  // 100.3 is no rise yet, but 100.5 is.
  if (bed >= watch.top + kHeatRiseMargin) {
    watch.top = bed;
    watch.ticksSinceRise = 0;
  } else {
    ++watch.ticksSinceRise;
  }
  watch.toppedOut = watch.ticks > ProgramSeconds(watch.program, watch.startTemp) &&
                    watch.ticksSinceRise >= kHeatTopTicks;
  return watch.toppedOut;
}

bool HeatingProgramEnded(const CKIVDoc& doc, const HeatingWatch& watch) {
  return doc.m_programRunning == 0 || watch.toppedOut;
}

bool HeatingTopReached(const CKIVDoc& doc, const HeatingWatch& watch) {
  return doc.m_heatReached == 1 || watch.topReached;
}

void EndHeatingProgram(CKIVDoc& doc, FrameHooks& frame) {
  frame.StopTimer(timer_id::kHeatMonitor);
  doc.m_programRunning = 0;
  doc.m_heatReached = 0;
}

void HeatingMonitorTick(CKIVDoc& doc, const LiveReadings& readings, HeatingWatch& watch,
                        FrameHooks& frame, const std::function<void()>& dialogStop) {
  if (doc.m_uaeRunning != 1) {
    watch.program = ManualProgram(doc);
    // A manual program without segments leaves the previous target in place.
    if (auto target = ProgramTarget(watch.program)) watch.target = *target;
  }
  const float bed = readings.bedTemp.load();
  // Must precede HeatMonitorTick, so that a bed which topped out short and is already 10 ℃ too low
  // ends on this same tick.
  if (ToppedOut(watch, bed) && doc.m_heatReached == 0) doc.m_heatReached = 1;
  const bool over = HeatMonitorTick(doc.m_heatReached, watch.target, bed);
  // Noted before the program can be ended below, because EndHeatingProgram clears m_heatReached.
  if (doc.m_heatReached == 1) watch.topReached = true;
  if (!over) return;
  if (doc.m_heatDlgOpen == 1 && dialogStop) {
    dialogStop();
    return;
  }
  EndHeatingProgram(doc, frame);
}
