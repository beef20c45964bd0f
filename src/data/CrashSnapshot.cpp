/*
 * Decides when a crash snapshot is due, and names, finds, encodes and writes snapshots.
 * IsCrashSnapshotName is the shared test for both the search and the removal of stale claims, so a
 * change to OwnSnapshotName must be matched there. Encoding and writing are separate steps joined
 * by a SnapshotJob, because only the first reads the document.
 */
#include "CrashSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "CKIVDoc.h"
#include "CrashSnapshotClaim.h"
#include "SafeFileWriter.h"
#include "SeriesFiles.h"

bool CountSnapshotTick(std::int32_t& ticks, std::int64_t samples) {
  // Up to a day of samples the minute wins; a series two days long gives twice
  // kSnapshotEveryTicks, a snapshot every two minutes.
  const std::int64_t every =
      std::max<std::int64_t>(kSnapshotEveryTicks, samples / kSnapshotSamplesPerTick);
  ticks += 1;
  if (ticks < every) return false;
  ticks = 0;
  return true;
}

QString OwnSnapshotName(const LocalTime& start, int attempt) {
  QString name = QString::fromLatin1(kOwnSnapshotPrefix) +
                 QString::asprintf("%4d%02d%02d%02d%02d%02d", start.year, start.month, start.day,
                                   start.hour, start.minute, start.second);
  if (attempt > 1) name += u'_' + QString::number(attempt);
  return name + QStringLiteral(".dat");
}

bool IsCrashSnapshotName(const QString& fileName) {
  static const QRegularExpression own(QStringLiteral(R"(^crash-\d{14}(_\d+)?\.dat$)"));
  return fileName == QLatin1String(kCrashSnapshotName) || own.match(fileName).hasMatch();
}

QStringList CrashSnapshotsIn(const QString& folder) {
  if (folder.isEmpty()) return {};
  const QDir dir(folder);
  QStringList paths;
  // The pattern is wider than the real names: "crash-old.dat" matches it and is dropped by the
  // name test.
  for (const QFileInfo& info :
       dir.entryInfoList({QStringLiteral("crash*.dat")}, QDir::Files, QDir::Time))
    if (IsCrashSnapshotName(info.fileName())) paths << info.filePath();
  return paths;
}

int RemoveStaleSnapshotClaims(const QString& folder) {
  if (folder.isEmpty()) return 0;
  const QDir dir(folder);
  int removed = 0;
  for (const QString& name : dir.entryList({QStringLiteral(".crash*.dat.lock")},
                                           QDir::Files | QDir::Hidden | QDir::System)) {
    // Cuts the leading dot and the five characters of ".lock": ".crash.dat.lock" has 15
    // characters, so mid(1, 9) gives "crash.dat".
    const QString snapshot = dir.filePath(name.mid(1, name.size() - 6));
    if (!IsCrashSnapshotName(QFileInfo(snapshot).fileName()) || QFile::exists(snapshot)) continue;
    CrashSnapshotClaim claim;
    if (!claim.Take(snapshot)) continue;  // a start that has not written yet
    // Release unlinks the lock file, so taking and dropping the claim is what removes it.
    claim.Release();
    ++removed;
  }
  return removed;
}

QString CrashSnapshotPath(const CKIVDoc& doc, const QString& fileName) {
  return QDir(doc.m_dataFolder).filePath(fileName);
}

std::optional<SnapshotJob> EncodeCrashSnapshot(const CKIVDoc& doc, const QString& fileName) {
  if (doc.m_dataFolder.isEmpty()) return std::nullopt;
  return SnapshotJob{QFile::encodeName(CrashSnapshotPath(doc, fileName)).toStdString(),
                     EncodeDataFile(doc).TakeBytes()};
}

bool WriteSnapshotJob(const SnapshotJob& job) {
  if (job.path.empty()) return false;
  // Undoes the encodeName of EncodeCrashSnapshot; the two must stay paired.
  const QString path = QFile::decodeName(QByteArray::fromStdString(job.path));
  return WriteFileSafely(path, QByteArrayView(job.bytes.data(), std::ssize(job.bytes)));
}

bool WriteCrashSnapshot(const CKIVDoc& doc, const QString& fileName) {
  const std::optional<SnapshotJob> job = EncodeCrashSnapshot(doc, fileName);
  return job && WriteSnapshotJob(*job);
}
