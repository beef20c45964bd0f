/*
 * Converts a peak area to a gas volume by its ratio to a calibration pulse, and divides by the
 * sample weight, when there is one, for the amounts per gram.
 */
#include "CalibratedAmount.h"

#include "PhysicalConstants.h"

namespace analysis {

// The areas become floats before the division; as integers 500 / 1000 would give 0, not 0.5.
float VolumeOfArea(std::int32_t area, std::int32_t stdPeakArea, float stdPeakVolume) {
  return static_cast<float>(area) / static_cast<float>(stdPeakArea) * stdPeakVolume;
}

DesorptionResults DesorbedAmount(const CalibratedPeak& in) {
  DesorptionResults out;
  if (in.stdPeakArea <= 0 || in.stdPeakVolume <= 0.0f || in.peakArea <= 0) return out;
  const float vd = VolumeOfArea(in.peakArea, in.stdPeakArea, in.stdPeakVolume);
  out.desorbedVolume = vd;
  if (in.weight > 0.0f) {
    out.amountMl = vd / in.weight;
    out.amountMmol = MmolFromMl(vd / in.weight);
  }
  return out;
}

float MmolFromMl(float ml) {
  return static_cast<float>(static_cast<double>(ml) / kMolarVolumeLitres);
}

float MlFromMmol(float mmol) {
  return static_cast<float>(static_cast<double>(mmol) * kMolarVolumeLitres);
}

}  // namespace analysis
