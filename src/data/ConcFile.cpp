/*
 * Turns a ConcFile into bytes and back. EncodeConcFile and DecodeConcFile go through the same
 * eleven fields in the same order, and nothing in the bytes names a field, so a change to one must
 * be matched in the other. Save and load only add the file access around them.
 */
#include "ConcFile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ReportFields.h"
#include "SafeFileWriter.h"

namespace {
constexpr qsizetype kFieldBytes = 512;  // room for the fields after the curve
}  // namespace

QByteArray EncodeConcFile(const ConcFile& f) {
  BinaryWriter writer;
  writer.Reserve(static_cast<qsizetype>(f.curve.size() * sizeof(float)) + kFieldBytes);
  writer.WriteInt32(static_cast<std::int32_t>(f.curve.size()));
  for (float value : f.curve) writer.WriteFloat(value);
  writer.WriteString(f.sampleName);
  writer.WriteString(f.operatorName);
  writer.WriteInt32(f.area);
  writer.WriteFloat(f.amount);
  writer.WriteString(f.weight);
  writer.WriteInt32(f.year);
  writer.WriteInt32(f.month);
  writer.WriteInt32(f.day);
  writer.WriteString(f.flow);
  writer.WriteString(f.unitLabel);
  return writer.Bytes();
}

FileDamage DecodeConcFile(QByteArrayView bytes, ConcFile& f) {
  FieldReader in(bytes);
  f.curve.clear();
  // The chain stops at the first field that cannot be read, which is why later fields are left
  // alone; Finish still runs then and turns the result into the damage reported.
  const bool read = in.Floats(f.curve) && in.Text(f.sampleName) && in.Text(f.operatorName) &&
                    in.Int(f.area) && in.Float(f.amount) && in.Text(f.weight) && in.Int(f.year) &&
                    in.Int(f.month) && in.Int(f.day) && in.Text(f.flow) && in.Text(f.unitLabel);
  return in.Finish(read);
}

bool SaveConcFile(const QString& path, const ConcFile& file) {
  return WriteFileSafely(path, EncodeConcFile(file));
}

FileRead LoadConcFile(const QString& path, ConcFile& file) {
  QByteArray bytes;
  if (!BinaryReader::LoadFile(path, bytes)) return {};
  return {.opened = true, .damage = DecodeConcFile(bytes, file)};
}
