/*
 * Appends each value to one growing buffer in little-endian order, whatever the machine's own
 * order; WriteToFile hands the finished buffer to WriteFileSafely.
 */
#include "BinaryWriter.h"

#include <QtEndian>
#include <algorithm>
#include <bit>

#include "SafeFileWriter.h"

void BinaryWriter::WriteInt32(std::int32_t value) {
  char bytes[sizeof value];
  qToLittleEndian(value, bytes);
  Append(bytes);
}

void BinaryWriter::WriteFloat(float value) {
  WriteInt32(std::bit_cast<std::int32_t>(value));
}

void BinaryWriter::WriteByte(std::uint8_t value) {
  m_bytes.push_back(static_cast<char>(value));
}

void BinaryWriter::WriteBytes(const char* data, qsizetype size) {
  if (size > 0) m_bytes.insert(m_bytes.end(), data, data + size);
}

void BinaryWriter::WriteString(const QString& text) {
  // The count is in UTF-16 units, not characters: a character outside the basic plane counts as 2,
  // matching the two units the loop writes.
  WriteInt32(static_cast<std::int32_t>(text.size()));
  for (QChar unit : text) {
    char bytes[sizeof(char16_t)];
    qToLittleEndian(unit.unicode(), bytes);
    Append(bytes);
  }
}

template <typename A, typename B>
void BinaryWriter::AppendPairs(std::span<const A> a, std::span<const B> b) {
  static_assert(sizeof(A) == sizeof(std::int32_t) && sizeof(B) == sizeof(std::int32_t));
  // The surplus of the longer span is dropped: 5 and 3 values give 3 pairs, 24 bytes.
  const std::size_t count = std::min(a.size(), b.size());
  const std::size_t at = m_bytes.size();
  m_bytes.resize(at + count * 2 * sizeof(std::int32_t));
  // Taken after the resize, which may move the buffer; an earlier pointer would dangle.
  char* out = m_bytes.data() + at;
  for (std::size_t i = 0; i < count; ++i) {
    qToLittleEndian(std::bit_cast<std::int32_t>(a[i]), out);
    qToLittleEndian(std::bit_cast<std::int32_t>(b[i]), out + sizeof(std::int32_t));
    out += 2 * sizeof(std::int32_t);
  }
}

void BinaryWriter::WritePairs(std::span<const std::int32_t> a, std::span<const float> b) {
  AppendPairs(a, b);
}

void BinaryWriter::WritePairs(std::span<const float> a, std::span<const float> b) {
  AppendPairs(a, b);
}

bool BinaryWriter::WriteToFile(const QString& path) const {
  return WriteFileSafely(path, View());
}
