#include "ToolJson.h"

#include <QJsonDocument>
#include <algorithm>

#include "CKIVDoc.h"
#include "SettingsFile.h"
#include "UaeProgramEdit.h"

namespace {

template <typename Values>
QJsonArray FirstInts(const Values& values, std::int32_t count) {
  QJsonArray array;
  for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(values.size()); ++i)
    array.append(values[static_cast<std::size_t>(i)]);
  return array;
}

QJsonObject GasEntryJson(const GasEntry& entry) {
  return {{"gasName", entry.gasName},
          {"gasAText", entry.gasAText},
          {"gasBText", entry.gasBText},
          {"flow", entry.flow},
          {"gasA", entry.gasA},
          {"gasASelection", entry.gasASelection},
          {"ratioA", entry.ratioA},
          {"gasB", entry.gasB},
          {"gasBSelection", entry.gasBSelection},
          {"ratioB", entry.ratioB},
          {"legacyGasCode", entry.legacyGasCode},
          {"digital", entry.digital}};
}

// The zones are not part of the file, so they are left out.
void AddGasPathStep(QJsonObject& step, const GasPathStep& record) {
  QJsonArray gas;
  for (const GasEntry& entry : record.gas) gas.append(GasEntryJson(entry));
  step["outputs"] = IntArrayJson(record.outputs);
  step["gas"] = gas;
  step["sixPort"] = IntArrayJson(record.sixPort);
  step["detector"] = record.detector;
}

void AddHeatStep(QJsonObject& step, const HeatStepRecord& record) {
  step["segmentCount"] = record.segmentCount;
  step["temperature"] = FirstInts(record.temperature, record.segmentCount);
  step["rate"] = FirstInts(record.rate, record.segmentCount);
  step["hold"] = FirstInts(record.hold, record.segmentCount);
  step["nextStep"] = record.nextStep;
  step["furnacePosition"] = record.furnacePosition;
}

template <typename List>
const auto* RecordAt(const List& list, std::int32_t index) {
  return index >= 0 && index < static_cast<std::int32_t>(list.size())
             ? &list[static_cast<std::size_t>(index)]
             : nullptr;
}

// The step's record; false for a code whose record is missing.
bool AddStepRecord(QJsonObject& step, const CKIVDoc& doc, const UaeStepRef& ref) {
  const std::int32_t i = ref.recordIndex;
  switch (ref.type) {
    case UaeStepType::GasPath: {
      const auto* r = RecordAt(doc.m_uaeGasSteps, i);
      if (r) AddGasPathStep(step, *r);
      return r != nullptr;
    }
    case UaeStepType::Heating: {
      const auto* r = RecordAt(doc.m_uaeHeatSteps, i);
      if (r) AddHeatStep(step, *r);
      return r != nullptr;
    }
    case UaeStepType::Wait: {
      const auto* r = RecordAt(doc.m_uaeWaitSteps, i);
      if (r) step["minutes"] = *r;
      return r != nullptr;
    }
    case UaeStepType::Zeroing: {
      const auto* r = RecordAt(doc.m_uaeZeroSteps, i);
      if (r) {
        step["criterion"] = r->criterion;
        step["band"] = r->band;
        step["count"] = r->count;
      }
      return r != nullptr;
    }
    case UaeStepType::Pulse: {
      const auto* r = RecordAt(doc.m_uaePulseSteps, i);
      if (r) {
        step["count"] = r->count;
        step["interval"] = r->interval;
      }
      return r != nullptr;
    }
    case UaeStepType::Loop: {
      const auto* r = RecordAt(doc.m_uaeLoopSteps, i);
      if (r) step["count"] = *r;
      return r != nullptr;
    }
  }
  return false;
}

QString StepTypeName(UaeStepType type) {
  switch (type) {
    case UaeStepType::GasPath:
      return QStringLiteral("gas-path");
    case UaeStepType::Heating:
      return QStringLiteral("heating");
    case UaeStepType::Wait:
      return QStringLiteral("wait");
    case UaeStepType::Zeroing:
      return QStringLiteral("zeroing");
    case UaeStepType::Pulse:
      return QStringLiteral("pulse");
    case UaeStepType::Loop:
      return QStringLiteral("loop");
  }
  return {};
}

}  // namespace

QJsonObject SeriesJson(const CKIVDoc& doc) {
  return {{"samples", doc.SampleCount()},
          {"voltage", IntArrayJson(doc.m_voltage)},
          {"temperature", FloatArrayJson(doc.m_temperature)}};
}

QJsonObject CalibrationJson(const CKIVDoc& doc) {
  return {{"points", static_cast<qint64>(std::min(doc.m_calX.size(), doc.m_calY.size()))},
          {"x", FloatArrayJson(doc.m_calX)},
          {"y", FloatArrayJson(doc.m_calY)}};
}

QJsonObject SettingsJson(const CKIVDoc& doc, const ChartRanges& ranges) {
  QJsonArray valveGas;
  for (const ValveGasRecord& record : doc.m_settingsReserved.valveGas) {
    QJsonArray texts;
    for (const QString& text : record.texts) texts.append(text);
    valveGas.append(QJsonObject{
        {"flag", record.flag}, {"texts", texts}, {"values", IntArrayJson(record.values)}});
  }
  return {{"flowRange", IntArrayJson(doc.m_flowRange)},
          {"overshoot", doc.m_overshoot},
          {"signalRange", FloatJson(ranges.signalRange)},
          {"timeRange", FloatJson(ranges.timeRange)},
          {"loopVolume", FloatJson(doc.m_loopVolume)},
          {"bridgeVoltage", doc.m_bridgeVoltage},
          {"reservedPerChannel", IntArrayJson(doc.m_settingsReserved.perChannel)},
          {"reservedGeneral", IntArrayJson(doc.m_settingsReserved.general)},
          {"valveGas", valveGas},
          {"fileName", doc.m_fileName}};
}

QJsonObject TemplateJson(const CKIVDoc& doc) {
  QJsonArray steps;
  for (const std::int32_t code : doc.m_uaeProgram) {
    QJsonObject step{{"code", code}};
    const auto ref = ReadStepCode(code);
    if (ref && AddStepRecord(step, doc, *ref))
      step["type"] = StepTypeName(ref->type);
    else
      step["type"] = QJsonValue(QJsonValue::Null);
    steps.append(step);
  }
  return {{"steps", steps}};
}

QByteArray JsonLine(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
