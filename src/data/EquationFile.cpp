#include "EquationFile.h"

#include <QFile>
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

// Only the line's bytes are read: whatever a wrongly chosen large file
// holds after them is never loaded.
bool LoadEquation(const QString& path, EquationLine& line) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(kEquationFileSize);
  if (file.error() != QFileDevice::NoError) return false;
  return DecodeEquation(bytes, line);
}
