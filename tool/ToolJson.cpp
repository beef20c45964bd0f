#include "ToolJson.h"

#include <QJsonDocument>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "CKIVDoc.h"
#include "ConcFile.h"
#include "EquationFile.h"
#include "ReportFiles.h"
#include "SettingsFile.h"
#include "UaeProgramEdit.h"

namespace {

constexpr int kFloatChars = 32;

template <typename Values>
QJsonArray IntArray(const Values& values) {
  QJsonArray array;
  for (const auto value : values) array.append(static_cast<qint64>(value));
  return array;
}

template <typename Values>
QJsonArray FloatArray(const Values& values) {
  QJsonArray array;
  for (const float value : values) array.append(FloatJson(value));
  return array;
}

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
  step["outputs"] = IntArray(record.outputs);
  step["gas"] = gas;
  step["sixPort"] = IntArray(record.sixPort);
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

QJsonArray MarksJson(const std::vector<ReportMark>& marks) {
  QJsonArray array;
  for (const ReportMark& mark : marks) array.append(QJsonObject{{"x", mark.x}, {"y", mark.y}});
  return array;
}

}  // namespace

QJsonValue FloatJson(float value) {
  if (!std::isfinite(value)) return QJsonValue(QJsonValue::Null);
  char buffer[kFloatChars];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  std::from_chars(buffer, result.ptr, shortest);
  return shortest;
}

char* FormatJsonFloat(char* at, float value) {
  if (!std::isfinite(value)) return std::strcpy(at, "null") + 4;
  // The shortest form of the float chooses between plain and exponent as Qt
  // writes the double FloatJson reads back from it (QLocale::
  // FloatingPointShortest, 'g': the shorter, plain on a tie), with the same
  // digits. Only whole numbers differ: Qt writes those a double holds exactly
  // as integers, so 1e+15 is 1000000000000000 and -0 is 0.
  char* end = std::to_chars(at, at + kFloatChars, value).ptr;
  const bool exponent = std::find(at, end, 'e') != end;
  if (!exponent) {
    if (end - at == 2 && at[0] == '-' && at[1] == '0') {
      at[0] = '0';
      return at + 1;
    }
    return end;
  }
  double shortest = 0.0;
  std::from_chars(at, end, shortest);
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (std::trunc(shortest) == shortest && std::fabs(shortest) <= kExactIntegers)
    return std::to_chars(at, at + kFloatChars, static_cast<std::int64_t>(shortest)).ptr;
  return end;
}

QJsonValue OptionalFloatJson(const std::optional<float>& value) {
  return value ? FloatJson(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject SeriesJson(const CKIVDoc& doc) {
  return {{"samples", doc.SampleCount()},
          {"voltage", IntArray(doc.m_voltage)},
          {"temperature", FloatArray(doc.m_temperature)}};
}

QJsonObject CalibrationJson(const CKIVDoc& doc) {
  return {{"points", static_cast<qint64>(std::min(doc.m_calX.size(), doc.m_calY.size()))},
          {"x", FloatArray(doc.m_calX)},
          {"y", FloatArray(doc.m_calY)}};
}

QJsonObject SettingsJson(const CKIVDoc& doc, const ChartRanges& ranges) {
  QJsonArray valveGas;
  for (const ValveGasRecord& record : doc.m_settingsReserved.valveGas) {
    QJsonArray texts;
    for (const QString& text : record.texts) texts.append(text);
    valveGas.append(
        QJsonObject{{"flag", record.flag}, {"texts", texts}, {"values", IntArray(record.values)}});
  }
  return {{"flowRange", IntArray(doc.m_flowRange)},
          {"overshoot", doc.m_overshoot},
          {"signalRange", FloatJson(ranges.signalRange)},
          {"timeRange", FloatJson(ranges.timeRange)},
          {"loopVolume", FloatJson(doc.m_loopVolume)},
          {"bridgeVoltage", doc.m_bridgeVoltage},
          {"reservedPerChannel", IntArray(doc.m_settingsReserved.perChannel)},
          {"reservedGeneral", IntArray(doc.m_settingsReserved.general)},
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

QJsonObject HeatReportJson(const HeatReportFile& r) {
  return {{"voltage", IntArray(r.voltages)}, {"temperature", FloatArray(r.temperatures)},
          {"stdPeakArea", r.stdPeakArea},    {"peakArea", r.peakArea},
          {"amount", FloatJson(r.amount)},   {"marks", MarksJson(r.marks)}};
}

QJsonObject PulseReportJson(const PulseReportFile& r) {
  return {{"voltage", IntArray(r.voltages)},
          {"sampleName", r.sampleName},
          {"operatorName", r.operatorName},
          {"titrationTemperature", r.temperature},
          {"weight", r.weight},
          {"amountMl", FloatJson(r.amountMl)},
          {"amountMmol", FloatJson(r.amountMmol)},
          {"stdPeakArea", r.stdPeakArea},
          {"stdPeakVolume", FloatJson(r.stdPeakVolume)},
          {"pulseCount", r.pulseCount},
          {"residualArea", r.residualArea},
          {"residualVolume", FloatJson(r.residualVolume)},
          {"adsorbedVolume", FloatJson(r.adsorbedVolume)},
          {"atomicMass", r.atomicMass},
          {"crossSection", r.crossSection},
          {"massFraction", r.massFraction},
          {"stoichiometry", r.stoichiometry},
          {"dispersion", FloatJson(r.dispersion)},
          {"surfaceArea", FloatJson(r.surfaceArea)}};
}

QJsonObject DesorptionReportJson(const DesorptionReportFile& r) {
  return {{"voltage", IntArray(r.voltages)},
          {"sampleName", r.sampleName},
          {"operatorName", r.operatorName},
          {"desorptionTemperature", r.temperature},
          {"weight", r.weight},
          {"amountMl", FloatJson(r.amountMl)},
          {"amountMmol", FloatJson(r.amountMmol)},
          {"stdPeakArea", r.stdPeakArea},
          {"stdPeakVolume", FloatJson(r.stdPeakVolume)},
          {"peakArea", r.peakArea},
          {"desorbedVolume", FloatJson(r.desorbedVolume)}};
}

QJsonObject ConcJson(const ConcFile& f) {
  return {{"curve", FloatArray(f.curve)},
          {"sampleName", f.sampleName},
          {"operatorName", f.operatorName},
          {"area", f.area},
          {"amount", FloatJson(f.amount)},
          {"weight", f.weight},
          {"year", f.year},
          {"month", f.month},
          {"day", f.day},
          {"flow", f.flow},
          {"unitLabel", f.unitLabel}};
}

QJsonObject EquationJson(const EquationLine& line) {
  return {{"k", FloatJson(line.k)}, {"b", FloatJson(line.b)}};
}

QByteArray JsonLine(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
