#include "CrashSnapshot.h"

#include <QDir>

#include "CKIVDoc.h"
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

bool WriteCrashSnapshot(const CKIVDoc& doc) {
  // Without a data folder the path would fall into the working directory.
  if (doc.m_dataFolder.isEmpty()) return false;
  return EncodeDataFile(doc).WriteToFile(CrashSnapshotPath(doc));
}
