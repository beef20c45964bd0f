#include "ReportFields.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>

#include "BinaryReader.h"

bool ReadCount(BinaryReader& reader, qsizetype unit, qsizetype& count) {
  std::int32_t raw = 0;
  if (!reader.ReadInt32(raw)) return false;
  count = std::clamp<qsizetype>(raw, 0, reader.Remaining() / unit);
  return true;
}

bool ReadText(BinaryReader& reader, QString& text) {
  text.clear();
  qsizetype n = 0;
  if (!ReadCount(reader, sizeof(char16_t), n)) return false;
  QByteArray units(n * qsizetype{sizeof(char16_t)}, Qt::Uninitialized);
  if (!reader.ReadBytes(units.data(), units.size())) return false;
  QString result(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) {
    result[i] = QChar(qFromLittleEndian<char16_t>(units.constData() + i * 2));
  }
  text = std::move(result);
  return true;
}

bool ReadFloats(BinaryReader& reader, std::vector<float>& values) {
  qsizetype n = 0;
  if (!ReadCount(reader, sizeof(float), n)) return false;
  values.reserve(values.size() + static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    float value = 0.0f;
    reader.ReadFloat(value);
    values.push_back(value);
  }
  return reader.Ok();
}
