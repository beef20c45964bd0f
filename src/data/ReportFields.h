#pragma once
// How the report files read their counted fields. The files carry no magic
// number or length, so a count is never trusted: reading stops at the end of
// the bytes, a count larger than what remains is cut to what remains, a
// negative count reads as 0, and nothing is allocated beyond what the
// remaining bytes can hold. Each such cut is noted as the file's damage
// (FileDamage.h), so that a reader can say whether what it read is whole.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>
#include <vector>

#include "BinaryReader.h"
#include "FileDamage.h"

// Reads a count of items of unit bytes each, cut as above; false (reading
// has stopped) when the bytes end before it.
bool ReadCount(BinaryReader& reader, qsizetype unit, qsizetype& count, FileDamage& damage);
// Empties text, then reads a counted UTF-16LE string into it.
bool ReadText(BinaryReader& reader, QString& text, FileDamage& damage);
// Appends a counted run of float32 values to values.
bool ReadFloats(BinaryReader& reader, std::vector<float>& values, FileDamage& damage);

// The damage of a read that has gone through its fields: allRead false means
// the bytes ended before a field; bytes left over mean the layout is not the
// file's.
FileDamage FinishRead(const BinaryReader& reader, bool allRead, FileDamage damage);

// The reads above over one file, keeping its damage as they go.
class FieldReader {
 public:
  explicit FieldReader(QByteArrayView bytes) : m_reader(bytes) {}

  BinaryReader& Raw() { return m_reader; }
  bool Count(qsizetype unit, qsizetype& count) {
    return ReadCount(m_reader, unit, count, m_damage);
  }
  bool Text(QString& text) { return ReadText(m_reader, text, m_damage); }
  bool Floats(std::vector<float>& values) { return ReadFloats(m_reader, values, m_damage); }
  bool Int(std::int32_t& value) { return m_reader.ReadInt32(value); }
  bool Float(float& value) { return m_reader.ReadFloat(value); }
  // Both stored copies of a value into the same field; the second wins.
  bool FloatTwice(float& value) { return Float(value) && Float(value); }
  FileDamage Finish(bool allRead) const { return FinishRead(m_reader, allRead, m_damage); }

 private:
  BinaryReader m_reader;
  FileDamage m_damage = FileDamage::None;
};
