#include "SettingsFile.h"

#include <QDir>
#include <cmath>

#include "BinaryReader.h"
#include "CKIVDoc.h"

namespace {

// Every field of the file, read into and written from one place.
struct SettingsValues {
  std::array<std::int32_t, kGasChannelCount> flowRange{};
  std::int32_t overshoot = 0;
  ChartRanges ranges;
  float loopVolume = 0.0f;
  std::int32_t bridgeVoltage = 0;
  SettingsReserved reserved;
  QString fileName;
};

SettingsValues ValuesOf(const CKIVDoc& doc, const ChartRanges& ranges) {
  return {doc.m_flowRange,     doc.m_overshoot,        ranges,        doc.m_loopVolume,
          doc.m_bridgeVoltage, doc.m_settingsReserved, doc.m_fileName};
}

void WriteValveGas(BinaryWriter& writer, const ValveGasRecord& record) {
  writer.WriteByte(record.flag);
  for (const QString& text : record.texts) writer.WriteString(text);
  for (std::int32_t value : record.values) writer.WriteInt32(value);
}

void ReadValveGas(BinaryReader& reader, ValveGasRecord& record) {
  reader.ReadByte(record.flag);
  for (QString& text : record.texts) reader.ReadString(text);
  for (std::int32_t& value : record.values) reader.ReadInt32(value);
}

// A damaged float keeps the value held before; the chart divides by its
// ranges, so they must also stay above 0.
void ReadFiniteFloat(BinaryReader& reader, float& value, bool positive) {
  float read = 0.0f;
  if (!reader.ReadFloat(read) || !std::isfinite(read)) return;
  if (positive && !(read > 0.0f)) return;
  value = read;
}

// Reads in file order; once a field is missing the reader fails and every
// later read leaves its field alone.
void ReadValues(BinaryReader& reader, SettingsValues& v) {
  for (std::int32_t& range : v.flowRange) reader.ReadInt32(range);
  reader.ReadInt32(v.overshoot);
  ReadFiniteFloat(reader, v.ranges.signalRange, true);
  ReadFiniteFloat(reader, v.ranges.timeRange, true);
  ReadFiniteFloat(reader, v.loopVolume, false);
  reader.ReadInt32(v.bridgeVoltage);
  for (std::int32_t& value : v.reserved.perChannel) reader.ReadInt32(value);
  for (std::int32_t& value : v.reserved.general) reader.ReadInt32(value);
  for (ValveGasRecord& record : v.reserved.valveGas) ReadValveGas(reader, record);
  reader.ReadString(v.fileName);
}

}  // namespace

QString SettingsFilePath(const CKIVDoc& doc) {
  return QDir(doc.m_dataFolder).filePath(QString::fromLatin1(kSettingsFileName));
}

BinaryWriter EncodeSettings(const CKIVDoc& doc, const ChartRanges& ranges) {
  const SettingsValues v = ValuesOf(doc, ranges);
  BinaryWriter writer;
  for (std::int32_t range : v.flowRange) writer.WriteInt32(range);
  writer.WriteInt32(v.overshoot);
  writer.WriteFloat(v.ranges.signalRange);
  writer.WriteFloat(v.ranges.timeRange);
  writer.WriteFloat(v.loopVolume);
  writer.WriteInt32(v.bridgeVoltage);
  for (std::int32_t value : v.reserved.perChannel) writer.WriteInt32(value);
  for (std::int32_t value : v.reserved.general) writer.WriteInt32(value);
  for (const ValveGasRecord& record : v.reserved.valveGas) WriteValveGas(writer, record);
  writer.WriteString(v.fileName);
  return writer;
}

bool WriteSettingsFile(const CKIVDoc& doc, const ChartRanges& ranges) {
  // Without a data folder the file would land in the working directory.
  if (doc.m_dataFolder.isEmpty()) return false;
  return EncodeSettings(doc, ranges).WriteToFile(SettingsFilePath(doc));
}

SettingsReadResult ReadSettingsFile(CKIVDoc& doc, ChartRanges& ranges) {
  // Without a data folder the file would be looked for in the working directory.
  if (doc.m_dataFolder.isEmpty()) {
    if (doc.m_fileName.isEmpty()) doc.m_fileName = DefaultExperimentFileName();
    return {};
  }
  return ReadSettingsFileAt(SettingsFilePath(doc), doc, ranges);
}

SettingsReadResult ReadSettingsFileAt(const QString& path, CKIVDoc& doc, ChartRanges& ranges) {
  SettingsReadResult result;
  QByteArray bytes;
  if (BinaryReader::LoadFile(path, bytes)) {
    result.opened = true;
    SettingsValues v = ValuesOf(doc, ranges);
    BinaryReader reader(bytes);
    ReadValues(reader, v);
    result.complete = reader.Ok();
    doc.m_flowRange = v.flowRange;
    doc.m_overshoot = v.overshoot;
    ranges = v.ranges;
    doc.m_loopVolume = v.loopVolume;
    doc.m_bridgeVoltage = v.bridgeVoltage;
    doc.m_settingsReserved = std::move(v.reserved);
    doc.m_fileName = std::move(v.fileName);
  }
  if (doc.m_fileName.isEmpty()) doc.m_fileName = DefaultExperimentFileName();
  return result;
}
