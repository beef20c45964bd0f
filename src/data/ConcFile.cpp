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

bool DecodeConcFile(QByteArrayView bytes, ConcFile& f) {
  BinaryReader reader(bytes);
  f.curve.clear();
  return ReadFloats(reader, f.curve) && ReadText(reader, f.sampleName) &&
         ReadText(reader, f.operatorName) && reader.ReadInt32(f.area) &&
         reader.ReadFloat(f.amount) && ReadText(reader, f.weight) && reader.ReadInt32(f.year) &&
         reader.ReadInt32(f.month) && reader.ReadInt32(f.day) && ReadText(reader, f.flow) &&
         ReadText(reader, f.unitLabel);
}

bool SaveConcFile(const QString& path, const ConcFile& file) {
  return WriteFileSafely(path, EncodeConcFile(file));
}

bool LoadConcFile(const QString& path, ConcFile& file) {
  QByteArray bytes;
  if (!BinaryReader::LoadFile(path, bytes)) return false;
  DecodeConcFile(bytes, file);
  return true;
}
