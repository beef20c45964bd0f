#pragma once
// Whether a flow channel runs at its setpoint, as the step machines test it.

class CKIVDoc;
struct SampledReadings;

// Channel n (1..3): the setpoint is the channel's flow in the current gas
// state (ml/min, -1 = unused and always good), the measured flow the one the
// last main tick sampled. From 31 ml/min on, within 5 %; below, within
// 1.5 ml/min.
bool FlowOk(const CKIVDoc& doc, const SampledReadings& sampled, int n);
