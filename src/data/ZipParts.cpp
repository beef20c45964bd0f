/*
 * Walks a zip archive backwards from its end record to its directory, then unpacks the entries in
 * directory order. Both public functions run the same Scan and differ in the Source behind it, a
 * view of memory or a device read at offsets, and in who receives the bytes. For an entry, Scan
 * calls start with the name, then Unpack passes the content to chunk before the size and checksum
 * are known to match. What a callback has received therefore counts only once the scan returns
 * true; the first failed check ends it.
 */
#include "ZipParts.h"

#include <zlib.h>

#include <QIODevice>
#include <QSet>
#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// The sizes of the fixed parts of the records; names, extra fields and comments of variable length
// follow them.
constexpr qsizetype kEndBytes = 22;
constexpr qsizetype kEntryBytes = 46;
constexpr qsizetype kLocalBytes = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;
// Limits one read of packed data and is also the size of the inflate output buffer.
constexpr qsizetype kChunkBytes = 64 * 1024;

// Little-endian fields; reading past the end gives false.
struct Fields {
  QByteArrayView bytes;

  bool Has(qsizetype at, qsizetype size) const {
    // Subtracting after at is known to be within bounds avoids an overflow in at + size. With 100
    // bytes, 46 bytes at 60 fail because only 40 remain.
    return at >= 0 && size >= 0 && at <= bytes.size() && size <= bytes.size() - at;
  }
  // Makes no bounds check: callers first use Has or read a block of fixed size. The highest byte
  // is taken first, so 50 4b 05 06 gives 0x06054b50.
  std::uint32_t Read(qsizetype at, int size) const {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
  }
  std::uint32_t U16(qsizetype at) const { return Read(at, 2); }
  std::uint32_t U32(qsizetype at) const { return Read(at, 4); }
};

// Where the bytes come from: memory or a file read at offsets.
class Source {
 public:
  virtual ~Source() = default;
  virtual qint64 Size() const = 0;
  // Exactly size bytes at offset, valid until the next read; false when
  // they are not all there.
  virtual bool Read(qint64 offset, qint64 size, QByteArrayView& bytes) = 0;
};

// Its views point into the caller's bytes, which must outlive both the source and the views.
class MemorySource final : public Source {
 public:
  explicit MemorySource(QByteArrayView bytes) : m_bytes(bytes) {}
  qint64 Size() const override { return m_bytes.size(); }
  bool Read(qint64 offset, qint64 size, QByteArrayView& bytes) override {
    if (offset < 0 || size < 0 || offset > m_bytes.size() || size > m_bytes.size() - offset)
      return false;
    bytes = m_bytes.sliced(offset, size);
    return true;
  }

 private:
  QByteArrayView m_bytes;
};

// Reuses one buffer, so each read overwrites the bytes of the view given before.
class FileSource final : public Source {
 public:
  explicit FileSource(QIODevice& file) : m_file(file) {}
  qint64 Size() const override { return m_file.size(); }
  bool Read(qint64 offset, qint64 size, QByteArrayView& bytes) override {
    // Checked before the resize, so a false size in the archive cannot ask for a buffer larger
    // than the file.
    if (offset < 0 || size < 0 || offset > Size() || size > Size() - offset) return false;
    if (!m_file.seek(offset)) return false;
    m_buffer.resize(size);
    if (m_file.read(m_buffer.data(), size) != size) return false;
    bytes = m_buffer;
    return true;
  }

 private:
  QIODevice& m_file;
  QByteArray m_buffer;
};

struct Entry {
  qint64 local;
  int method;
  qint64 packed;
  qint64 size;
  std::uint32_t crc;
};

// The packed bytes of a part, a chunk at a time, inflated when deflated;
// whole only when they unpack to exactly size bytes of checksum crc and
// nothing is left over.
bool Unpack(Source& source, const Entry& e, const ZipPartChunk& chunk) {
  QByteArrayView header;
  if (!source.Read(e.local, kLocalBytes, header)) return false;
  const Fields f{header};
  if (f.U32(0) != kLocalSignature) return false;
  // The name and extra lengths come from the local header, as its extra field may differ in length
  // from the directory's. A header at 0 with a name of 19 bytes and no extra field puts the data
  // at 49.
  const qint64 data = e.local + kLocalBytes + f.U16(26) + f.U16(28);
  if (data > source.Size() || e.packed > source.Size() - data) return false;
  if (e.method != kDeflated && !(e.method == kStored && e.packed == e.size)) return false;
  z_stream z{};
  // Negative window bits mean raw deflate data without a zlib header, as zip stores it. After this
  // call succeeds, failures must leave the loops by ok and not by return, so that inflateEnd is
  // reached.
  if (e.method == kDeflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  QByteArray out(kChunkBytes, Qt::Uninitialized);
  uLong crc = crc32(0, nullptr, 0);
  qint64 produced = 0;
  // Stored data has no end marker, so it counts as ended from the start.
  bool ended = e.method == kStored;
  bool ok = true;
  for (qint64 at = 0; ok && at < e.packed;) {
    QByteArrayView in;
    const qint64 size = std::min<qint64>(kChunkBytes, e.packed - at);
    // A deflated stream that has ended while packed bytes remain to be read fails here.
    ok = !ended || e.method == kStored;
    if (!ok || !source.Read(data + at, size, in)) {
      ok = false;
      break;
    }
    at += size;
    if (e.method == kStored) {
      crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()));
      produced += in.size();
      chunk(in);
      continue;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    // One packed chunk can fill the output buffer many times.
    while (ok && z.avail_in > 0 && !ended) {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      const int result = inflate(&z, Z_NO_FLUSH);
      const qsizetype got = out.size() - z.avail_out;
      // Output beyond the declared size is refused before it reaches chunk, which also bounds what
      // a small packed part can expand to.
      ok = (result == Z_OK || result == Z_STREAM_END) && produced + got <= e.size;
      if (!ok) break;
      crc = crc32(crc, reinterpret_cast<const Bytef*>(out.constData()), static_cast<uInt>(got));
      produced += got;
      if (got > 0) chunk(QByteArrayView(out.constData(), got));
      ended = result == Z_STREAM_END;
    }
    // Packed bytes after the end of the stream make the part another size.
    if (ended && z.avail_in > 0) ok = false;
  }
  if (e.method == kDeflated) {
    // An empty part still has its stream's end to find.
    while (ok && !ended) {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      // No input is left, so a pass must find the end or yield output; a stream cut short fails
      // instead of looping.
      const int result = inflate(&z, Z_FINISH);
      const qsizetype got = out.size() - z.avail_out;
      // Output still held back comes out while the buffer fills.
      ok = (result == Z_STREAM_END || (result == Z_OK && got > 0)) && produced + got <= e.size;
      if (ok && got > 0) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(out.constData()), static_cast<uInt>(got));
        produced += got;
        chunk(QByteArrayView(out.constData(), got));
      }
      ended = ok && result == Z_STREAM_END;
    }
    inflateEnd(&z);
  }
  return ok && ended && produced == e.size && crc == e.crc;
}

bool Scan(Source& source, const ZipPartStart& start, const ZipPartChunk& chunk) {
  const qint64 end = source.Size() - kEndBytes;
  QByteArrayView tail;
  // The end record is looked for only in the last 22 bytes, so an archive with a trailing comment
  // is refused.
  if (end < 0 || !source.Read(end, kEndBytes, tail)) return false;
  const Fields last{tail};
  if (last.U32(0) != kEndSignature || last.U16(20) != 0) return false;
  const std::uint32_t count = last.U16(10);
  const qint64 first = last.U32(16);
  // The directory, which must end where the end record starts.
  QByteArrayView view;
  if (first > end || !source.Read(first, end - first, view)) return false;
  // Copied because Unpack reads from the same source, which would overwrite the view of a
  // FileSource.
  const QByteArray directory = view.toByteArray();
  const Fields f{directory};
  qsizetype at = 0;
  QSet<QString> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!f.Has(at, kEntryBytes) || f.U32(at) != kEntrySignature) return false;
    const qsizetype nameSize = f.U16(at + 28);
    if (!f.Has(at + kEntryBytes, nameSize)) return false;
    const QString name = QString::fromUtf8(f.bytes.sliced(at + kEntryBytes, nameSize));
    // A repeated name would make ReadZipParts mix the bytes of two parts under one key.
    if (names.contains(name)) return false;
    names.insert(name);
    const Entry entry{f.U32(at + 42), static_cast<int>(f.U16(at + 10)), f.U32(at + 20),
                      f.U32(at + 24), f.U32(at + 16)};
    start(name);
    if (!Unpack(source, entry, chunk)) return false;
    // May step past the end; the next Has or the final comparison then refuses the archive. A name
    // of 8 bytes without extra field or comment moves at from 0 to 54.
    at += kEntryBytes + nameSize + f.U16(at + 30) + f.U16(at + 32);
  }
  return at == directory.size();
}

}  // namespace

std::optional<ZipParts> ReadZipParts(QByteArrayView bytes) {
  MemorySource source(bytes);
  ZipParts parts;
  QByteArray* part = nullptr;
  const bool whole = Scan(
      source, [&](const QString& name) { part = &parts[name]; },
      [&](QByteArrayView chunk) { part->append(chunk); });
  if (!whole) return std::nullopt;
  return parts;
}

bool ScanZipParts(QIODevice& file, const ZipPartStart& start, const ZipPartChunk& chunk) {
  FileSource source(file);
  return Scan(source, start, chunk);
}
