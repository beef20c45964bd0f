#pragma once
// The zoom steps of the live chart. Zooming out makes a grid step cover more
// signal or time, zooming in less, by the amounts of the zoom tables, within
// the limits of ChartLimits.h. Plain functions: the view applies them and
// lays out.

#include "ChartLimits.h"

// Which axes a zoom command changes.
enum class ZoomAxis {
  Both = 0,         // both axes by table steps
  Signal = 1,       // signal axis by a table step
  Time = 2,         // horizontal (time) axis by a table step
  BothDoubled = 3,  // both axes doubled (out) or halved (in)
};

float SignalStepZoomedOut(float step);
float SignalStepZoomedIn(float step);
float TimeStepZoomedOut(float step);
float TimeStepZoomedIn(float step);
float SignalStepDoubled(float step);
float SignalStepHalved(float step);
float TimeStepDoubled(float step);
float TimeStepHalved(float step);

// Whether a zoom command changes each axis, and whether it doubles or halves.
inline bool ZoomsSignal(ZoomAxis axis) {
  return axis != ZoomAxis::Time;
}
inline bool ZoomsX(ZoomAxis axis) {
  return axis != ZoomAxis::Signal;
}
inline bool ZoomsDoubled(ZoomAxis axis) {
  return axis == ZoomAxis::BothDoubled;
}
