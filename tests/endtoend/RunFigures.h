#pragma once
// What a chemist works out beside the program's reports: where the valve
// injected, a cut's area as the report pages take it, and how much gas a
// loop holds at the conditions the reports assume.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CKIVDoc.h"
#include "LiveReadings.h"
#include "PeakArea.h"
#include "PhysicalConstants.h"

// Gas of a loop of loopMl filled with share of a gas at zoneC and kPa, in ml
// at 0 ℃ and 1 atm.
inline double LoopGasAtNormalMl(double loopMl, double share, double zoneC, double kPa) {
  return loopMl * share * (kPa / kNormalPressureKPa) * (kKelvinOffset / (zoneC + kKelvinOffset));
}

// Sample indices in the run's file (from the run's first sample) at which
// six-port valve 0 went to inject, and the loop's
// fill then as the instrument shows it: the valve oven's temperature and the
// loop-gas line's pressure (sensor 2) just before the valve turned.
class InjectionWatch {
 public:
  void Look(const CKIVDoc& live, const LiveReadings& readings) {
    const bool injecting = live.m_sixPortOn[0] != 0;
    if (injecting && !m_was) {
      at.push_back(static_cast<std::int32_t>(live.m_voltage.size()) - live.m_recordStart);
      filledAtC.push_back(m_zoneC);
      filledAtKPa.push_back(m_kPa);
    }
    m_was = injecting;
    m_zoneC = readings.sixPortValveTemp.load();
    m_kPa = readings.pressure[kLoopLinePressure].load();
  }
  // What loop i delivered of a gas at share in its fill, ml at 0 ℃ and 1 atm.
  double Delivered(std::size_t i, double loopMl, double share) const {
    return LoopGasAtNormalMl(loopMl, share, filledAtC[i], filledAtKPa[i]);
  }
  // The mean over injections first..last.
  double MeanDelivered(std::size_t first, std::size_t last, double loopMl, double share) const {
    double sum = 0;
    for (std::size_t i = first; i <= last; ++i) sum += Delivered(i, loopMl, share);
    return sum / static_cast<double>(last - first + 1);
  }
  std::vector<std::int32_t> at;
  std::vector<float> filledAtC;
  std::vector<float> filledAtKPa;

 private:
  static constexpr int kLoopLinePressure = 1;
  bool m_was = false;
  float m_zoneC = 0;
  float m_kPa = 0;
};

// The area of samples from..to as the chart's cut hands it to a report page.
inline float CutArea(CKIVDoc& doc, std::int32_t from, std::int32_t to) {
  doc.m_cutStart = from;
  doc.m_cutEnd = to;
  return SelectionPeakArea(doc);
}

// Where a peak between from and to stands out of the zeroed baseline, as the
// user cuts it: from the first to the last sample beyond share of its height
// (either sign), with margin samples either side.
struct CutLimits {
  std::int32_t from = 0;
  std::int32_t to = 0;
};
inline CutLimits PeakLimits(const CKIVDoc& doc, std::int32_t from, std::int32_t to, double share,
                            std::int32_t margin) {
  std::int32_t height = 0;
  for (std::int32_t i = from; i <= to; ++i) height = std::max(height, std::abs(doc.m_voltage[i]));
  const double level = share * height;
  CutLimits cut{to, from};
  for (std::int32_t i = from; i <= to; ++i)
    if (std::abs(doc.m_voltage[i]) >= level) {
      cut.from = std::min(cut.from, i);
      cut.to = std::max(cut.to, i);
    }
  cut.from = std::max(from, cut.from - margin);
  cut.to = std::min(to, cut.to + margin);
  return cut;
}

// Sample indices in the run's file at which the run's step machine entered
// step, each time.
class StepWatch {
 public:
  explicit StepWatch(std::int32_t step) : m_step(step) {}
  void Look(const CKIVDoc& live) {
    const bool in = live.m_autoStep == m_step;
    if (in && !m_was)
      entered.push_back(static_cast<std::int32_t>(live.m_voltage.size()) - live.m_recordStart);
    m_was = in;
  }
  std::vector<std::int32_t> entered;

 private:
  std::int32_t m_step;
  bool m_was = false;
};
