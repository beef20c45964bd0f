#include "CrashSnapshotFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CKIVDoc.h"
#include "CrashSnapshot.h"

std::optional<SnapshotJob> CrashSnapshotFile::Encode(const CKIVDoc& live) {
  if (live.m_voltage.empty() || live.m_dataFolder.isEmpty()) return std::nullopt;
  if (!m_claim.Held() && !Claim(live.m_dataFolder)) return std::nullopt;
  return EncodeCrashSnapshot(live, QFileInfo(Path()).fileName());
}

bool CrashSnapshotFile::Remove() {
  return !m_claim.Held() || m_claim.RemoveSnapshot();
}

// A name whose file exists belongs to an earlier start of the same second
// (or is being recovered); one whose claim is held, to a start still running.
bool CrashSnapshotFile::Claim(const QString& folder) {
  const QDir dir(folder);
  for (int attempt = 1; attempt <= kMaxSnapshotSuffix; ++attempt) {
    const QString path = dir.filePath(OwnSnapshotName(m_start, attempt));
    if (QFile::exists(path) || !m_claim.Take(path)) continue;
    // Written by a start that ended between the look and the claim.
    if (!QFile::exists(path)) return true;
    m_claim.Release();
  }
  return false;
}
