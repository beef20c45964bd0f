#pragma once
// Builds the bytes of a binary file in memory: little-endian int32 and
// float32, single bytes, raw bytes and counted UTF-16 strings (an int32 count
// of UTF-16 code units, then the units, no terminator). Every binary format of
// the program is written through this class, so they share one byte order.
//
// Threads: any, one writer per thread. The writer owns its buffer.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class BinaryWriter {
 public:
  void Reserve(qsizetype bytes) { m_bytes.reserve(static_cast<std::size_t>(bytes)); }

  void WriteInt32(std::int32_t value);
  void WriteFloat(float value);
  void WriteByte(std::uint8_t value);
  void WriteBytes(const char* data, qsizetype size);
  void WriteBytes(QByteArrayView data) { WriteBytes(data.data(), data.size()); }
  void WriteString(const QString& text);
  // Interleaved pairs a[0], b[0], a[1], b[1] ... of the shorter length, as
  // the data and calibration files store them; one allocation for them all.
  void WritePairs(std::span<const std::int32_t> a, std::span<const float> b);
  void WritePairs(std::span<const float> a, std::span<const float> b);

  QByteArrayView View() const { return {m_bytes.data(), Size()}; }
  QByteArray Bytes() const { return View().toByteArray(); }
  qsizetype Size() const { return static_cast<qsizetype>(m_bytes.size()); }
  // Hands the bytes over without a copy; the writer is empty afterwards.
  std::vector<char> TakeBytes() && { return std::move(m_bytes); }

  // Creates or replaces the file at path with the bytes, through a
  // temporary file (SafeFileWriter.h): the old file stays whole until the new
  // one is complete. False, with the folder as it was, on any failure.
  bool WriteToFile(const QString& path) const;

 private:
  template <typename A, typename B>
  void AppendPairs(std::span<const A> a, std::span<const B> b);
  template <std::size_t N>
  void Append(const char (&bytes)[N]) {
    m_bytes.insert(m_bytes.end(), bytes, bytes + N);
  }

  // A plain vector: appending a few bytes at a time to it is several times
  // faster than to a QByteArray, which matters for long series.
  std::vector<char> m_bytes;
};
