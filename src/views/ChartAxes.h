#pragma once
// The scales of a chart that the value dialog edits: the signal and time grid
// steps of the chart shown, and the ranges over which the live chart's scroll
// bars move (the opened-file chart takes the ranges over when it lays out).

class ChartAxes {
 public:
  virtual ~ChartAxes() = default;
  virtual float SignalStep() const = 0;  // mV per grid step
  virtual void SetSignalStep(float mv) = 0;
  virtual float TimeStep() const = 0;  // s per grid step
  virtual void SetTimeStep(float seconds) = 0;
  virtual float SignalRange() const = 0;  // mV, half-range of the vertical scroll
  virtual void SetSignalRange(float mv) = 0;
  virtual float TimeRange() const = 0;  // s
  virtual void SetTimeRange(float seconds) = 0;
  // Lays the chart out again (scroll ranges) and redraws it.
  virtual void Relayout() = 0;
};
