/*
 * Picks the amount's name by run type and builds both unit captions from it, while the figures
 * themselves come from the shared desorption and unit conversion code.
 */
#include "HeatReport.h"

#include <QCoreApplication>

#include "CalibratedAmount.h"

namespace {
struct HeatText {
  Q_DECLARE_TR_FUNCTIONS(HeatReport)
};

QString AmountName(std::int32_t expType) {
  switch (expType) {
    case 0:
      return HeatText::tr("耗氢量");
    case 1:
      return HeatText::tr("耗气量");
    case 3:
      return HeatText::tr("碱量");
    case 4:
      return HeatText::tr("酸量");
    // Type 2 and any unknown code end here, so a caption is never without a name.
    default:
      return HeatText::tr("脱附量");
  }
}
}  // namespace

AmountCaptions AmountCaptionsFor(std::int32_t expType) {
  const QString name = AmountName(expType);
  return {HeatText::tr("%1[mmol/g]：").arg(name), HeatText::tr("%1[ml/g]：").arg(name)};
}

QString AmountLabel(std::int32_t expType) {
  return AmountCaptionsFor(expType).mmol;
}

DesorptionResults ComputeHeatAmount(const DesorptionInputs& in) {
  return ComputeDesorptionResults(in);
}

float AmountMlFromMmol(float mmol) {
  return analysis::MlFromMmol(mmol);
}
