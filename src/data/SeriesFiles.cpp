/*
 * Moves sample and calibration pairs between the document's vectors and binary files. Loads of
 * both kinds go through LoadPairs, which decodes into local vectors and moves them into the
 * document at the end; DataFileReader applies the same count rules but decodes one block per Read.
 * Saves build the whole file in a BinaryWriter; SaveRunData then hands the bytes to a
 * SafeFileWriter itself, as it may have to try several names. DataFileReader needs a successful
 * Open before Read, since Count() bounds each block.
 */
#include "SeriesFiles.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CKIVDoc.h"
#include "SafeFileWriter.h"

namespace {

struct SeriesText {
  Q_DECLARE_TR_FUNCTIONS(SeriesFiles)
};

// In run.dat, seven characters long, this picks index 4, the d after the dot.
constexpr int kKindCharFromEnd = 3;

template <typename T>
bool IsNonFinite(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return !std::isfinite(value);
  } else {
    return false;
  }
}

// Pairs holding a NaN or an infinity: no instrument reads such a value, and
// the views and reports would carry it on silently.
template <typename First, typename Second>
std::int32_t CountNonFinite(const std::vector<First>& first, const std::vector<Second>& second) {
  // Indexes second by the size of first, so both must be equally long; a pair with two bad values
  // counts once.
  std::int32_t count = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (IsNonFinite(first[i]) || IsNonFinite(second[i])) ++count;
  }
  return count;
}

// Reads the count and as many whole pairs as the count and the bytes allow.
// The vectors are filled only once the file has been read.
template <typename First, typename Second>
LoadResult LoadPairs(const QString& path, std::vector<First>& first, std::vector<Second>& second) {
  QByteArray bytes;
  if (!BinaryReader::LoadFile(path, bytes)) return {};
  BinaryReader reader(bytes);
  LoadResult result{.opened = true};
  std::int32_t count = 0;
  // A file too short for its count is treated like one with a negative count: opened, damaged and
  // without samples.
  if (!reader.ReadInt32(count)) count = -1;
  // With a count of 5 and 26 bytes after it, 3 whole pairs fit, so 3 are kept, and 40 ≠ 26 marks
  // the file damaged.
  const qsizetype available = reader.Remaining() / kPairBytes;
  const qsizetype wanted = std::max<qsizetype>(count, 0);
  const qsizetype kept = std::min(wanted, available);
  result.damaged = count < 0 || wanted * kPairBytes != reader.Remaining();

  std::vector<First> a;
  std::vector<Second> b;
  reader.ReadPairs(kept, a, b);
  result.nonFinite = CountNonFinite(a, b);
  first = std::move(a);
  second = std::move(b);
  result.samplesRead = static_cast<std::int32_t>(kept);
  return result;
}

std::int32_t TruncateToInt32(float value) {
  // Values just past the int32 range (float rounding near ±2^31) are held at
  // its ends instead of overflowing the conversion.
  constexpr float kLimit = 2147483648.0f;
  // Written as a negation so that a NaN, which fails the comparison, is also held at the maximum
  // and never reaches the cast.
  if (!(value < kLimit)) return std::numeric_limits<std::int32_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The suffix follows the mark: mark _未完成 and suffix 2 end the name in _未完成_2.dat, and suffix 1
// adds nothing.
QString RunDataName(const LocalTime& t, const QString& mark, int suffix) {
  QString name = QString::asprintf("%4d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                                   t.minute, t.second) +
                 mark;
  if (suffix > 1) name += QStringLiteral("_%1").arg(suffix);
  return name + QStringLiteral(".dat");
}

// One level, as the run folder lies in the data folder that start-up made;
// the reason of a failure is kept for the notice.
bool MakeFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return true;
  if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) return true;
  SetLastWriteError({WriteError::Cause::System, errno});
  return false;
}

}  // namespace

QString DamagedFileMessage(std::int32_t samplesRead) {
  return SeriesText::tr("文件已损坏，已读取 %1 个数据点。").arg(samplesRead);
}

QString NonFiniteMessage(std::int32_t count, FileKind kind) {
  // One message per kind: English puts the count before its noun differently.
  if (kind == FileKind::Calibration)
    return SeriesText::tr("文件中有 %1 个标定点不是有效数字（NaN 或无穷大）。").arg(count);
  return SeriesText::tr("文件中有 %1 个温度值不是有效数字（NaN 或无穷大）。").arg(count);
}

// A file that was not opened also gives an empty text, so the caller has to check opened itself.
QString LoadNotice(const LoadResult& result, FileKind kind) {
  QStringList lines;
  if (result.damaged) lines << DamagedFileMessage(result.samplesRead);
  if (result.nonFinite > 0) lines << NonFiniteMessage(result.nonFinite, kind);
  return lines.join(u'\n');
}

BinaryWriter EncodeDataFile(const CKIVDoc& doc, std::int32_t first) {
  const std::int32_t total = doc.SampleCount();
  // Of 100 samples a first of 40 leaves 60, a file of 4 + 8 × 60 = 484 bytes; a first past the end
  // gives a count of zero.
  first = std::clamp(first, 0, total);
  const auto count = static_cast<std::size_t>(total - first);
  BinaryWriter writer;
  writer.Reserve(kCountBytes + kPairBytes * static_cast<qsizetype>(count));
  writer.WriteInt32(static_cast<std::int32_t>(count));
  writer.WritePairs(std::span(doc.m_voltage).subspan(static_cast<std::size_t>(first), count),
                    std::span(doc.m_temperature).subspan(static_cast<std::size_t>(first), count));
  return writer;
}

bool DataFileReader::Open(const QString& path) {
  // In m_found, opened stays false until the count has been dealt with, and a position of -1 makes
  // the first ReadBytes seek.
  m_found = {};
  m_position = -1;
  m_file.setFileName(path);
  if (!m_file.open(QIODevice::ReadOnly)) return false;
  m_sequential = m_file.isSequential();
  if (m_sequential) {
    m_whole = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError) return false;
  }
  const qint64 size = m_sequential ? m_whole.size() : m_file.size();
  // As LoadPairs: no count is a negative count, only whole pairs are kept.
  std::int32_t count = -1;
  // Under four bytes the file still opens, as damaged with no samples; a count that is there but
  // cannot be read fails the Open.
  if (size >= kCountBytes && ReadBytes(0, kCountBytes))
    count = qFromLittleEndian<std::int32_t>(m_bytes.constData());
  else if (size >= kCountBytes)
    return false;
  const qint64 remaining = std::max<qint64>(size - kCountBytes, 0);
  const qint64 wanted = std::max<qint64>(count, 0);
  const qint64 kept = std::min(wanted, remaining / kPairBytes);
  m_found.opened = true;
  m_found.damaged = count < 0 || wanted * kPairBytes != remaining;
  m_found.samplesRead = static_cast<std::int32_t>(kept);
  return true;
}

bool DataFileReader::ReadBytes(std::int64_t offset, qsizetype size) {
  if (m_sequential) {
    if (offset + size > m_whole.size()) return false;
    // No copy is made: m_bytes points into m_whole, which must stay unchanged while m_bytes is in
    // use.
    m_bytes = QByteArray::fromRawData(m_whole.constData() + offset, size);
    return true;
  }
  if (m_position != offset && !m_file.seek(offset)) return false;
  m_bytes.resize(size);
  const qint64 got = m_file.read(m_bytes.data(), size);
  // Consecutive blocks need no seek; after a short read the position is unknown, and -1 forces one
  // next time.
  m_position = got == size ? offset + size : -1;
  return got == size;
}

bool DataFileReader::Read(std::int64_t first, std::int64_t wanted,
                          std::span<const std::int32_t>& voltage,
                          std::span<const float>& temperature) {
  // With Count() 100000, first 65536 and wanted 100000, n is 34464, the samples left, and reading
  // starts at byte 4 + 65536 × 8 = 524292.
  const std::int64_t n = std::min({wanted, kBlockSamples, std::int64_t{Count()} - first});
  if (first < 0 || n <= 0) return false;
  if (!ReadBytes(kCountBytes + first * kPairBytes, static_cast<qsizetype>(n * kPairBytes)))
    return false;
  m_voltage.resize(static_cast<std::size_t>(n));
  m_temperature.resize(static_cast<std::size_t>(n));
  const char* in = m_bytes.constData();
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i, in += kPairBytes) {
    m_voltage[i] = qFromLittleEndian<std::int32_t>(in);
    m_temperature[i] = std::bit_cast<float>(qFromLittleEndian<std::int32_t>(in + 4));
  }
  voltage = m_voltage;
  temperature = m_temperature;
  return true;
}

bool SaveSeries(const CKIVDoc& doc, const QString& path) {
  return EncodeDataFile(doc).WriteToFile(path);
}

LoadResult LoadSeries(CKIVDoc& doc, const QString& path) {
  const LoadResult result = LoadPairs(path, doc.m_voltage, doc.m_temperature);
  // The file keeps no program: whatever run recorded the series before, the
  // loaded ones are not its.
  if (result.opened) doc.m_runProgram.reset();
  return result;
}

bool SaveCalibration(const CKIVDoc& doc, const QString& path) {
  const std::size_t count = std::min(doc.m_calX.size(), doc.m_calY.size());
  BinaryWriter writer;
  writer.Reserve(kCountBytes + kPairBytes * static_cast<qsizetype>(count));
  writer.WriteInt32(static_cast<std::int32_t>(count));
  writer.WritePairs(doc.m_calX, doc.m_calY);
  return writer.WriteToFile(path);
}

LoadResult LoadCalibration(CKIVDoc& doc, const QString& path) {
  return LoadPairs(path, doc.m_calX, doc.m_calY);
}

QString SaveRunData(const CKIVDoc& doc, const Clock& clock, const QString& mark) {
  // An empty path would make QDir mean the working directory, so the run is refused rather than
  // saved there.
  if (doc.m_dataFolder.isEmpty()) {
    SetLastWriteError({WriteError::Cause::Unknown});
    return {};
  }
  const QDir dataFolder(doc.m_dataFolder);
  const QString folder = dataFolder.filePath(QString::fromLatin1(kRunDataFolderName));
  if (!MakeFolder(folder)) return {};
  const BinaryWriter encoded = EncodeDataFile(doc, doc.m_recordStart);
  const QByteArrayView bytes = encoded.View();
  const QDir runFolder(folder);
  // Read once, so that all names tried share one time stamp.
  const LocalTime now = clock.Now();
  // The name given here fixes the temporary's folder; the name the file ends up with is settled in
  // the loop below.
  SafeFileWriter writer(runFolder.filePath(RunDataName(now, mark, 1)));
  if (!writer.IsOpen()) return {};
  if (writer.Device().write(bytes.data(), bytes.size()) != bytes.size()) {
    SetLastWriteError({WriteError::Cause::System, errno != 0 ? errno : EIO});
    return {};
  }
  for (int suffix = 1; suffix <= kMaxRunDataSuffix; ++suffix) {
    // The name is taken only if nothing has it yet, so an earlier run's file
    // (or one made meanwhile) is never overwritten.
    const QString path = runFolder.filePath(RunDataName(now, mark, suffix));
    switch (writer.CommitNew(path)) {
      case SafeFileWriter::NewResult::Done:
        return path;
      case SafeFileWriter::NewResult::NameTaken:
        // The temporary is still complete after NameTaken, so the next suffix is tried without
        // writing the bytes again.
        continue;
      case SafeFileWriter::NewResult::Failed:
        return {};
    }
  }
  // Every suffix was taken; the writer's destructor removes the temporary.
  return {};
}

int RemoveStaleSaveTemps(const QString& dataFolder) {
  // QDir of an empty path is the working directory, which must not be swept.
  if (dataFolder.isEmpty()) return 0;
  const QString runFolder = QDir(dataFolder).filePath(QString::fromLatin1(kRunDataFolderName));
  return RemoveStaleTempFiles(dataFolder) + RemoveStaleTempFiles(runFolder);
}

void StraightenRange(CKIVDoc& doc) {
  const std::int32_t count = doc.SampleCount();
  if (count == 0) return;
  const std::int32_t s = std::max(doc.m_cutStart, 0);
  const std::int32_t e = std::min(doc.m_cutEnd, count - 1);
  // Also keeps e - s above zero for the division below.
  if (s >= e) return;
  auto& v = doc.m_voltage;
  const std::int32_t start = v[static_cast<std::size_t>(s)];
  // The difference is taken in 64 bits so that extreme signals cannot overflow.
  const float difference =
      static_cast<float>(std::int64_t{v[static_cast<std::size_t>(e)]} - std::int64_t{start});
  const float slope = difference / static_cast<float>(e - s);
  // From 100 at s = 10 to 107 at e = 14 the slope is 1.75, giving 100, 101, 103 and 105; start was
  // copied beforehand because the first step overwrites v[s].
  for (std::int32_t j = s; j < e; ++j) {
    v[static_cast<std::size_t>(j)] =
        TruncateToInt32(static_cast<float>(start) + static_cast<float>(j - s) * slope);
  }
}

FileKind FileKindOf(const QString& name) {
  if (name.size() < kKindCharFromEnd) return FileKind::Other;
  switch (name[name.size() - kKindCharFromEnd].unicode()) {
    case u'd':
      return FileKind::Data;
    case u'r':
      return FileKind::Calibration;
    case u't':
      return FileKind::Text;
    default:
      return FileKind::Other;
  }
}

FileKind CompareFileKindOf(const QString& name) {
  if (name.isEmpty()) return FileKind::Other;
  // The name report.pdf ends in f and table.xls in s, while table.xlsx ends in x and is Other.
  switch (name.back().unicode()) {
    case u'f':
      return FileKind::Pdf;
    case u's':
      return FileKind::Spreadsheet;
    default:
      return FileKind::Other;
  }
}
