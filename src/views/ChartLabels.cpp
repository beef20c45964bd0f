#include "ChartLabels.h"

#include <cmath>

#include "CKIVDoc.h"
#include "ChartScale.h"
#include "SignalCurve.h"

QString SignalLabel(int k, float signalStep) {
  if (k >= 0) return QString::asprintf("%.2f", k * static_cast<double>(signalStep));
  return QString::asprintf("-%.2f", -static_cast<double>(k) * signalStep);
}

QString DurationText(std::int64_t samples) {
  // minutes = n / 300 and seconds = (n / 5) mod 60: the time label of n / 5
  // whole seconds.
  return TimeLabel(samples / kSamplesPerSecond);
}

QString SignalCaption(int concUnit) {
  switch (concUnit) {
    case 1:
      return QStringLiteral("浓度(%)");
    case 2:
      return QStringLiteral("*10000浓度(ppm)");
    case 3:
      return QStringLiteral("*10000浓度(mg/m3)");
    default:
      return QStringLiteral("电压(mv)");
  }
}

QString ScaledSignalCaption(int concUnit, const QString& percentLabel, const QString& ppmLabel) {
  switch (concUnit) {
    case 1:
      return percentLabel + QStringLiteral("浓度(%)");
    case 2:
      return ppmLabel + QStringLiteral("浓度(ppm)");
    case 3:
      return ppmLabel + QStringLiteral("浓度(mg/m3)");
    default:
      return SignalCaption(concUnit);
  }
}

Readout ReadoutAt(const CKIVDoc& doc, std::int64_t index) {
  if (index < 0 || index >= doc.SampleCount()) {
    return {QStringLiteral("无效"), QStringLiteral("无效")};
  }
  const auto i = static_cast<std::size_t>(index);
  // A file may hold a sample without a temperature; the chart leaves a gap there.
  const float temperature = doc.m_temperature[i];
  return {QString::asprintf("%.3f", doc.m_voltage[i] / kMicrovoltsPerMv),
          std::isfinite(temperature) ? QString::asprintf("%.1f", static_cast<double>(temperature))
                                     : QStringLiteral("无效")};
}
