#include "PulseChemisorption.h"

#include "CalibratedAmount.h"
#include "PhysicalConstants.h"

namespace analysis {

namespace {

// The metal results are computed in single precision: the molar volume in
// ml/mol, and Avogadro's number times 1e-18 (nm2 to m2).
constexpr double kSquareMetresPerNm2 = 1e-18;
constexpr float kMolarVolumeMl = static_cast<float>(kMolarVolumeLitres * kMlPerLitre);
constexpr float kAvogadroNm2 = static_cast<float>(kAvogadro * kSquareMetresPerNm2);
constexpr float kParticleSizeFactor = 50000.0f;

// Dispersion, surface area and particle size, once V_a and W are known and
// the mass fraction is positive. The surface area counts the same surface
// atoms as the dispersion, V_a × F per molar volume, so that S, D and d
// describe one metal: S / D is then N_A × sigma / M whatever F is.
void MetalResults(float va, const PulseFigures& p, float previousS, PulseResults& out) {
  if (p.stoichiometry > 0.0f && p.atomicMass > 0.0f) {
    out.dispersion =
        va * p.stoichiometry * p.atomicMass / p.weight / p.massFraction / kMolarVolumeMl;
  }
  if (p.stoichiometry > 0.0f && p.crossSection > 0.0f) {
    out.surfaceArea = va * p.stoichiometry * kAvogadroNm2 * p.crossSection / p.weight /
                      p.massFraction / kMolarVolumeMl;
  }
  const float s = out.surfaceArea.value_or(previousS);
  if (s > 0.0f && p.density > 0.0f) out.particleSize = kParticleSizeFactor / s / p.density;
}

}  // namespace

PulseResults PulseChemisorption(const PulseFigures& in, float previousSurfaceArea) {
  PulseResults out;
  if (in.stdPeakArea <= 0 || in.stdPeakVolume <= 0.0f || in.pulseCount <= 0 ||
      in.residualArea <= 0) {
    return out;
  }
  const float vr = VolumeOfArea(in.residualArea, in.stdPeakArea, in.stdPeakVolume);
  const float va = static_cast<float>(in.pulseCount) * in.stdPeakVolume - vr;
  out.residualVolume = vr;
  out.adsorbedVolume = va;
  if (in.weight <= 0.0f) return out;
  const float qml = va / in.weight;
  out.amountMl = qml;
  out.amountMmol = MmolFromMl(qml);
  if (in.massFraction <= 0.0f) return out;
  MetalResults(va, in, previousSurfaceArea, out);
  return out;
}

}  // namespace analysis
