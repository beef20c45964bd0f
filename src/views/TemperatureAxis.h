#pragma once
// The temperature axis of the comparison chart: 50 ℃ and 100 px per grid
// step, 1200 ℃ of scroll range starting at -200 ℃. Points along it are
// degrees above -200 ℃, so point 0 lies on the chart origin.

#include "InstrumentFigures.h"
#include "XAxisModel.h"

inline constexpr float kTemperatureOrigin = kChartLowestTemperature;  // ℃ at the chart origin
inline constexpr float kMinTemperatureStep = 5.0f;                    // ℃ per grid step
inline constexpr float kMaxTemperatureStep = 80.0f;
inline constexpr AxisScale kDefaultTemperatureScale{50.0f, 100, 1200.0f};

// The zoom steps: out by 5 ℃ above 9 ℃ (else by 1) up to 80 ℃, in by 5 ℃
// above 10 ℃ (else by 1) down to 5 ℃.
float TemperatureStepZoomedOut(float step);
float TemperatureStepZoomedIn(float step);

class TemperatureAxis final : public XAxisModel {
 public:
  const AxisScale& Scale() const override { return m_scale; }
  void SetStep(float celsius) override;
  void SetRange(float celsius) override;
  void ZoomOut(bool doubled) override;
  void ZoomIn(bool doubled) override;
  PlotFrame::XMapping Mapping() const override;
  QString Label(std::int64_t k) const override;
  QString Caption() const override;

  // The point of a temperature and back.
  static double PointOf(double celsius) { return celsius - kTemperatureOrigin; }
  static double CelsiusOf(double point) { return point + kTemperatureOrigin; }

 private:
  AxisScale m_scale = kDefaultTemperatureScale;
};
