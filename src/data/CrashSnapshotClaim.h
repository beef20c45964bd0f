#pragma once
// Holds a crash snapshot against every other start of the program: a hidden
// lock file beside the snapshot (".<name>.lock"), held open and locked
// (flock) for as long as the claim lives. The kernel drops the lock however
// the process ends, so a lock that can be taken marks a snapshot that no
// running program writes or shows: one an earlier start left behind.
//
// The program claims its own snapshot before it first writes it, and start-up
// claims each snapshot it offers for recovery while the user decides, and for
// as long as the opened page shows it.
//
// Threads: the owner's (the main thread). Move-only.

#include <QString>

class CrashSnapshotClaim {
 public:
  CrashSnapshotClaim() = default;
  ~CrashSnapshotClaim() { Release(); }
  CrashSnapshotClaim(CrashSnapshotClaim&& other) noexcept;
  CrashSnapshotClaim& operator=(CrashSnapshotClaim&& other) noexcept;
  CrashSnapshotClaim(const CrashSnapshotClaim&) = delete;
  CrashSnapshotClaim& operator=(const CrashSnapshotClaim&) = delete;

  // Takes the claim of the snapshot at snapshotPath (releasing any held
  // before). False when another claim holds it, in this process or another,
  // or when the lock file cannot be made (folder gone, read-only).
  bool Take(const QString& snapshotPath);
  // Drops the claim and removes its lock file; the snapshot stays.
  void Release();
  // Removes the snapshot, then drops the claim. False, with the claim still
  // held and the file in place, when the file cannot be removed.
  bool RemoveSnapshot();

  bool Held() const { return m_fd >= 0; }
  // Empty unless held.
  const QString& SnapshotPath() const { return m_snapshot; }

 private:
  QString m_snapshot;
  QString m_lockPath;
  int m_fd = -1;
};

// ".<name>.lock" beside the snapshot.
QString ClaimFilePath(const QString& snapshotPath);
// True for the names ClaimFilePath gives.
bool IsClaimFileName(const QString& fileName);
