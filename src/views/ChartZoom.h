#pragma once
// The zoom steps of the live chart. Zooming out makes a grid step cover more
// signal or time, zooming in less, by the amounts of the zoom tables, within
// the limits below. Plain functions: the view applies them and lays out.

#include "ChartScale.h"

// Which axes a zoom command changes.
enum class ZoomAxis {
  Both = 0,         // both axes by table steps
  Signal = 1,       // signal axis by a table step
  Time = 2,         // time axis by a table step
  BothDoubled = 3,  // both axes doubled (out) or halved (in)
};

inline constexpr float kMaxSignalStep = 100.0f;  // mV
inline constexpr float kMinZoomSignalStep = 1.0f;
// The smallest signal step the chart takes from the value dialog: finer
// steps than 10 µV per grid step show nothing of an integer µV signal.
inline constexpr float kMinSignalStep = 0.01f;
inline constexpr float kMaxTimeStep = 3600.0f;  // s
inline constexpr float kMinTimeStep = 1.0f;

float SignalStepZoomedOut(float step);
float SignalStepZoomedIn(float step);
float TimeStepZoomedOut(float step);
float TimeStepZoomedIn(float step);
float SignalStepDoubled(float step);
float SignalStepHalved(float step);
float TimeStepDoubled(float step);
float TimeStepHalved(float step);

void ZoomOutScales(ChartScales& scales, ZoomAxis axis);
void ZoomInScales(ChartScales& scales, ZoomAxis axis);
