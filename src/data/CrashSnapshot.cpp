#include "CrashSnapshot.h"

#include <QDir>
#include <QFile>

#include "CKIVDoc.h"
#include "SafeFileWriter.h"
#include "SeriesFiles.h"

bool CountSnapshotTick(std::int32_t& ticks) {
  ticks += 1;
  if (ticks <= kSnapshotTickLimit) return false;
  ticks = 0;
  return true;
}

QString CrashSnapshotPath(const CKIVDoc& doc) {
  return QDir(doc.m_dataFolder).filePath(QString::fromLatin1(kCrashSnapshotName));
}

std::optional<SnapshotJob> EncodeCrashSnapshot(const CKIVDoc& doc) {
  if (doc.m_dataFolder.isEmpty()) return std::nullopt;
  return SnapshotJob{QFile::encodeName(CrashSnapshotPath(doc)).toStdString(),
                     EncodeDataFile(doc).TakeBytes()};
}

bool WriteSnapshotJob(const SnapshotJob& job) {
  if (job.path.empty()) return false;
  const QString path = QFile::decodeName(QByteArray::fromStdString(job.path));
  return WriteFileSafely(path, QByteArrayView(job.bytes.data(), std::ssize(job.bytes)));
}

bool WriteCrashSnapshot(const CKIVDoc& doc) {
  const std::optional<SnapshotJob> job = EncodeCrashSnapshot(doc);
  return job && WriteSnapshotJob(*job);
}
