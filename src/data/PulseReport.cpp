#include "PulseReport.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "PhysicalConstants.h"
#include "ReportText.h"

namespace {

// The metal results are computed in single precision: the molar volume in
// ml/mol, and Avogadro's number times 1e-18 (nm2 to m2).
constexpr double kSquareMetresPerNm2 = 1e-18;
constexpr float kMolarVolumeMl = static_cast<float>(kMolarVolumeLitres * kMlPerLitre);
constexpr float kAvogadroNm2 = static_cast<float>(kAvogadro * kSquareMetresPerNm2);
constexpr float kParticleSizeFactor = 50000.0f;

float AsFloat(const QString& text) {
  return static_cast<float>(LeadingNumber(text));
}

struct MetalText {
  Q_DECLARE_TR_FUNCTIONS(PulseReport)
};

struct MetalParams {
  float weight, fraction, stoichiometry, atomicMass, crossSection, density;
};

MetalParams ParseParams(const PulseInputs& in) {
  return {AsFloat(in.weight),     AsFloat(in.massFraction), AsFloat(in.stoichiometry),
          AsFloat(in.atomicMass), AsFloat(in.crossSection), AsFloat(in.density)};
}

// Dispersion, surface area and particle size, once V_a and W are known and
// the mass fraction is positive. The surface area counts the same surface
// atoms as the dispersion, V_a × F per molar volume, so that S, D and d
// describe one metal: S / D is then N_A × sigma / M whatever F is.
void ComputeMetalResults(float va, const MetalParams& p, float previousS, PulseResults& out) {
  if (p.stoichiometry > 0.0f && p.atomicMass > 0.0f) {
    out.dispersion = va * p.stoichiometry * p.atomicMass / p.weight / p.fraction / kMolarVolumeMl;
  }
  if (p.stoichiometry > 0.0f && p.crossSection > 0.0f) {
    out.surfaceArea = va * p.stoichiometry * kAvogadroNm2 * p.crossSection / p.weight / p.fraction /
                      kMolarVolumeMl;
  }
  const float s = out.surfaceArea.value_or(previousS);
  if (s > 0.0f && p.density > 0.0f) out.particleSize = kParticleSizeFactor / s / p.density;
}

}  // namespace

MetalRow MetalTableRow(int index) {
  switch (index) {
    case 0:
      return {MetalText::tr("铂"), QStringLiteral("195.080"), QStringLiteral("0.089"),
              QStringLiteral("21.45")};
    case 1:
      return {MetalText::tr("钯"), QStringLiteral("106.420"), QStringLiteral("0.084"),
              QStringLiteral("12.02")};
    case 2:
      return {MetalText::tr("铑"), QStringLiteral("102.906"), QStringLiteral("0.091"),
              QStringLiteral("12.41")};
    default:
      return {MetalText::tr("镍"), QStringLiteral("58.690"), QStringLiteral("0.0649"),
              QStringLiteral("8.9")};
  }
}

PulseResults ComputePulseResults(const PulseInputs& in, float previousSurfaceArea) {
  PulseResults out;
  const std::int32_t pulses = LeadingInteger(in.pulseCount);
  const MetalParams p = ParseParams(in);
  if (in.stdPeakArea <= 0 || in.stdPeakVolume <= 0.0f || pulses <= 0 || in.residualArea <= 0) {
    return out;
  }
  const float vr =
      static_cast<float>(in.residualArea) / static_cast<float>(in.stdPeakArea) * in.stdPeakVolume;
  const float va = static_cast<float>(pulses) * in.stdPeakVolume - vr;
  out.residualVolume = vr;
  out.adsorbedVolume = va;
  if (p.weight <= 0.0f) return out;
  const float qml = va / p.weight;
  out.amountMl = qml;
  out.amountMmol = static_cast<float>(static_cast<double>(qml) / kMolarVolumeLitres);
  if (p.fraction <= 0.0f) return out;
  ComputeMetalResults(va, p, previousSurfaceArea, out);
  return out;
}

std::int32_t AreaAsInteger(float area) {
  if (!std::isfinite(area)) return 0;
  const double value = std::trunc(static_cast<double>(area));
  return static_cast<std::int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}
