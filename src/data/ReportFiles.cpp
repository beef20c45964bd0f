/*
 * Converts three kinds of report to bytes and back, and saves and loads them as files. The order
 * of the fields is the whole format, so each encoder and its decoder must change together. Saving
 * encodes in memory and hands the bytes to the safe writer; loading reads the whole file and then
 * decodes it. Decoding stops at the first field the bytes cannot fill and returns the damage,
 * while the report keeps what was read before that point.
 */
#include "ReportFiles.h"

#include <algorithm>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ReportFields.h"
#include "SafeFileWriter.h"

namespace {

// The pulse layout holds this many int32 slots between the weight and the amounts. They are
// written as 0 and their values are ignored on reading, but they must be passed over to reach the
// amounts.
constexpr std::int32_t kReservedFields = 3;

bool ReadVoltages(FieldReader& in, std::vector<std::int32_t>& voltages) {
  qsizetype n = 0;
  if (!in.Count(sizeof(std::int32_t), n)) return false;
  voltages.reserve(static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    std::int32_t value = 0;
    // The single results are not checked, because the count was already cut to the bytes left; the
    // reader's state after the loop answers for the whole run.
    in.Int(value);
    voltages.push_back(value);
  }
  return in.Raw().Ok();
}

bool SkipReserved(FieldReader& in) {
  std::int32_t ignored = 0;
  for (std::int32_t i = 0; i < kReservedFields; ++i) {
    if (!in.Int(ignored)) return false;
  }
  return true;
}

void WriteVoltages(BinaryWriter& writer, const std::vector<std::int32_t>& voltages) {
  // The added 512 bytes are for the count and for the fields that follow the voltages in the same
  // buffer.
  writer.Reserve(static_cast<qsizetype>(voltages.size() * sizeof(std::int32_t)) + 512);
  writer.WriteInt32(static_cast<std::int32_t>(voltages.size()));
  for (std::int32_t value : voltages) writer.WriteInt32(value);
}

// Some volumes are stored as two adjacent copies. The decoder has to take both with FloatTwice, or
// every later field would be read four bytes too early.
void WriteTwice(BinaryWriter& writer, float value) {
  writer.WriteFloat(value);
  writer.WriteFloat(value);
}

// The fields the pulse and desorption files share, up to the weight.
bool ReadHead(FieldReader& in, std::vector<std::int32_t>& voltages, QString& sampleName,
              QString& operatorName, std::int32_t& temperature, QString& weight) {
  // ReadVoltages appends, so a report that was filled before must lose its old curve first.
  voltages.clear();
  return ReadVoltages(in, voltages) && in.Text(sampleName) && in.Text(operatorName) &&
         in.Int(temperature) && in.Text(weight);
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

bool ReadHeatCurve(FieldReader& in, HeatReportFile& report) {
  qsizetype n = 0;
  // One item is a voltage and a temperature, 8 bytes together: 20 remaining bytes allow at most 2
  // pairs.
  if (!in.Count(2 * sizeof(std::int32_t), n)) return false;
  return in.Raw().ReadPairs(n, report.voltages, report.temperatures);
}

bool ReadMarks(FieldReader& in, std::vector<ReportMark>& marks) {
  qsizetype m = 0;
  if (!in.Count(2 * sizeof(std::int32_t), m)) return false;
  marks.reserve(static_cast<std::size_t>(m));
  for (qsizetype i = 0; i < m; ++i) {
    ReportMark mark;
    in.Int(mark.x);
    in.Int(mark.y);
    marks.push_back(mark);
  }
  return in.Raw().Ok();
}

// The decoder passed in is all that differs between the report kinds. When the file cannot be
// loaded the decoder is not called, and the report stays as it was.
template <typename Report>
FileRead Load(const QString& path, Report& report, FileDamage (*decode)(QByteArrayView, Report&)) {
  QByteArray bytes;
  if (!BinaryReader::LoadFile(path, bytes)) return {};
  return {.opened = true, .damage = decode(bytes, report)};
}

}  // namespace

QByteArray EncodeHeatReport(const HeatReportFile& report) {
  BinaryWriter writer;
  // The shorter list decides: 5 voltages and 3 temperatures give a count of 3. WritePairs has to
  // write exactly that many pairs, or the areas after them would be read from the wrong place.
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

FileDamage DecodeHeatReport(QByteArrayView bytes, HeatReportFile& report) {
  // Marks are appended as they are read, so old ones must go first. Clearing all three lists up
  // front also keeps old entries from surviving when the data ends early.
  report.voltages.clear();
  report.temperatures.clear();
  report.marks.clear();
  FieldReader in(bytes);
  const bool read = ReadHeatCurve(in, report) && in.Int(report.stdPeakArea) &&
                    in.Int(report.peakArea) && in.Float(report.amount) &&
                    ReadMarks(in, report.marks);
  return in.Finish(read);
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

FileDamage DecodePulseReport(QByteArrayView bytes, PulseReportFile& r) {
  FieldReader in(bytes);
  // The chain stops at the first field that cannot be read. Fields after it are not reset and keep
  // the values the caller passed in, so a fresh report is needed where old values would mislead.
  const bool read =
      ReadHead(in, r.voltages, r.sampleName, r.operatorName, r.temperature, r.weight) &&
      SkipReserved(in) && in.Float(r.amountMl) && in.Float(r.amountMmol) && in.Int(r.stdPeakArea) &&
      in.FloatTwice(r.stdPeakVolume) && in.Text(r.pulseCount) && in.Int(r.residualArea) &&
      in.FloatTwice(r.residualVolume) && in.Float(r.adsorbedVolume) && in.Text(r.atomicMass) &&
      in.Text(r.crossSection) && in.Text(r.massFraction) && in.Text(r.stoichiometry) &&
      in.Float(r.dispersion) && in.Float(r.surfaceArea);
  return in.Finish(read);
}

// Starts with the same head as the pulse report but has no reserved slots: the amounts follow the
// weight directly.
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

FileDamage DecodeDesorptionReport(QByteArrayView bytes, DesorptionReportFile& r) {
  FieldReader in(bytes);
  const bool read =
      ReadHead(in, r.voltages, r.sampleName, r.operatorName, r.temperature, r.weight) &&
      in.Float(r.amountMl) && in.Float(r.amountMmol) && in.Int(r.stdPeakArea) &&
      in.FloatTwice(r.stdPeakVolume) && in.Int(r.peakArea) && in.FloatTwice(r.desorbedVolume);
  return in.Finish(read);
}

// The bytes are complete before the writer is called. Its result is passed straight on, so the
// caller learns of a failed save only by checking it.
bool SaveHeatReport(const QString& path, const HeatReportFile& report) {
  return WriteFileSafely(path, EncodeHeatReport(report));
}

bool SavePulseReport(const QString& path, const PulseReportFile& report) {
  return WriteFileSafely(path, EncodePulseReport(report));
}

bool SaveDesorptionReport(const QString& path, const DesorptionReportFile& report) {
  return WriteFileSafely(path, EncodeDesorptionReport(report));
}

// Damage does not make a load fail: a file that was read comes back as opened with its damage
// beside it, so callers have to look at both.
FileRead LoadHeatReport(const QString& path, HeatReportFile& report) {
  return Load(path, report, &DecodeHeatReport);
}

FileRead LoadPulseReport(const QString& path, PulseReportFile& report) {
  return Load(path, report, &DecodePulseReport);
}

FileRead LoadDesorptionReport(const QString& path, DesorptionReportFile& report) {
  return Load(path, report, &DecodeDesorptionReport);
}
