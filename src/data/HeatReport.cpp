#include "HeatReport.h"

namespace {
constexpr double kMolarVolumeLitres = 22.414;

QString AmountName(std::int32_t expType) {
  switch (expType) {
    case 0:
      return QStringLiteral("耗氢量");
    case 1:
      return QStringLiteral("耗气量");
    case 3:
      return QStringLiteral("碱量");
    case 4:
      return QStringLiteral("酸量");
    default:
      return QStringLiteral("脱附量");
  }
}
}  // namespace

AmountCaptions AmountCaptionsFor(std::int32_t expType) {
  const QString name = AmountName(expType);
  return {name + QStringLiteral("[mmol/g]："), name + QStringLiteral("[ml/g]：")};
}

QString AmountLabel(std::int32_t expType) {
  return AmountCaptionsFor(expType).mmol;
}

DesorptionResults ComputeHeatAmount(const DesorptionInputs& in) {
  return ComputeDesorptionResults(in);
}

float AmountMlFromMmol(float mmol) {
  return static_cast<float>(static_cast<double>(mmol) * kMolarVolumeLitres);
}
