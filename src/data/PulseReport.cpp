/*
 * Turns the pulse page's text fields into numbers and passes them, with the areas and the volume
 * that are already numbers, to the shared chemisorption calculation. The metal rows supply texts
 * for the same fields, so a chosen metal's constants are parsed just as typed ones are. Nothing is
 * kept between calls: the surface area shown before comes in as an argument.
 */
#include "PulseReport.h"

#include <QCoreApplication>

#include "PeakAreaSum.h"
#include "ReportText.h"

namespace {

// Only the number at the start of the text counts, so "0.25 g" reads as 0.25.
float AsFloat(const QString& text) {
  return static_cast<float>(LeadingNumber(text));
}

// Gives the free function below a tr() whose translation context is PulseReport.
struct MetalText {
  Q_DECLARE_TR_FUNCTIONS(PulseReport)
};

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
  const analysis::PulseFigures figures{.stdPeakArea = in.stdPeakArea,
                                       .stdPeakVolume = in.stdPeakVolume,
                                       .residualArea = in.residualArea,
                                       .pulseCount = LeadingInteger(in.pulseCount),
                                       .weight = AsFloat(in.weight),
                                       .massFraction = AsFloat(in.massFraction),
                                       .stoichiometry = AsFloat(in.stoichiometry),
                                       .atomicMass = AsFloat(in.atomicMass),
                                       .crossSection = AsFloat(in.crossSection),
                                       .density = AsFloat(in.density)};
  return analysis::PulseChemisorption(figures, previousSurfaceArea);
}

std::int32_t AreaAsInteger(float area) {
  return analysis::TruncatedArea(area);
}
