/*
 * Keeps the scale of a time axis in seconds per grid step, while its mapping works in samples.
 * Zooming goes through the step functions of ChartZoom.h; Mapping and Label read the current scale
 * at each call, so nothing cached needs refreshing here.
 */
#include "TimeAxis.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "ChartLabels.h"
#include "ChartZoom.h"

void TimeAxis::SetStep(float seconds) {
  // Checked before the clamp, which would pass a NaN on and turn zero into the smallest step.
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  m_scale.step = std::clamp(seconds, kMinTimeStep, kMaxTimeStep);
}

void TimeAxis::SetRange(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  m_scale.range = seconds;
}

void TimeAxis::ZoomOut(bool doubled) {
  m_scale.step = doubled ? TimeStepDoubled(m_scale.step) : TimeStepZoomedOut(m_scale.step);
}

void TimeAxis::ZoomIn(bool doubled) {
  m_scale.step = doubled ? TimeStepHalved(m_scale.step) : TimeStepZoomedIn(m_scale.step);
}

PlotFrame::XMapping TimeAxis::Mapping() const {
  return {m_scale.grid, PixelsPerSampleOf(m_scale), SamplesPerPixelOf(m_scale)};
}

QString TimeAxis::Label(std::int64_t k) const {
  return TimeLabel(static_cast<std::int64_t>(static_cast<double>(k) * m_scale.step));
}

QString TimeAxis::Caption() const {
  return QCoreApplication::translate("TimeAxis", "时间(min)");
}
