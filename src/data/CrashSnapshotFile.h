#pragma once
// This start's own crash snapshot: "crash-<start time>.dat" in the live
// document's data folder, under a name that no other start holds or left
// behind, claimed (CrashSnapshotClaim.h) before the first write and held until
// the program ends. A later start therefore never writes over it; it finds it
// unclaimed and offers it for recovery.
//
// A clean close removes it, since the close has dealt with the data; an
// unclean end leaves it.
//
// Threads: main thread.

#include <QString>
#include <optional>

#include "Clock.h"
#include "CrashSnapshotClaim.h"
#include "CrashSnapshotWriter.h"

class CKIVDoc;

class CrashSnapshotFile {
 public:
  explicit CrashSnapshotFile(LocalTime start) : m_start(start) {}

  // The job that writes the live document's series as this start's snapshot.
  // None while the series is empty (there is nothing to keep), without a data
  // folder, or where no name can be claimed there.
  std::optional<SnapshotJob> Encode(const CKIVDoc& live);
  // Removes the snapshot and its claim; call once the writer is idle. False,
  // with both kept, when the file cannot be removed.
  bool Remove();
  // The snapshot's path; empty until a first Encode has claimed it.
  const QString& Path() const { return m_claim.SnapshotPath(); }

 private:
  bool Claim(const QString& folder);

  LocalTime m_start;
  CrashSnapshotClaim m_claim;
};
