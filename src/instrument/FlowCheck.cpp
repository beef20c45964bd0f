/*
 * Judges one channel's sampled flow against its panel setpoint, with a relative limit for larger
 * flows and an absolute one for small flows.
 */
#include "FlowCheck.h"

#include <cmath>

#include "CKIVDoc.h"
#include "SampledReadings.h"

namespace {
constexpr int kRelativeFrom = 31;  // ml/min
constexpr double kRelativeTolerance = 0.05;
constexpr double kAbsoluteTolerance = 1.5;  // ml/min
}  // namespace

bool FlowOk(const CKIVDoc& doc, const SampledReadings& sampled, int n) {
  if (n < 1 || n > kGasChannelCount) return true;
  const int setpoint = doc.m_panelGas[n - 1].flow;
  if (setpoint == kFlowNotSet) return true;
  const double actual = sampled.flow[n - 1];
  const double error = std::fabs(actual - setpoint);
  // At 40 ml/min a reading of 41.5 passes (0.0375) and 43 fails (0.075). A setpoint of 0 takes the
  // absolute test below, so nothing divides by zero.
  if (setpoint >= kRelativeFrom) return error / setpoint <= kRelativeTolerance;
  return error <= kAbsoluteTolerance;
}
