#include "ZipParts.h"

#include <zlib.h>

#include <cstdint>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr qsizetype kEndBytes = 22;
constexpr qsizetype kEntryBytes = 46;
constexpr qsizetype kLocalBytes = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// Little-endian fields; reading past the end gives false.
struct Fields {
  QByteArrayView bytes;

  bool Has(qsizetype at, qsizetype size) const {
    return at >= 0 && size >= 0 && at <= bytes.size() && size <= bytes.size() - at;
  }
  std::uint32_t Read(qsizetype at, int size) const {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
  }
  std::uint32_t U16(qsizetype at) const { return Read(at, 2); }
  std::uint32_t U32(qsizetype at) const { return Read(at, 4); }
};

std::optional<QByteArray> Inflate(QByteArrayView packed, qsizetype size) {
  QByteArray out(size, Qt::Uninitialized);
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  const bool whole = result == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

std::optional<QByteArray> Unpack(const Fields& f, qsizetype local, int method, qsizetype packed,
                                 qsizetype size, std::uint32_t crc) {
  if (!f.Has(local, kLocalBytes) || f.U32(local) != kLocalSignature) return std::nullopt;
  const qsizetype data = local + kLocalBytes + f.U16(local + 26) + f.U16(local + 28);
  if (!f.Has(data, packed)) return std::nullopt;
  const QByteArrayView view = f.bytes.sliced(data, packed);
  std::optional<QByteArray> part;
  if (method == kStored && packed == size) part = view.toByteArray();
  if (method == kDeflated) part = Inflate(view, size);
  if (!part) return std::nullopt;
  const auto* raw = reinterpret_cast<const Bytef*>(part->constData());
  if (crc32(0, raw, static_cast<uInt>(part->size())) != crc) return std::nullopt;
  return part;
}

}  // namespace

std::optional<ZipParts> ReadZipParts(QByteArrayView bytes) {
  const Fields f{bytes};
  const qsizetype end = bytes.size() - kEndBytes;
  if (!f.Has(end, kEndBytes) || f.U32(end) != kEndSignature || f.U16(end + 20) != 0)
    return std::nullopt;
  const std::uint32_t count = f.U16(end + 10);
  qsizetype at = f.U32(end + 16);
  ZipParts parts;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!f.Has(at, kEntryBytes) || f.U32(at) != kEntrySignature) return std::nullopt;
    const qsizetype nameSize = f.U16(at + 28);
    if (!f.Has(at + kEntryBytes, nameSize)) return std::nullopt;
    const QString name = QString::fromUtf8(bytes.sliced(at + kEntryBytes, nameSize));
    const auto part = Unpack(f, f.U32(at + 42), static_cast<int>(f.U16(at + 10)), f.U32(at + 20),
                             f.U32(at + 24), f.U32(at + 16));
    if (!part || parts.contains(name)) return std::nullopt;
    parts.insert(name, *part);
    at += kEntryBytes + nameSize + f.U16(at + 30) + f.U16(at + 32);
  }
  if (at != end) return std::nullopt;
  return parts;
}
