/*
 * Reads the counted fields of the report files and notes their damage on the way. Texts and float
 * runs take their length from one count reader, which limits it to what the remaining bytes can
 * hold, so a wrong count is noted without stopping the read. The last step judges how the data
 * ended.
 */
#include "ReportFields.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>

#include "BinaryReader.h"

bool ReadCount(BinaryReader& reader, qsizetype unit, qsizetype& count, FileDamage& damage) {
  std::int32_t raw = 0;
  if (!reader.ReadInt32(raw)) return false;
  // With 10 bytes left and items of 4 bytes, room is 2: a stored count of 5 is noted as damage and
  // cut to 2.
  const qsizetype room = reader.Remaining() / unit;
  if (raw < 0) NoteDamage(damage, FileDamage::NegativeCount);
  if (raw > room) NoteDamage(damage, FileDamage::CountBeyondEnd);
  count = std::clamp<qsizetype>(raw, 0, room);
  return true;
}

bool ReadText(BinaryReader& reader, QString& text, FileDamage& damage) {
  text.clear();
  qsizetype n = 0;
  if (!ReadCount(reader, sizeof(char16_t), n, damage)) return false;
  QByteArray units(n * qsizetype{sizeof(char16_t)}, Qt::Uninitialized);
  if (!reader.ReadBytes(units.data(), units.size())) return false;
  QString result(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) {
    result[i] = QChar(qFromLittleEndian<char16_t>(units.constData() + i * 2));
  }
  // Assigned last, so that a failed read leaves text empty, not half filled.
  text = std::move(result);
  return true;
}

bool ReadFloats(BinaryReader& reader, std::vector<float>& values, FileDamage& damage) {
  qsizetype n = 0;
  if (!ReadCount(reader, sizeof(float), n, damage)) return false;
  values.reserve(values.size() + static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    float value = 0.0f;
    reader.ReadFloat(value);
    values.push_back(value);
  }
  return reader.Ok();
}

FileDamage FinishRead(const BinaryReader& reader, bool allRead, FileDamage damage) {
  if (!allRead) NoteDamage(damage, FileDamage::CutShort);
  if (reader.Remaining() > 0) NoteDamage(damage, FileDamage::TrailingBytes);
  return damage;
}
