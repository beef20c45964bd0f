#include "DesorptionReport.h"

#include "PhysicalConstants.h"
#include "ReportText.h"

DesorptionResults ComputeDesorptionResults(const DesorptionInputs& in) {
  DesorptionResults out;
  const float weight = static_cast<float>(LeadingNumber(in.weight));
  if (in.stdPeakArea <= 0 || in.stdPeakVolume <= 0.0f || in.peakArea <= 0) return out;
  const float vd =
      static_cast<float>(in.peakArea) / static_cast<float>(in.stdPeakArea) * in.stdPeakVolume;
  out.desorbedVolume = vd;
  if (weight > 0.0f) {
    out.amountMl = vd / weight;
    out.amountMmol = static_cast<float>(static_cast<double>(vd / weight) / kMolarVolumeLitres);
  }
  return out;
}
