#include "ChartLabels.h"

#include <QCoreApplication>
#include <cmath>

#include "CKIVDoc.h"
#include "ChartScale.h"
#include "SignalCurve.h"

namespace {

struct ChartText {
  Q_DECLARE_TR_FUNCTIONS(ChartLabels)
};

// The scale label before a unit: the unit alone when there is none.
QString Scaled(const QString& label, const QString& unit, const QString& scaledUnit) {
  return label.isEmpty() ? unit : scaledUnit.arg(label);
}

}  // namespace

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
      return ChartText::tr("浓度(%)");
    case 2:
      return ChartText::tr("*10000浓度(ppm)");
    case 3:
      return ChartText::tr("*10000浓度(mg/m3)");
    default:
      return ChartText::tr("电压(mv)");
  }
}

QString ScaledSignalCaption(int concUnit, const QString& percentLabel, const QString& ppmLabel) {
  switch (concUnit) {
    case 1:
      return Scaled(percentLabel, ChartText::tr("浓度(%)"), ChartText::tr("%1浓度(%)"));
    case 2:
      return Scaled(ppmLabel, ChartText::tr("浓度(ppm)"), ChartText::tr("%1浓度(ppm)"));
    case 3:
      return Scaled(ppmLabel, ChartText::tr("浓度(mg/m3)"), ChartText::tr("%1浓度(mg/m3)"));
    default:
      return SignalCaption(concUnit);
  }
}

Readout ReadoutAt(const CKIVDoc& doc, std::int64_t index) {
  if (index < 0 || index >= doc.SampleCount()) {
    return {ChartText::tr("无效"), ChartText::tr("无效")};
  }
  const auto i = static_cast<std::size_t>(index);
  // A file may hold a sample without a temperature; the chart leaves a gap there.
  const float temperature = doc.m_temperature[i];
  return {QString::asprintf("%.3f", doc.m_voltage[i] / kMicrovoltsPerMv),
          std::isfinite(temperature) ? QString::asprintf("%.1f", static_cast<double>(temperature))
                                     : ChartText::tr("无效")};
}
