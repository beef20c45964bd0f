#pragma once
// Reads little-endian values from bytes held in memory: int32, float32,
// single bytes, raw bytes and counted UTF-16 strings. It never trusts a count
// found in the data: a read that needs more bytes than remain fails, a string
// with a negative count or one longer than the rest of the data fails, and
// nothing is allocated beyond what the remaining bytes can hold.
//
// A failed read leaves its target unchanged and marks the reader failed;
// every later read fails too, so a caller reading field by field keeps the
// fields before the damage and leaves the rest as they were.
//
// Threads: any, one reader per thread. The bytes must outlive the reader.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

class BinaryReader {
 public:
  explicit BinaryReader(QByteArrayView data) : m_data(data) {}

  bool ReadInt32(std::int32_t& value);
  bool ReadFloat(float& value);
  bool ReadByte(std::uint8_t& value);
  bool ReadBytes(char* out, qsizetype size);
  bool ReadString(QString& text);
  // Appends count interleaved pairs a, b, a, b ... to the two vectors; fails
  // without touching them when fewer than count pairs remain.
  bool ReadPairs(qsizetype count, std::vector<std::int32_t>& a, std::vector<float>& b);
  bool ReadPairs(qsizetype count, std::vector<float>& a, std::vector<float>& b);

  qsizetype Remaining() const { return m_data.size() - m_pos; }
  bool AtEnd() const { return Remaining() == 0; }
  // False once any read has failed.
  bool Ok() const { return m_ok; }

  // The whole content of the file at path, or false when it cannot be
  // opened or read.
  static bool LoadFile(const QString& path, QByteArray& bytes);

 private:
  template <typename A, typename B>
  bool TakePairs(qsizetype count, std::vector<A>& a, std::vector<B>& b);
  // True when size more bytes can be read; otherwise fails the reader.
  bool Take(qsizetype size);

  QByteArrayView m_data;
  qsizetype m_pos = 0;
  bool m_ok = true;
};
