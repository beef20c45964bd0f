#include "EquationFile.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "SafeFileWriter.h"

QByteArray EncodeEquation(const EquationLine& line) {
  BinaryWriter writer;
  writer.WriteFloat(line.k);
  writer.WriteFloat(line.b);
  return writer.Bytes();
}

bool DecodeEquation(QByteArrayView bytes, EquationLine& line) {
  BinaryReader reader(bytes);
  EquationLine read;
  if (!reader.ReadFloat(read.k) || !reader.ReadFloat(read.b)) return false;
  if (!std::isfinite(read.k) || !std::isfinite(read.b)) return false;
  line = read;
  return true;
}

bool SaveEquation(const QString& path, const EquationLine& line) {
  return WriteFileSafely(path, EncodeEquation(line));
}

FileDamage EquationDamage(qint64 size) {
  if (size < kEquationFileSize) return FileDamage::CutShort;
  if (size > kEquationFileSize) return FileDamage::TrailingBytes;
  return FileDamage::None;
}

// Only the line's bytes are read: whatever a wrongly chosen large file
// holds after them is never loaded, only its size tells of it.
bool LoadEquation(const QString& path, EquationLine& line, FileDamage* damage) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(kEquationFileSize);
  if (file.error() != QFileDevice::NoError) return false;
  // A pipe or device has no size; what it gave is all that is known.
  if (damage) *damage = EquationDamage(std::max<qint64>(file.size(), bytes.size()));
  return DecodeEquation(bytes, line);
}
