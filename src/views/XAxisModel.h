#pragma once
// The horizontal axis of a chart: its scale and zoom steps, how its points
// lie on screen, and how its grid steps are labelled. The chart base
// (ChartBase) scrolls, zooms, draws the grid and labels, and places markers
// through it; the live and opened-file charts run time along it (TimeAxis),
// a chart of curves against temperature supplies a temperature axis.
//
// Main thread only; the chart that shows the axis owns it.

#include <QString>
#include <cstdint>

#include "ChartScale.h"

class XAxisModel {
 public:
  virtual ~XAxisModel() = default;

  virtual const AxisScale& Scale() const = 0;
  // Nonsense (zero, negative, not finite) is ignored, so that it can never
  // break the layout; a step is held within the axis's limits.
  virtual void SetStep(float step) = 0;
  virtual void SetRange(float range) = 0;
  // One zoom step out (a grid step covers more) or in; doubled: twice or
  // half the step.
  virtual void ZoomOut(bool doubled) = 0;
  virtual void ZoomIn(bool doubled) = 0;

  // How points (what the curves are indexed by along the axis) map to pixels
  // at the present step.
  virtual PlotFrame::XMapping Mapping() const = 0;
  // The label of the k-th grid line right of the origin, and the caption.
  virtual QString Label(std::int64_t k) const = 0;
  virtual QString Caption() const = 0;
};
