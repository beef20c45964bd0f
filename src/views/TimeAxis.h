#pragma once
// The time axis of the live and opened-file charts: 300 s and 100 px per grid
// step, a scroll range of ten hours, points are samples (five a second),
// labels read minutes:seconds.

#include "XAxisModel.h"

class TimeAxis final : public XAxisModel {
 public:
  const AxisScale& Scale() const override { return m_scale; }
  void SetStep(float seconds) override;
  void SetRange(float seconds) override;
  void ZoomOut(bool doubled) override;
  void ZoomIn(bool doubled) override;
  PlotFrame::XMapping Mapping() const override;
  QString Label(std::int64_t k) const override;
  QString Caption() const override;

 private:
  AxisScale m_scale = kDefaultTimeScale;
};
