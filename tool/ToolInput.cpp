/*
 * Turns failures into an error line plus exit status, reads data files whole or in blocks, and
 * buffers long answers. The error functions replace out.err and return the status, so a command
 * can return their result directly. PrepareOutput belongs before a save and CannotWrite after a
 * failed one, since both use the reason kept by the file writer.
 */
#include "ToolInput.h"

#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CKIVDoc.h"
#include "Identity.h"
#include "PeakAreaSum.h"
#include "ReportSettings.h"
#include "SafeFileWriter.h"
#include "SeriesFiles.h"

int UsageError(ToolOutput& out, const QString& command, const QString& message) {
  const QString tool = QString::fromLatin1(kToolName);
  const QString name = command.isEmpty() ? tool : tool + u' ' + command;
  out.err = QStringLiteral("%1: %2 (see %1 --help)\n").arg(name, message);
  return kExitUsage;
}

int FileError(ToolOutput& out, const QString& message) {
  out.err = QStringLiteral("%1: %2\n").arg(QString::fromLatin1(kToolName), message);
  return kExitUnreadable;
}

int CannotWrite(ToolOutput& out, const QString& path) {
  const QString why = LastWriteError().Text();
  if (why.isEmpty()) return FileError(out, QStringLiteral("cannot write %1").arg(path));
  return FileError(out, QStringLiteral("cannot write %1: %2").arg(path, why));
}

void PrepareOutput(const QString& path) {
  RemoveStaleTempFiles(QFileInfo(path).absolutePath());
  // A writer that refuses before it creates a temporary keeps no stale reason.
  SetLastWriteError({});
}

int LoadDataFile(const QString& path, CKIVDoc& doc, bool& complete, ToolOutput& out) {
  const LoadResult result = LoadSeries(doc, path);
  if (!result.opened) return FileError(out, QStringLiteral("cannot read %1").arg(path));
  // A damaged file still counts as read: the status is kExitOk and only complete tells the
  // difference.
  complete = !result.damaged;
  return kExitOk;
}

int OpenDataFile(const QString& path, DataFileReader& reader, bool& complete, ToolOutput& out) {
  if (!reader.Open(path)) return FileError(out, QStringLiteral("cannot read %1").arg(path));
  complete = !reader.Found().damaged;
  return kExitOk;
}

SampleSource ReaderSamples(DataFileReader& reader) {
  // Holds the reader by reference, so the reader must outlive the returned source.
  return [&reader](std::int64_t first, std::int64_t wanted, std::span<const std::int32_t>& voltage,
                   std::span<const float>& temperature) {
    return reader.Read(first, wanted, voltage, temperature);
  };
}

std::optional<float> StreamedPeakArea(DataFileReader& reader, std::int32_t start,
                                      std::int32_t end) {
  // Tested before the order of start and end, so that 5..0 gives -1, the mark for no range, and
  // not the 0 of an empty one.
  if (end == 0) return -1.0f;
  if (start >= end) return 0.0f;
  // Both ends are included and are held to the file: 5..200 of 100 samples sums 5..99.
  const std::int64_t first = std::max(start, 0);
  const std::int64_t last = std::min<std::int64_t>(end, std::int64_t{reader.Count()} - 1);
  float sum = 0.0f;
  std::span<const std::int32_t> voltage;
  std::span<const float> temperature;
  // Moves on by what Read delivered, which may be less than was asked for.
  for (std::int64_t i = first; i <= last; i += static_cast<std::int64_t>(voltage.size())) {
    if (!reader.Read(i, last - i + 1, voltage, temperature)) return std::nullopt;
    // The float sum is carried through the blocks, because adding up separate block sums could
    // round differently.
    sum = analysis::AddToSignalSum(sum, voltage);
  }
  return std::fabs(sum);
}

ToolStream::ToolStream(ToolOutput& out)
    : m_out(out), m_buffer(kBufferBytes + kRoom, Qt::Uninitialized) {}

void ToolStream::Put(const char* text) {
  const auto size = static_cast<qsizetype>(std::strlen(text));
  // Flushing first keeps the order of the output, also for a text larger than the whole buffer,
  // which then bypasses it.
  if (m_used + size > m_buffer.size()) Flush();
  if (size > m_buffer.size()) {
    m_out.stream
        ? static_cast<void>(std::fwrite(text, 1, static_cast<std::size_t>(size), m_out.stream))
        : static_cast<void>(m_out.out.append(text, size));
    return;
  }
  std::memcpy(At(), text, static_cast<std::size_t>(size));
  // Flushes once kBufferBytes are used, which leaves kRoom characters free at At().
  Advance(At() + size);
}

void ToolStream::Flush() {
  if (m_used == 0) return;
  if (m_out.stream)
    std::fwrite(m_buffer.constData(), 1, static_cast<std::size_t>(m_used), m_out.stream);
  else
    m_out.out.append(m_buffer.constData(), m_used);
  m_used = 0;
}

void SelectRange(CKIVDoc& doc, const std::pair<std::int32_t, std::int32_t>& range) {
  doc.m_cutStart = range.first;
  doc.m_cutEnd = range.second;
}

ReportTexts ProgramReportTexts() {
  const QSettings profile(QString::fromUtf8(kProfileKey), QString::fromUtf8(kProfileApp));
  return ReportTextsFrom(profile);
}
