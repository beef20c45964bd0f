#pragma once
// The program a user-programmed run ran: its step codes and the records of
// each kind, copied from the editor's lists when the run starts, so that what
// the run's reports print stays what produced the data after the editor's
// program changes. Plain values.

#include <cstdint>
#include <vector>

#include "GasPathStep.h"
#include "StepRecords.h"

struct RunProgram {
  std::vector<std::int32_t> codes;
  std::vector<GasPathStep> gasSteps;
  std::vector<HeatStepRecord> heatSteps;
  std::vector<std::int32_t> waitSteps;  // min
  std::vector<ZeroStepRecord> zeroSteps;
  std::vector<PulseStepRecord> pulseSteps;
  std::vector<std::int32_t> loopSteps;  // loop counts
};
