#include "ReportFiles.h"

#include <algorithm>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ReportFields.h"
#include "SafeFileWriter.h"

namespace {

constexpr std::int32_t kReservedFields = 3;

bool ReadVoltages(BinaryReader& reader, std::vector<std::int32_t>& voltages) {
  qsizetype n = 0;
  if (!ReadCount(reader, sizeof(std::int32_t), n)) return false;
  voltages.reserve(static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    std::int32_t value = 0;
    reader.ReadInt32(value);
    voltages.push_back(value);
  }
  return reader.Ok();
}

// Reads both stored copies of a value into the same field; the second wins.
bool ReadTwice(BinaryReader& reader, float& value) {
  return reader.ReadFloat(value) && reader.ReadFloat(value);
}

bool SkipReserved(BinaryReader& reader) {
  std::int32_t ignored = 0;
  for (std::int32_t i = 0; i < kReservedFields; ++i) {
    if (!reader.ReadInt32(ignored)) return false;
  }
  return true;
}

void WriteVoltages(BinaryWriter& writer, const std::vector<std::int32_t>& voltages) {
  writer.Reserve(static_cast<qsizetype>(voltages.size() * sizeof(std::int32_t)) + 512);
  writer.WriteInt32(static_cast<std::int32_t>(voltages.size()));
  for (std::int32_t value : voltages) writer.WriteInt32(value);
}

void WriteTwice(BinaryWriter& writer, float value) {
  writer.WriteFloat(value);
  writer.WriteFloat(value);
}

// The fields the pulse and desorption files share, up to the weight.
bool ReadHead(BinaryReader& reader, std::vector<std::int32_t>& voltages, QString& sampleName,
              QString& operatorName, std::int32_t& temperature, QString& weight) {
  voltages.clear();
  return ReadVoltages(reader, voltages) && ReadText(reader, sampleName) &&
         ReadText(reader, operatorName) && reader.ReadInt32(temperature) &&
         ReadText(reader, weight);
}

void WriteHead(BinaryWriter& writer, const std::vector<std::int32_t>& voltages,
               const QString& sampleName, const QString& operatorName, std::int32_t temperature,
               const QString& weight) {
  WriteVoltages(writer, voltages);
  writer.WriteString(sampleName);
  writer.WriteString(operatorName);
  writer.WriteInt32(temperature);
  writer.WriteString(weight);
}

bool ReadHeatCurve(BinaryReader& reader, HeatReportFile& report) {
  qsizetype n = 0;
  if (!ReadCount(reader, 2 * sizeof(std::int32_t), n)) return false;
  return reader.ReadPairs(n, report.voltages, report.temperatures);
}

bool ReadMarks(BinaryReader& reader, std::vector<ReportMark>& marks) {
  qsizetype m = 0;
  if (!ReadCount(reader, 2 * sizeof(std::int32_t), m)) return false;
  marks.reserve(static_cast<std::size_t>(m));
  for (qsizetype i = 0; i < m; ++i) {
    ReportMark mark;
    reader.ReadInt32(mark.x);
    reader.ReadInt32(mark.y);
    marks.push_back(mark);
  }
  return reader.Ok();
}

template <typename Report>
bool Load(const QString& path, Report& report, bool (*decode)(QByteArrayView, Report&)) {
  QByteArray bytes;
  if (!BinaryReader::LoadFile(path, bytes)) return false;
  decode(bytes, report);
  return true;
}

}  // namespace

QByteArray EncodeHeatReport(const HeatReportFile& report) {
  BinaryWriter writer;
  const std::size_t n = std::min(report.voltages.size(), report.temperatures.size());
  writer.WriteInt32(static_cast<std::int32_t>(n));
  writer.WritePairs(report.voltages, report.temperatures);
  writer.WriteInt32(report.stdPeakArea);
  writer.WriteInt32(report.peakArea);
  writer.WriteFloat(report.amount);
  writer.WriteInt32(static_cast<std::int32_t>(report.marks.size()));
  for (const ReportMark& mark : report.marks) {
    writer.WriteInt32(mark.x);
    writer.WriteInt32(mark.y);
  }
  return writer.Bytes();
}

bool DecodeHeatReport(QByteArrayView bytes, HeatReportFile& report) {
  report.voltages.clear();
  report.temperatures.clear();
  report.marks.clear();
  BinaryReader reader(bytes);
  return ReadHeatCurve(reader, report) && reader.ReadInt32(report.stdPeakArea) &&
         reader.ReadInt32(report.peakArea) && reader.ReadFloat(report.amount) &&
         ReadMarks(reader, report.marks);
}

QByteArray EncodePulseReport(const PulseReportFile& r) {
  BinaryWriter writer;
  WriteHead(writer, r.voltages, r.sampleName, r.operatorName, r.temperature, r.weight);
  for (std::int32_t i = 0; i < kReservedFields; ++i) writer.WriteInt32(0);
  writer.WriteFloat(r.amountMl);
  writer.WriteFloat(r.amountMmol);
  writer.WriteInt32(r.stdPeakArea);
  WriteTwice(writer, r.stdPeakVolume);
  writer.WriteString(r.pulseCount);
  writer.WriteInt32(r.residualArea);
  WriteTwice(writer, r.residualVolume);
  writer.WriteFloat(r.adsorbedVolume);
  writer.WriteString(r.atomicMass);
  writer.WriteString(r.crossSection);
  writer.WriteString(r.massFraction);
  writer.WriteString(r.stoichiometry);
  writer.WriteFloat(r.dispersion);
  writer.WriteFloat(r.surfaceArea);
  return writer.Bytes();
}

bool DecodePulseReport(QByteArrayView bytes, PulseReportFile& r) {
  BinaryReader reader(bytes);
  return ReadHead(reader, r.voltages, r.sampleName, r.operatorName, r.temperature, r.weight) &&
         SkipReserved(reader) && reader.ReadFloat(r.amountMl) && reader.ReadFloat(r.amountMmol) &&
         reader.ReadInt32(r.stdPeakArea) && ReadTwice(reader, r.stdPeakVolume) &&
         ReadText(reader, r.pulseCount) && reader.ReadInt32(r.residualArea) &&
         ReadTwice(reader, r.residualVolume) && reader.ReadFloat(r.adsorbedVolume) &&
         ReadText(reader, r.atomicMass) && ReadText(reader, r.crossSection) &&
         ReadText(reader, r.massFraction) && ReadText(reader, r.stoichiometry) &&
         reader.ReadFloat(r.dispersion) && reader.ReadFloat(r.surfaceArea);
}

QByteArray EncodeDesorptionReport(const DesorptionReportFile& r) {
  BinaryWriter writer;
  WriteHead(writer, r.voltages, r.sampleName, r.operatorName, r.temperature, r.weight);
  writer.WriteFloat(r.amountMl);
  writer.WriteFloat(r.amountMmol);
  writer.WriteInt32(r.stdPeakArea);
  WriteTwice(writer, r.stdPeakVolume);
  writer.WriteInt32(r.peakArea);
  WriteTwice(writer, r.desorbedVolume);
  return writer.Bytes();
}

bool DecodeDesorptionReport(QByteArrayView bytes, DesorptionReportFile& r) {
  BinaryReader reader(bytes);
  return ReadHead(reader, r.voltages, r.sampleName, r.operatorName, r.temperature, r.weight) &&
         reader.ReadFloat(r.amountMl) && reader.ReadFloat(r.amountMmol) &&
         reader.ReadInt32(r.stdPeakArea) && ReadTwice(reader, r.stdPeakVolume) &&
         reader.ReadInt32(r.peakArea) && ReadTwice(reader, r.desorbedVolume);
}

bool SaveHeatReport(const QString& path, const HeatReportFile& report) {
  return WriteFileSafely(path, EncodeHeatReport(report));
}

bool SavePulseReport(const QString& path, const PulseReportFile& report) {
  return WriteFileSafely(path, EncodePulseReport(report));
}

bool SaveDesorptionReport(const QString& path, const DesorptionReportFile& report) {
  return WriteFileSafely(path, EncodeDesorptionReport(report));
}

bool LoadHeatReport(const QString& path, HeatReportFile& report) {
  return Load(path, report, &DecodeHeatReport);
}

bool LoadPulseReport(const QString& path, PulseReportFile& report) {
  return Load(path, report, &DecodePulseReport);
}

bool LoadDesorptionReport(const QString& path, DesorptionReportFile& report) {
  return Load(path, report, &DecodeDesorptionReport);
}
