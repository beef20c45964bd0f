#include "UaeTemplate.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <vector>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CKIVDoc.h"
#include "SafeFileWriter.h"
#include "UaeProgramEdit.h"

namespace {

constexpr qsizetype kInt32Bytes = sizeof(std::int32_t);

// The int32 fields of a gas entry in file order; reader and writer share it.
constexpr std::array kGasEntryInts = {
    &GasEntry::flow, &GasEntry::gasA,          &GasEntry::gasASelection, &GasEntry::ratioA,
    &GasEntry::gasB, &GasEntry::gasBSelection, &GasEntry::ratioB,        &GasEntry::legacyGasCode,
};
constexpr int kGasEntryStrings = 3;

// The most steps a program can hold: every type full.
constexpr std::int32_t kMaxProgramSteps = [] {
  std::int32_t steps = 0;
  ForEachUaeStepType([&]<UaeStepType T>() { steps += UaeStepKind<T>::kMaxSteps; });
  return steps;
}();

// A template as read, before it goes into the document: a run's program has
// the same lists.
using UaeTemplateContent = RunProgram;

const std::vector<std::int32_t>& CodesOf(const CKIVDoc& doc) {
  return doc.m_uaeProgram;
}
const std::vector<std::int32_t>& CodesOf(const RunProgram& content) {
  return content.codes;
}

// Steps (codes) and records of each type, indexed by UaeTypeSlot.
struct TypeCounts {
  std::array<std::size_t, kUaeStepTypeCount> codes{};
  std::array<std::size_t, kUaeStepTypeCount> records{};
};

constexpr auto kRecordLimits =
    UaeStepTable([]<UaeStepType T>() { return UaeStepKind<T>::kMaxSteps; });

// Codes without a type are not counted; the caller refuses them first.
template <class Lists>
TypeCounts CountSteps(const Lists& lists) {
  TypeCounts counts;
  ForEachUaeStepType(
      [&]<UaeStepType T>() { counts.records[UaeTypeSlot(T)] = UaeStepList<T>(lists).size(); });
  for (std::int32_t code : CodesOf(lists)) {
    if (const auto ref = ReadStepCode(code)) ++counts.codes[UaeTypeSlot(ref->type)];
  }
  return counts;
}

TypeCounts operator+(const TypeCounts& a, const TypeCounts& b) {
  TypeCounts sum;
  for (std::size_t i = 0; i < sum.codes.size(); ++i) {
    sum.codes[i] = a.codes[i] + b.codes[i];
    sum.records[i] = a.records[i] + b.records[i];
  }
  return sum;
}

// No type holds more records than its limit, nor more steps than records:
// renumbering in load order then gives every step a record of its own.
bool WithinLimits(const TypeCounts& counts) {
  for (std::size_t i = 0; i < counts.codes.size(); ++i) {
    if (counts.records[i] > static_cast<std::size_t>(kRecordLimits[i])) return false;
    if (counts.codes[i] > counts.records[i]) return false;
  }
  return true;
}

bool CodesPointAtRecords(const UaeTemplateContent& content) {
  const TypeCounts counts = CountSteps(content);
  return std::all_of(content.codes.begin(), content.codes.end(), [&](auto code) {
    const auto ref = ReadStepCode(code);
    return ref &&
           static_cast<std::size_t>(ref->recordIndex) < counts.records[UaeTypeSlot(ref->type)];
  });
}

// ---- records
//
// Each record type's file form: WriteRecord, ReadRecord (false once the
// record is not whole or not valid) and MinRecordBytes, the fewest bytes it
// can take in the file (a gas-path step with empty strings, a heating step
// without segments), against which a count is checked before anything is
// reserved. The lists follow one another in the order of kUaeStepTypes.

void WriteRecord(BinaryWriter& writer, const GasPathStep& step) {
  for (std::uint8_t output : step.outputs) writer.WriteByte(output);
  for (std::uint8_t valve : step.sixPort) writer.WriteByte(valve);
  writer.WriteByte(step.detector);
  for (const GasEntry& entry : step.gas) {
    writer.WriteString(entry.gasName);
    writer.WriteString(entry.gasAText);
    writer.WriteString(entry.gasBText);
    for (auto field : kGasEntryInts) writer.WriteInt32(entry.*field);
    writer.WriteByte(entry.digital);
  }
}

bool ReadRecord(BinaryReader& reader, GasPathStep& step) {
  for (std::uint8_t& output : step.outputs) reader.ReadByte(output);
  for (std::uint8_t& valve : step.sixPort) reader.ReadByte(valve);
  reader.ReadByte(step.detector);
  for (GasEntry& entry : step.gas) {
    reader.ReadString(entry.gasName);
    reader.ReadString(entry.gasAText);
    reader.ReadString(entry.gasBText);
    for (auto field : kGasEntryInts) reader.ReadInt32(entry.*field);
    reader.ReadByte(entry.digital);
  }
  return reader.Ok();
}

constexpr qsizetype MinRecordBytes(const GasPathStep*) {
  return kOutputCount + kSixPortValveCount + 1 +
         kGasChannelCount *
             (kGasEntryStrings * kInt32Bytes + qsizetype{kGasEntryInts.size()} * kInt32Bytes + 1);
}

// Only the segments in use are stored, one temperature, rate, hold after
// another.
void WriteRecord(BinaryWriter& writer, const HeatStepRecord& step) {
  const std::int32_t segments = std::clamp(step.segmentCount, 0, kMaxHeatSegments);
  writer.WriteInt32(segments);
  writer.WriteInt32(step.nextStep);
  writer.WriteInt32(step.furnacePosition);
  for (std::size_t i = 0; i < static_cast<std::size_t>(segments); ++i) {
    writer.WriteInt32(step.temperature[i]);
    writer.WriteInt32(step.rate[i]);
    writer.WriteInt32(step.hold[i]);
  }
}

bool ReadRecord(BinaryReader& reader, HeatStepRecord& step) {
  reader.ReadInt32(step.segmentCount);
  reader.ReadInt32(step.nextStep);
  reader.ReadInt32(step.furnacePosition);
  if (!reader.Ok() || step.segmentCount < 0 || step.segmentCount > kMaxHeatSegments) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(step.segmentCount); ++i) {
    reader.ReadInt32(step.temperature[i]);
    reader.ReadInt32(step.rate[i]);
    reader.ReadInt32(step.hold[i]);
  }
  return reader.Ok();
}

constexpr qsizetype MinRecordBytes(const HeatStepRecord*) {
  return 3 * kInt32Bytes;
}

void WriteRecord(BinaryWriter& writer, const ZeroStepRecord& step) {
  writer.WriteInt32(step.count);
  writer.WriteInt32(step.band);
  writer.WriteInt32(step.criterion);
}

bool ReadRecord(BinaryReader& reader, ZeroStepRecord& step) {
  reader.ReadInt32(step.count);
  reader.ReadInt32(step.band);
  reader.ReadInt32(step.criterion);
  return reader.Ok();
}

constexpr qsizetype MinRecordBytes(const ZeroStepRecord*) {
  return 3 * kInt32Bytes;
}

void WriteRecord(BinaryWriter& writer, const PulseStepRecord& step) {
  writer.WriteInt32(step.count);
  writer.WriteInt32(step.interval);
}

bool ReadRecord(BinaryReader& reader, PulseStepRecord& step) {
  reader.ReadInt32(step.count);
  reader.ReadInt32(step.interval);
  return reader.Ok();
}

constexpr qsizetype MinRecordBytes(const PulseStepRecord*) {
  return 2 * kInt32Bytes;
}

// Wait minutes, loop counts and the step codes themselves.
void WriteRecord(BinaryWriter& writer, std::int32_t value) {
  writer.WriteInt32(value);
}

bool ReadRecord(BinaryReader& reader, std::int32_t& value) {
  reader.ReadInt32(value);
  return reader.Ok();
}

constexpr qsizetype MinRecordBytes(const std::int32_t*) {
  return kInt32Bytes;
}

// What a record read from the file starts from: gas-path steps take their
// zones, which the file does not hold, from the step being edited.
template <class T>
T RecordPrototype(const GasPathStep& stepEdit) {
  T record{};
  if constexpr (std::is_same_v<T, GasPathStep>) {
    record.zoneOn = stepEdit.zoneOn;
    record.zoneTemp = stepEdit.zoneTemp;
  }
  return record;
}

// ---- lists

template <class T>
void WriteList(BinaryWriter& writer, const std::vector<T>& list) {
  writer.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (const T& record : list) WriteRecord(writer, record);
}

// Reads a count and that many records, each starting from prototype. A
// negative count, one above limit and one that the rest of the file cannot
// hold are refused before anything is reserved.
template <class T>
bool ReadList(BinaryReader& reader, std::int32_t limit, const T& prototype, std::vector<T>& list) {
  std::int32_t count = 0;
  if (!reader.ReadInt32(count) || count < 0 || count > limit) return false;
  if (count > reader.Remaining() / MinRecordBytes(static_cast<const T*>(nullptr))) return false;
  list.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    T record = prototype;
    if (!ReadRecord(reader, record)) return false;
    list.push_back(std::move(record));
  }
  return true;
}

// The whole file, or false when it is not one whole template.
bool ParseTemplate(QByteArrayView bytes, const GasPathStep& stepEdit, UaeTemplateContent& content) {
  BinaryReader reader(bytes);
  UaeTemplateContent read;
  bool whole = ReadList(reader, kMaxProgramSteps, std::int32_t{}, read.codes);
  ForEachUaeStepType([&]<UaeStepType T>() {
    using Record = UaeRecord<T>;
    whole = whole && ReadList(reader, UaeStepKind<T>::kMaxSteps, RecordPrototype<Record>(stepEdit),
                              UaeStepList<T>(read));
  });
  // Bytes after the last list mean the counts do not describe this file.
  if (!whole || !reader.AtEnd()) return false;
  if (!CodesPointAtRecords(read) || !WithinLimits(CountSteps(read))) return false;
  content = std::move(read);
  return true;
}

template <class T>
void Take(std::vector<T>& into, std::vector<T>& from, bool append) {
  if (!append) {
    into = std::move(from);
    return;
  }
  into.insert(into.end(), std::make_move_iterator(from.begin()),
              std::make_move_iterator(from.end()));
}

}  // namespace

QByteArray EncodeUaeTemplate(const CKIVDoc& doc) {
  BinaryWriter writer;
  WriteList(writer, doc.m_uaeProgram);
  ForEachUaeStepType([&]<UaeStepType T>() { WriteList(writer, UaeStepList<T>(doc)); });
  return writer.Bytes();
}

bool SaveUaeTemplate(const CKIVDoc& doc, const QString& path) {
  return WriteFileSafely(path, QByteArrayView(EncodeUaeTemplate(doc)));
}

bool LoadUaeTemplate(CKIVDoc& doc, const QString& path, bool append) {
  QByteArray bytes;
  if (!BinaryReader::LoadFile(path, bytes)) return false;
  UaeTemplateContent content;
  if (!ParseTemplate(bytes, doc.m_stepEdit, content)) return false;
  if (append && !WithinLimits(CountSteps(doc) + CountSteps(content))) return false;

  // The last gas-path step loaded becomes the step being edited, as if it had
  // just been made on the gas path panel; the heating edit fields stay empty
  // between steps and are left alone.
  if (!content.gasSteps.empty()) doc.m_stepEdit = content.gasSteps.back();
  Take(doc.m_uaeProgram, content.codes, append);
  ForEachUaeStepType(
      [&]<UaeStepType T>() { Take(UaeStepList<T>(doc), UaeStepList<T>(content), append); });
  if (append) RenumberUaeProgram(doc);
  return true;
}
