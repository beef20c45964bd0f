#include "ChartZoom.h"

#include <algorithm>
#include <cmath>

namespace {

// Table steps of 0.05 and 0.01 mV do not add up exactly in float; keeping
// the signal step on whole hundredths stops 0.95 + 0.05 from landing just
// below 1 and taking the wrong row next time.
float OnHundredths(float mv) {
  return std::round(mv * 100.0f) / 100.0f;
}

}  // namespace

float SignalStepZoomedOut(float step) {
  float grow = 0.01f;
  if (step >= 10.0f) {
    grow = 5.0f;
  } else if (step >= 1.0f) {
    grow = 0.5f;
  } else if (step >= 0.1f) {
    grow = 0.05f;
  }
  return std::min(OnHundredths(step + grow), kMaxSignalStep);
}

float SignalStepZoomedIn(float step) {
  // Steps below 1 mV come only from the value dialog; zooming in leaves such
  // a step alone rather than raising it to the 1 mV limit, which would zoom
  // the chart out.
  if (step < kMinZoomSignalStep) return step;
  const float shrink = step > 10.0f ? 5.0f : 0.5f;
  return std::max(OnHundredths(step - shrink), kMinZoomSignalStep);
}

float TimeStepZoomedOut(float step) {
  float grow = 1.0f;
  if (step >= 600.0f) {
    grow = 60.0f;
  } else if (step >= 60.0f) {
    grow = 30.0f;
  } else if (step >= 5.0f) {
    grow = 5.0f;
  }
  return std::min(step + grow, kMaxTimeStep);
}

float TimeStepZoomedIn(float step) {
  float shrink = 1.0f;
  if (step > 600.0f) {
    shrink = 60.0f;
  } else if (step > 60.0f) {
    shrink = 30.0f;
  } else if (step > 5.0f) {
    shrink = 5.0f;
  }
  return std::max(step - shrink, kMinTimeStep);
}

float SignalStepDoubled(float step) {
  return std::min(step * 2.0f, kMaxSignalStep);
}

float SignalStepHalved(float step) {
  if (step < kMinZoomSignalStep) return step;
  return std::max(step / 2.0f, kMinZoomSignalStep);
}

float TimeStepDoubled(float step) {
  return std::min(step * 2.0f, kMaxTimeStep);
}

float TimeStepHalved(float step) {
  return std::max(step / 2.0f, kMinTimeStep);
}
