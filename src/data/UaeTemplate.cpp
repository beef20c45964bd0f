#include "UaeTemplate.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CKIVDoc.h"
#include "SafeFileWriter.h"
#include "UaeProgramEdit.h"

namespace {

constexpr int kStepTypeCount = static_cast<int>(UaeStepType::Loop);
constexpr qsizetype kInt32Bytes = sizeof(std::int32_t);

// The int32 fields of a gas entry in file order; reader and writer share it.
constexpr std::array kGasEntryInts = {
    &GasEntry::flow, &GasEntry::gasA,          &GasEntry::gasASelection, &GasEntry::ratioA,
    &GasEntry::gasB, &GasEntry::gasBSelection, &GasEntry::ratioB,        &GasEntry::legacyGasCode,
};
constexpr int kGasEntryStrings = 3;

// The fewest bytes each record can take in the file: a gas-path step with
// empty strings, a heating step without segments. A count is checked against
// them before anything is reserved.
constexpr qsizetype kGasStepMinBytes =
    kOutputCount + kSixPortValveCount + 1 +
    kGasChannelCount *
        (kGasEntryStrings * kInt32Bytes + qsizetype{kGasEntryInts.size()} * kInt32Bytes + 1);
constexpr qsizetype kHeatStepMinBytes = 3 * kInt32Bytes;
constexpr qsizetype kZeroStepBytes = 3 * kInt32Bytes;
constexpr qsizetype kPulseStepBytes = 2 * kInt32Bytes;
constexpr std::int32_t kMaxProgramSteps =
    (kStepTypeCount - 1) * kUaeMaxStepsPerType + kUaeMaxLoopSteps;

// A template as read, before it goes into the document. The members carry
// the document's names so that the counting below serves both.
struct UaeTemplateContent {
  std::vector<std::int32_t> m_uaeProgram;
  std::vector<GasPathStep> m_uaeGasSteps;
  std::vector<HeatStepRecord> m_uaeHeatSteps;
  std::vector<std::int32_t> m_uaeWaitSteps;
  std::vector<ZeroStepRecord> m_uaeZeroSteps;
  std::vector<PulseStepRecord> m_uaePulseSteps;
  std::vector<std::int32_t> m_uaeLoopSteps;
};

// Steps (codes) and records of each type, indexed by type − 1.
struct TypeCounts {
  std::array<std::size_t, kStepTypeCount> codes{};
  std::array<std::size_t, kStepTypeCount> records{};
};

std::size_t TypeSlot(UaeStepType type) {
  return static_cast<std::size_t>(type) - 1;
}

std::int32_t RecordLimit(std::size_t slot) {
  return slot == TypeSlot(UaeStepType::Loop) ? kUaeMaxLoopSteps : kUaeMaxStepsPerType;
}

// Codes without a type are not counted; the caller refuses them first.
template <class Lists>
TypeCounts CountSteps(const Lists& lists) {
  TypeCounts counts;
  counts.records = {lists.m_uaeGasSteps.size(),   lists.m_uaeHeatSteps.size(),
                    lists.m_uaeWaitSteps.size(),  lists.m_uaeZeroSteps.size(),
                    lists.m_uaePulseSteps.size(), lists.m_uaeLoopSteps.size()};
  for (std::int32_t code : lists.m_uaeProgram) {
    if (const auto ref = ReadStepCode(code)) ++counts.codes[TypeSlot(ref->type)];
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
    if (counts.records[i] > static_cast<std::size_t>(RecordLimit(i))) return false;
    if (counts.codes[i] > counts.records[i]) return false;
  }
  return true;
}

bool CodesPointAtRecords(const UaeTemplateContent& content) {
  const TypeCounts counts = CountSteps(content);
  return std::all_of(content.m_uaeProgram.begin(), content.m_uaeProgram.end(), [&](auto code) {
    const auto ref = ReadStepCode(code);
    return ref && static_cast<std::size_t>(ref->recordIndex) < counts.records[TypeSlot(ref->type)];
  });
}

// ---- writing

void WriteGasStep(BinaryWriter& writer, const GasPathStep& step) {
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

// Only the segments in use are stored, one temperature, rate, hold after
// another.
void WriteHeatStep(BinaryWriter& writer, const HeatStepRecord& step) {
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

void WriteZeroStep(BinaryWriter& writer, const ZeroStepRecord& step) {
  writer.WriteInt32(step.count);
  writer.WriteInt32(step.band);
  writer.WriteInt32(step.criterion);
}

void WritePulseStep(BinaryWriter& writer, const PulseStepRecord& step) {
  writer.WriteInt32(step.count);
  writer.WriteInt32(step.interval);
}

void WriteInt32Step(BinaryWriter& writer, std::int32_t value) {
  writer.WriteInt32(value);
}

template <class T, class WriteOne>
void WriteList(BinaryWriter& writer, const std::vector<T>& list, WriteOne writeOne) {
  writer.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (const T& record : list) writeOne(writer, record);
}

// ---- reading

// Each record reader returns false once the record is not whole or not valid.
bool ReadGasStep(BinaryReader& reader, GasPathStep& step) {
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

bool ReadHeatStep(BinaryReader& reader, HeatStepRecord& step) {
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

bool ReadZeroStep(BinaryReader& reader, ZeroStepRecord& step) {
  reader.ReadInt32(step.count);
  reader.ReadInt32(step.band);
  reader.ReadInt32(step.criterion);
  return reader.Ok();
}

bool ReadPulseStep(BinaryReader& reader, PulseStepRecord& step) {
  reader.ReadInt32(step.count);
  reader.ReadInt32(step.interval);
  return reader.Ok();
}

bool ReadInt32Step(BinaryReader& reader, std::int32_t& value) {
  reader.ReadInt32(value);
  return reader.Ok();
}

// Reads a count and that many records, each starting from prototype. A
// negative count, one above limit and one that the rest of the file cannot
// hold at minBytes a record are refused before anything is reserved.
template <class T, class ReadOne>
bool ReadList(BinaryReader& reader, qsizetype minBytes, std::int32_t limit, const T& prototype,
              std::vector<T>& list, ReadOne readOne) {
  std::int32_t count = 0;
  if (!reader.ReadInt32(count) || count < 0 || count > limit) return false;
  if (count > reader.Remaining() / minBytes) return false;
  list.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    T record = prototype;
    if (!readOne(reader, record)) return false;
    list.push_back(std::move(record));
  }
  return true;
}

// The whole file, or false when it is not one whole template. Gas-path
// steps take their zones, which the file does not hold, from stepEdit.
bool ParseTemplate(QByteArrayView bytes, const GasPathStep& stepEdit, UaeTemplateContent& content) {
  GasPathStep gasPrototype;
  gasPrototype.zoneOn = stepEdit.zoneOn;
  gasPrototype.zoneTemp = stepEdit.zoneTemp;

  BinaryReader reader(bytes);
  UaeTemplateContent read;
  const bool whole = ReadList(reader, kInt32Bytes, kMaxProgramSteps, std::int32_t{},
                              read.m_uaeProgram, ReadInt32Step) &&
                     ReadList(reader, kGasStepMinBytes, kUaeMaxStepsPerType, gasPrototype,
                              read.m_uaeGasSteps, ReadGasStep) &&
                     ReadList(reader, kHeatStepMinBytes, kUaeMaxStepsPerType, HeatStepRecord{},
                              read.m_uaeHeatSteps, ReadHeatStep) &&
                     ReadList(reader, kInt32Bytes, kUaeMaxStepsPerType, std::int32_t{},
                              read.m_uaeWaitSteps, ReadInt32Step) &&
                     ReadList(reader, kZeroStepBytes, kUaeMaxStepsPerType, ZeroStepRecord{},
                              read.m_uaeZeroSteps, ReadZeroStep) &&
                     ReadList(reader, kPulseStepBytes, kUaeMaxStepsPerType, PulseStepRecord{},
                              read.m_uaePulseSteps, ReadPulseStep) &&
                     ReadList(reader, kInt32Bytes, kUaeMaxLoopSteps, std::int32_t{},
                              read.m_uaeLoopSteps, ReadInt32Step);
  // Bytes after the loop counts mean the counts do not describe this file.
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
  WriteList(writer, doc.m_uaeProgram, WriteInt32Step);
  WriteList(writer, doc.m_uaeGasSteps, WriteGasStep);
  WriteList(writer, doc.m_uaeHeatSteps, WriteHeatStep);
  WriteList(writer, doc.m_uaeWaitSteps, WriteInt32Step);
  WriteList(writer, doc.m_uaeZeroSteps, WriteZeroStep);
  WriteList(writer, doc.m_uaePulseSteps, WritePulseStep);
  WriteList(writer, doc.m_uaeLoopSteps, WriteInt32Step);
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
  if (!content.m_uaeGasSteps.empty()) doc.m_stepEdit = content.m_uaeGasSteps.back();
  Take(doc.m_uaeProgram, content.m_uaeProgram, append);
  Take(doc.m_uaeGasSteps, content.m_uaeGasSteps, append);
  Take(doc.m_uaeHeatSteps, content.m_uaeHeatSteps, append);
  Take(doc.m_uaeWaitSteps, content.m_uaeWaitSteps, append);
  Take(doc.m_uaeZeroSteps, content.m_uaeZeroSteps, append);
  Take(doc.m_uaePulseSteps, content.m_uaePulseSteps, append);
  Take(doc.m_uaeLoopSteps, content.m_uaeLoopSteps, append);
  if (append) RenumberUaeProgram(doc);
  return true;
}
