/*
 * Builds the report's curve with its caption, and reads and checks the inputs typed on the page.
 * The caption does double duty: UnitLabel ends it with kMassUnitCaption for mg/m3, and
 * AreaIsByMass later recognises a mass concentration by that same ending, so the two must keep
 * sharing the constant.
 */
#include "ConcentrationReport.h"

#include <QCoreApplication>
#include <QDate>
#include <cmath>

#include "CKIVDoc.h"
#include "ReportText.h"
#include "SignalUnits.h"

namespace {
// The unit label goes into the report file as it is made here and is read
// back from there: it stays in the program's own words, and the pages show
// its caption in the reader's language.
const QString kMassUnitCaption = QStringLiteral("浓度(mg/m3)");

struct ConcText {
  Q_DECLARE_TR_FUNCTIONS(ConcentrationReport)
};

QString UnitLabel(const CKIVDoc& doc) {
  switch (doc.m_concUnit) {
    case kUnitPercent:
      return doc.m_concScaleLabel + QStringLiteral("浓度(%)");
    case kUnitPpm:
      return doc.m_concScaleLabel2 + QStringLiteral("浓度(ppm)");
    case kUnitMgPerM3:
      return doc.m_concScaleLabel2 + kMassUnitCaption;
    default:
      return {};
  }
}

}  // namespace

ConcentrationDisplay ConcentrationReportCurve(const CKIVDoc& doc, float molarMass) {
  ConcentrationDisplay out;
  if (doc.m_cutEnd < 1) return out;  // no range selected
  out.unitLabel = UnitLabel(doc);
  // An empty label marks a unit that has no concentration caption, so the signal unit leaves here
  // before a curve is computed.
  if (out.unitLabel.isEmpty()) return out;
  // Only mg/m3 hands the molar mass on; % and ppm pass an empty optional.
  const std::optional<float> byMass =
      doc.m_concUnit == kUnitMgPerM3 ? std::optional<float>(molarMass) : std::nullopt;
  out.curve = analysis::DisplayedConcentration(doc.m_concentration, doc.m_cutStart, doc.m_cutEnd,
                                               doc.m_concScale, byMass);
  return out;
}

bool AreaIsByMass(const QString& unitLabel) {
  return unitLabel.endsWith(kMassUnitCaption);
}

std::optional<float> ConcentrationPerGram(std::int32_t area, const QString& flow,
                                          const QString& weight, std::optional<float> molarMass) {
  return analysis::ConcentrationAmountPerGram(area, LeadingInteger(flow),
                                              static_cast<float>(LeadingNumber(weight)), molarMass);
}

QString ConcentrationInputsInvalid(const QString& flow, std::int32_t year, std::int32_t month,
                                   std::int32_t day) {
  bool number = false;
  const double q = flow.trimmed().toDouble(&number);
  if (!number || !std::isfinite(q) || q < 0.0) return ConcText::tr("气体流量 无效！");
  // Only three zeros skip the calendar; a partly filled date such as 2024, 5, 0 is checked and
  // refused.
  const bool noDate = year == 0 && month == 0 && day == 0;
  if (!noDate && !QDate(year, month, day).isValid()) return ConcText::tr("检测日期 无效！");
  return {};
}
