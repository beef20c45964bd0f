#include "HeatReport.h"

QString AmountLabel(std::int32_t expType) {
  switch (expType) {
    case 0:
    case 1:
      return QStringLiteral("耗气量[mmol/g]：");
    case 3:
      return QStringLiteral("碱量[mmol/g]：");
    case 4:
      return QStringLiteral("酸量[mmol/g]：");
    default:
      return QStringLiteral("脱附量[mmol/g]：");
  }
}
