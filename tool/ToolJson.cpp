/*
 * Converts a loaded document into JSON objects, one function for each kind of content. Series,
 * calibration and settings are copied field by field. A template goes step by step: its code is
 * split into a type and a record index, the visitor turns the type into a template argument, and
 * the matching AddRecord specialisation writes the fields. JsonLine then makes the text of a
 * finished object.
 */
#include "ToolJson.h"

#include <QJsonDocument>
#include <algorithm>

#include "CKIVDoc.h"
#include "SettingsFile.h"
#include "UaeProgramEdit.h"
#include "UaeStepTypes.h"

namespace {

template <typename Values>
QJsonArray FirstInts(const Values& values, std::int32_t count) {
  // Stops at the shorter of count and the array: for an array of 10, a count of 3 gives three
  // values and a count of 12 gives ten. A zero or negative count gives an empty array.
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

// Each step type's record as inspect prints it, and the type's name there:
// one specialisation per type, which a new type without its own does not
// link without.
template <UaeStepType T>
void AddRecord(QJsonObject& step, const UaeRecord<T>& record);
template <UaeStepType T>
extern const char* const kStepJsonName;

// The zones are not part of the file, so they are left out.
template <>
void AddRecord<UaeStepType::GasPath>(QJsonObject& step, const GasPathStep& record) {
  QJsonArray gas;
  for (const GasEntry& entry : record.gas) gas.append(GasEntryJson(entry));
  step["outputs"] = IntArrayJson(record.outputs);
  step["gas"] = gas;
  step["sixPort"] = IntArrayJson(record.sixPort);
  step["detector"] = record.detector;
}
template <>
const char* const kStepJsonName<UaeStepType::GasPath> = "gas-path";

template <>
void AddRecord<UaeStepType::Heating>(QJsonObject& step, const HeatStepRecord& record) {
  // Written as stored, even when it exceeds the arrays below, which FirstInts cuts to the values
  // that exist.
  step["segmentCount"] = record.segmentCount;
  step["temperature"] = FirstInts(record.temperature, record.segmentCount);
  step["rate"] = FirstInts(record.rate, record.segmentCount);
  step["hold"] = FirstInts(record.hold, record.segmentCount);
  step["nextStep"] = record.nextStep;
  step["furnacePosition"] = record.furnacePosition;
}
template <>
const char* const kStepJsonName<UaeStepType::Heating> = "heating";

template <>
void AddRecord<UaeStepType::Wait>(QJsonObject& step, const std::int32_t& minutes) {
  // The record is a bare integer and not a structure, so its field name exists only here. The loop
  // step works the same way.
  step["minutes"] = minutes;
}
template <>
const char* const kStepJsonName<UaeStepType::Wait> = "wait";

template <>
void AddRecord<UaeStepType::Zeroing>(QJsonObject& step, const ZeroStepRecord& record) {
  step["criterion"] = record.criterion;
  step["band"] = record.band;
  step["count"] = record.count;
}
template <>
const char* const kStepJsonName<UaeStepType::Zeroing> = "zeroing";

template <>
void AddRecord<UaeStepType::Pulse>(QJsonObject& step, const PulseStepRecord& record) {
  step["count"] = record.count;
  step["interval"] = record.interval;
}
template <>
const char* const kStepJsonName<UaeStepType::Pulse> = "pulse";

template <>
void AddRecord<UaeStepType::Loop>(QJsonObject& step, const std::int32_t& count) {
  step["count"] = count;
}
template <>
const char* const kStepJsonName<UaeStepType::Loop> = "loop";

// The step's type and record; false for a code whose record is missing.
bool AddStep(QJsonObject& step, const CKIVDoc& doc, const UaeStepRef& ref) {
  // The visitor calls the lambda with the type as a template argument, which picks the list, the
  // AddRecord and the name together. The lambda's result becomes the result of AddStep.
  return VisitUaeStepType(ref.type, [&]<UaeStepType T>() {
    const auto& list = UaeStepList<T>(doc);
    // The index comes from the step code and may point outside the list. Returning before
    // AddRecord leaves the step with nothing but its code.
    if (ref.recordIndex < 0 || ref.recordIndex >= static_cast<std::int32_t>(list.size()))
      return false;
    AddRecord<T>(step, list[static_cast<std::size_t>(ref.recordIndex)]);
    // Setting the type after the record does not affect the output, because QJsonObject keeps its
    // keys sorted.
    step["type"] = kStepJsonName<T>;
    return true;
  });
}

}  // namespace

const char* StepTypeName(UaeStepType type) {
  // Uses the same visitor and names as AddStep, so the two cannot disagree about a type's name.
  return VisitUaeStepType(type, []<UaeStepType T>() { return kStepJsonName<T>; });
}

QJsonObject SeriesJson(const CKIVDoc& doc) {
  return {{"samples", doc.SampleCount()},
          {"voltage", IntArrayJson(doc.m_voltage)},
          {"temperature", FloatArrayJson(doc.m_temperature)}};
}

QJsonObject CalibrationJson(const CKIVDoc& doc) {
  // Counts complete pairs only, while x and y are written in full: 5 x values and 4 y values give
  // 4 points. The cast is needed because QJsonValue has no constructor for size_t.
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
  // The signal and time ranges come from the caller's ranges; the other fields come from the
  // document.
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
    // The raw code is stored first, so it is kept even when the step cannot be resolved.
    QJsonObject step{{"code", code}};
    const auto ref = ReadStepCode(code);
    // A code that ReadStepCode rejects and one whose record is absent both get a null type. The
    // step is still appended, so the array matches the program in length and order.
    if (!ref || !AddStep(step, doc, *ref)) step["type"] = QJsonValue(QJsonValue::Null);
    steps.append(step);
  }
  return {{"steps", steps}};
}

QByteArray JsonLine(const QJsonObject& object) {
  // The compact form has no line breaks, and those inside strings are escaped, so one object is
  // exactly one line.
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
