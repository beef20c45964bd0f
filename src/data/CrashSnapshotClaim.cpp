#include "CrashSnapshotClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

namespace {

const QString kClaimSuffix = QStringLiteral(".lock");
// A release by another start may remove the lock file between our open and
// our lock; the next attempt makes a fresh one.
constexpr int kClaimAttempts = 4;

int OpenLockFile(const QByteArray& path) {
  int fd;
  do {
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

enum class LockResult { Locked, HeldElsewhere };

LockResult LockFile(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockResult::Locked;
  // Where the file system has no locks the claim still goes on, so that a
  // snapshot is kept all the same; it only cannot be told from a live one.
  return errno == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Locked;
}

// The name still names the file we locked, and it was not removed meanwhile.
bool StillNamed(int fd, const QByteArray& path) {
  struct stat byHandle {};
  struct stat byName {};
  return ::fstat(fd, &byHandle) == 0 && byHandle.st_nlink > 0 &&
         ::lstat(path.constData(), &byName) == 0 && byHandle.st_dev == byName.st_dev &&
         byHandle.st_ino == byName.st_ino;
}

}  // namespace

QString ClaimFilePath(const QString& snapshotPath) {
  const QFileInfo info(snapshotPath);
  return info.dir().filePath(u'.' + info.fileName() + kClaimSuffix);
}

bool IsClaimFileName(const QString& fileName) {
  return fileName.size() > 1 + kClaimSuffix.size() && fileName.startsWith(u'.') &&
         fileName.endsWith(kClaimSuffix);
}

CrashSnapshotClaim::CrashSnapshotClaim(CrashSnapshotClaim&& other) noexcept
    : m_snapshot(std::move(other.m_snapshot)),
      m_lockPath(std::move(other.m_lockPath)),
      m_fd(std::exchange(other.m_fd, -1)) {}

CrashSnapshotClaim& CrashSnapshotClaim::operator=(CrashSnapshotClaim&& other) noexcept {
  if (this == &other) return *this;
  Release();
  m_snapshot = std::move(other.m_snapshot);
  m_lockPath = std::move(other.m_lockPath);
  m_fd = std::exchange(other.m_fd, -1);
  return *this;
}

bool CrashSnapshotClaim::Take(const QString& snapshotPath) {
  Release();
  const QString lockPath = ClaimFilePath(snapshotPath);
  const QByteArray native = QFile::encodeName(lockPath);
  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    const int fd = OpenLockFile(native);
    if (fd < 0) return false;
    if (LockFile(fd) == LockResult::HeldElsewhere) {
      ::close(fd);
      return false;
    }
    if (!StillNamed(fd, native)) {
      ::close(fd);
      continue;
    }
    m_fd = fd;
    m_snapshot = snapshotPath;
    m_lockPath = lockPath;
    return true;
  }
  return false;
}

void CrashSnapshotClaim::Release() {
  if (m_fd < 0) return;
  // Removed while still locked: nobody else can hold this name meanwhile.
  ::unlink(QFile::encodeName(m_lockPath).constData());
  ::close(m_fd);
  m_fd = -1;
  m_snapshot.clear();
  m_lockPath.clear();
}

bool CrashSnapshotClaim::RemoveSnapshot() {
  if (m_fd < 0) return false;
  const QByteArray native = QFile::encodeName(m_snapshot);
  if (::unlink(native.constData()) != 0 && errno != ENOENT) return false;
  Release();
  return true;
}
