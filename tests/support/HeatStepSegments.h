#pragma once
// A heating step of one segment, as the template tests need it; and the
// step the unsafe template carries: 5000 ℃ at 99 ℃/min, hold −7 min.

#include "StepRecords.h"

inline HeatStepRecord OneSegmentHeating(int tempC, int rateCPerMin, int holdMin) {
  HeatStepRecord step;
  step.segmentCount = 1;
  step.temperature[0] = tempC;
  step.rate[0] = rateCPerMin;
  step.hold[0] = holdMin;
  return step;
}

inline HeatStepRecord TooHotHeating() {
  return OneSegmentHeating(5000, 99, -7);
}
