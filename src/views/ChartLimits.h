#pragma once
// The grid steps a chart can show. Zooming stays inside them, and the value
// dialog refuses a step outside them rather than letting the chart quietly
// show another one.

// Signal axis, mV per grid step. Zooming in stops at 1 mV; finer steps come
// only from the value dialog, down to 10 µV per grid step: the signal is
// recorded in whole µV and the axis labels show hundredths of a mV, so a
// finer step would label every grid line alike.
inline constexpr float kMaxSignalStep = 100.0f;
inline constexpr float kMinZoomSignalStep = 1.0f;
inline constexpr float kMinSignalStep = 0.01f;

// Time axis, s per grid step.
inline constexpr float kMaxTimeStep = 3600.0f;
inline constexpr float kMinTimeStep = 1.0f;
