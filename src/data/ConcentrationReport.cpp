#include "ConcentrationReport.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <cmath>

#include "CKIVDoc.h"
#include "InstrumentFigures.h"
#include "ReportText.h"
#include "SignalUnits.h"

namespace {
constexpr float kBaselineStart = 10000.0f;  // the lowest value starts here
constexpr float kAreaFactor = 1000000.0f;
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

float Displayed(float c, const CKIVDoc& doc, float molarMass) {
  const float scaled = c * doc.m_concScale;
  if (doc.m_concUnit != kUnitMgPerM3) return scaled;
  return static_cast<float>(static_cast<double>(scaled * molarMass) / kConcentrationMolarVolume);
}
}  // namespace

ConcentrationDisplay ConcentrationReportCurve(const CKIVDoc& doc, float molarMass) {
  ConcentrationDisplay out;
  if (doc.m_cutEnd < 1) return out;  // no range selected
  out.unitLabel = UnitLabel(doc);
  if (out.unitLabel.isEmpty()) return out;
  const auto& c = doc.m_concentration;
  const std::int64_t first = std::max(doc.m_cutStart, 0);
  const std::int64_t last =
      std::min<std::int64_t>(doc.m_cutEnd, static_cast<std::int64_t>(c.size()) - 1);
  if (first > last) return out;
  out.curve.reserve(static_cast<std::size_t>(last - first + 1));
  for (std::int64_t i = first; i <= last; ++i)
    out.curve.push_back(Displayed(c[static_cast<std::size_t>(i)], doc, molarMass));
  return out;
}

bool AreaIsByMass(const QString& unitLabel) {
  return unitLabel.endsWith(kMassUnitCaption);
}

float IntegratedConcentrationArea(std::span<const float> concentration, std::int32_t cutStart,
                                  std::int32_t cutEnd, std::optional<float> molarMass) {
  if (concentration.empty() || cutEnd == 0) return kNoConcentrationArea;
  if (cutStart >= cutEnd) return 0.0f;
  const std::int64_t first = std::max(cutStart, 0);
  const std::int64_t last =
      std::min<std::int64_t>(cutEnd, static_cast<std::int64_t>(concentration.size()) - 1);
  if (first > last) return 0.0f;  // the range lies beyond the curve
  float sum = 0.0f;
  float lowest = kBaselineStart;
  for (std::int64_t i = first; i <= last; ++i) {
    const float c = concentration[static_cast<std::size_t>(i)];
    sum = molarMass ? static_cast<float>(
                          static_cast<double>(*molarMass * c) / kConcentrationMolarVolume + sum)
                    : c + sum;
    if (c < lowest) lowest = c;
  }
  // The baseline counts one sample fewer than the sum.
  const float samples = static_cast<float>(last - first);
  const float baseline =
      molarMass ? static_cast<float>(static_cast<double>(samples * lowest * *molarMass) /
                                     kConcentrationMolarVolume)
                : samples * lowest;
  return (sum - baseline) / static_cast<float>(kSamplesPerMinute) * kAreaFactor;
}

std::optional<float> ConcentrationPerGram(std::int32_t area, const QString& flow,
                                          const QString& weight, std::optional<float> molarMass) {
  const std::int32_t q = LeadingInteger(flow);
  const auto w = static_cast<float>(LeadingNumber(weight));
  if (area <= 0 || q <= 0 || !(w > 0.0f)) return std::nullopt;
  if (molarMass && !(*molarMass > 0.0f)) return std::nullopt;
  const float perGram = static_cast<float>(area) / kAreaFactor * static_cast<float>(q) / w;
  if (molarMass) return perGram / *molarMass;
  return static_cast<float>(static_cast<double>(perGram) / kConcentrationMolarVolume);
}

QString ConcentrationInputsInvalid(const QString& flow, std::int32_t year, std::int32_t month,
                                   std::int32_t day) {
  bool number = false;
  const double q = flow.trimmed().toDouble(&number);
  if (!number || !std::isfinite(q) || q < 0.0) return ConcText::tr("气体流量 无效！");
  const bool noDate = year == 0 && month == 0 && day == 0;
  if (!noDate && !QDate(year, month, day).isValid()) return ConcText::tr("检测日期 无效！");
  return {};
}
