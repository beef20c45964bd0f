/*
 * Holds the step and range of a temperature axis and derives its pixel mapping and labels from
 * them. Setters and zooming change only the scale; Mapping and Label compute from it at each call,
 * so a caller has to fetch them again after a change.
 */
#include "TemperatureAxis.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

float TemperatureStepZoomedOut(float step) {
  // 9 goes to 10 and 10 to 15; zooming in takes the same steps back, 15 to 10 and 10 to 9.
  return std::min(step + (step > 9.0f ? 5.0f : 1.0f), kMaxTemperatureStep);
}

float TemperatureStepZoomedIn(float step) {
  return std::max(step - (step > 10.0f ? 5.0f : 1.0f), kMinTemperatureStep);
}

void TemperatureAxis::SetStep(float celsius) {
  // std::clamp would let a NaN through.
  if (!std::isfinite(celsius) || celsius <= 0.0f) return;
  m_scale.step = std::clamp(celsius, kMinTemperatureStep, kMaxTemperatureStep);
}

void TemperatureAxis::SetRange(float celsius) {
  if (!std::isfinite(celsius) || celsius <= 0.0f) return;
  m_scale.range = celsius;
}

void TemperatureAxis::ZoomOut(bool doubled) {
  m_scale.step = doubled ? std::min(m_scale.step * 2.0f, kMaxTemperatureStep)
                         : TemperatureStepZoomedOut(m_scale.step);
}

void TemperatureAxis::ZoomIn(bool doubled) {
  m_scale.step = doubled ? std::max(m_scale.step / 2.0f, kMinTemperatureStep)
                         : TemperatureStepZoomedIn(m_scale.step);
}

PlotFrame::XMapping TemperatureAxis::Mapping() const {
  // Points are degrees: 100 px per 50 ℃ gives 2 px per point and 0.5 points per pixel.
  return {m_scale.grid, m_scale.grid / static_cast<double>(m_scale.step),
          m_scale.step / static_cast<double>(m_scale.grid)};
}

QString TemperatureAxis::Label(std::int64_t k) const {
  const double celsius = CelsiusOf(static_cast<double>(k) * m_scale.step);
  return QString::asprintf("%d", static_cast<int>(celsius));
}

QString TemperatureAxis::Caption() const {
  return QCoreApplication::translate("TemperatureAxis", "温度(℃)");
}
