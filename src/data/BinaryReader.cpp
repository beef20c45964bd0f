/*
 * Walks a position through the bytes, with Take as the gate that each read passes before it
 * touches the data. Reads assign their target only after the gate has opened, and then advance the
 * position. ReadFloat builds on ReadInt32, and both ReadPairs overloads on TakePairs.
 */
#include "BinaryReader.h"

#include <QFile>
#include <QtEndian>
#include <bit>
#include <cstring>

bool BinaryReader::Take(qsizetype size) {
  if (m_ok && size >= 0 && size <= Remaining()) return true;
  // Jumping to the end makes Remaining 0, so AtEnd is also true after a failure; only Ok tells the
  // two cases apart.
  m_ok = false;
  m_pos = m_data.size();
  return false;
}

bool BinaryReader::ReadInt32(std::int32_t& value) {
  if (!Take(sizeof value)) return false;
  value = qFromLittleEndian<std::int32_t>(m_data.data() + m_pos);
  m_pos += sizeof value;
  return true;
}

bool BinaryReader::ReadFloat(float& value) {
  std::int32_t bits = 0;
  if (!ReadInt32(bits)) return false;
  value = std::bit_cast<float>(bits);
  return true;
}

bool BinaryReader::ReadByte(std::uint8_t& value) {
  if (!Take(1)) return false;
  value = static_cast<std::uint8_t>(m_data[m_pos]);
  m_pos += 1;
  return true;
}

bool BinaryReader::ReadBytes(char* out, qsizetype size) {
  if (!Take(size)) return false;
  // With size 0 the copy is skipped, so out may be null then.
  if (size > 0) std::memcpy(out, m_data.data() + m_pos, static_cast<std::size_t>(size));
  m_pos += size;
  return true;
}

bool BinaryReader::ReadString(QString& text) {
  std::int32_t count = 0;
  if (!ReadInt32(count)) return false;
  // The count is checked against the bytes left before anything is allocated;
  // a negative count makes a negative size, which Take refuses.
  const qsizetype bytes = static_cast<qsizetype>(count) * qsizetype{sizeof(char16_t)};
  // A count of 3 asks for 6 bytes. The count itself is already consumed if this fails, but the
  // reader is then failed for good.
  if (!Take(bytes)) return false;
  QString result(count, Qt::Uninitialized);
  const char* units = m_data.data() + m_pos;
  for (std::int32_t i = 0; i < count; ++i) {
    result[i] = QChar(qFromLittleEndian<char16_t>(units + i * qsizetype{sizeof(char16_t)}));
  }
  m_pos += bytes;
  text = std::move(result);
  return true;
}

template <typename A, typename B>
bool BinaryReader::TakePairs(qsizetype count, std::vector<A>& a, std::vector<B>& b) {
  constexpr qsizetype kPair = sizeof(A) + sizeof(B);
  static_assert(sizeof(A) == sizeof(std::int32_t) && sizeof(B) == sizeof(std::int32_t));
  // Checked before reserving, so a count from the data cannot allocate more
  // than the bytes that are there.
  const bool fits = count >= 0 && count <= Remaining() / kPair;
  if (!Take(fits ? count * kPair : -1)) return false;
  const auto n = static_cast<std::size_t>(count);
  a.reserve(a.size() + n);
  b.reserve(b.size() + n);
  const char* in = m_data.data() + m_pos;
  for (std::size_t i = 0; i < n; ++i, in += kPair) {
    a.push_back(std::bit_cast<A>(qFromLittleEndian<std::int32_t>(in)));
    b.push_back(std::bit_cast<B>(qFromLittleEndian<std::int32_t>(in + sizeof(A))));
  }
  m_pos += count * kPair;
  return true;
}

bool BinaryReader::ReadPairs(qsizetype count, std::vector<std::int32_t>& a, std::vector<float>& b) {
  return TakePairs(count, a, b);
}

bool BinaryReader::ReadPairs(qsizetype count, std::vector<float>& a, std::vector<float>& b) {
  return TakePairs(count, a, b);
}

bool BinaryReader::LoadFile(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Read into a local first, so bytes keeps its old content when reading fails halfway.
  QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  bytes = std::move(content);
  return true;
}
