#include "SafeFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

const QString kTempPrefix = QStringLiteral(".kivsave-");
const QString kTempSuffix = QStringLiteral(".tmp");
constexpr int kTempHexDigits = 16;
constexpr int kMaxNameAttempts = 16;

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

QString NewTempName() {
  const quint64 random = QRandomGenerator::global()->generate64();
  return kTempPrefix + QStringLiteral("%1").arg(random, kTempHexDigits, 16, QLatin1Char('0')) +
         kTempSuffix;
}

// Writes through a symbolic link to the file it names, as an in-place write
// would, instead of replacing the link by a file.
QString ResolvedTarget(const QString& target) {
  const QFileInfo info(target);
  if (info.isSymLink()) {
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty()) return real;
  }
  return info.absoluteFilePath();
}

int OpenNoIntr(const QByteArray& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int FlockNoIntr(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Locks a fresh temporary. False when a cleanup removed it between its
// creation and the lock: the caller makes another.
bool LockFreshTemp(int fd) {
  // Where locks are not supported the save still goes on; the cleanup cannot
  // lock such a file either and so leaves it alone.
  if (FlockNoIntr(fd, LOCK_EX) != 0) return true;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SyncPath(const QByteArray& path, int flags) {
  const int fd = OpenNoIntr(path, flags);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Makes the rename itself durable. A failure here cannot be undone and the
// new file is already in place, so it is not reported.
void SyncFolder(const QString& file) {
  SyncPath(Native(QFileInfo(file).absolutePath()), O_RDONLY | O_DIRECTORY);
}

}  // namespace

SafeFileWriter::SafeFileWriter(const QString& target) : m_target(ResolvedTarget(target)) {
  const QDir folder = QFileInfo(m_target).absoluteDir();
  for (int attempt = 0; attempt < kMaxNameAttempts && m_fd < 0; ++attempt) {
    const QString path = folder.filePath(NewTempName());
    const int fd = OpenNoIntr(Native(path), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return;
    }
    if (!LockFreshTemp(fd)) {
      ::close(fd);
      continue;
    }
    m_fd = fd;
    m_tempPath = path;
  }
  if (m_fd >= 0 && !m_device.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    Discard();
    Close();
  }
}

SafeFileWriter::~SafeFileWriter() {
  Discard();
  Close();
}

bool SafeFileWriter::SyncTemp() {
  if (m_device.isOpen()) {
    const bool flushed = m_device.flush() && m_device.error() == QFileDevice::NoError;
    m_device.close();
    if (!flushed) return false;
  }
  // A library writing by path may have put a new file at the temporary's
  // name; sync what the name holds.
  struct stat byName {};
  struct stat byHandle {};
  if (::stat(Native(m_tempPath).constData(), &byName) != 0 || ::fstat(m_fd, &byHandle) != 0) {
    return false;
  }
  if (SameFile(byName, byHandle)) return ::fsync(m_fd) == 0;
  return SyncPath(Native(m_tempPath), O_RDONLY);
}

bool SafeFileWriter::Commit() {
  if (!IsOpen() || m_tempPath.isEmpty()) return false;
  if (!TakeOverTarget() || !SyncTemp() ||
      ::rename(Native(m_tempPath).constData(), Native(m_target).constData()) != 0) {
    Discard();
    Close();
    return false;
  }
  m_tempPath.clear();
  SyncFolder(m_target);
  Close();
  return true;
}

// An old file is replaced only where it could have been overwritten in
// place, and the new one keeps the permissions the user gave the old.
bool SafeFileWriter::TakeOverTarget() {
  struct stat old {};
  if (::stat(Native(m_target).constData(), &old) != 0) return errno == ENOENT;
  if (!S_ISREG(old.st_mode) || !QFileInfo(m_target).isWritable()) return false;
  return ::fchmod(m_fd, old.st_mode & 07777) == 0;
}

SafeFileWriter::NewResult SafeFileWriter::CommitNew(const QString& path) {
  if (!IsOpen() || m_tempPath.isEmpty()) return NewResult::Failed;
  if (m_device.isOpen() && !SyncTemp()) {
    Discard();
    Close();
    return NewResult::Failed;
  }
  const QByteArray from = Native(m_tempPath);
  const QByteArray to = Native(QFileInfo(path).absoluteFilePath());
  bool moved =
      ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS)) {
    // Filesystems without the exclusive rename still refuse a taken name to
    // a hard link.
    moved = ::link(from.constData(), to.constData()) == 0;
    if (moved) ::unlink(from.constData());
  }
  if (!moved) {
    if (errno == EEXIST) return NewResult::NameTaken;
    Discard();
    Close();
    return NewResult::Failed;
  }
  m_tempPath.clear();
  SyncFolder(path);
  Close();
  return NewResult::Done;
}

void SafeFileWriter::Discard() {
  if (m_tempPath.isEmpty()) return;
  m_device.close();
  ::unlink(Native(m_tempPath).constData());
  m_tempPath.clear();
}

void SafeFileWriter::Close() {
  m_device.close();
  if (m_fd >= 0) ::close(m_fd);  // releases the lock, after the name is gone
  m_fd = -1;
}

bool WriteFileSafely(const QString& path, const DeviceWrite& write) {
  SafeFileWriter writer(path);
  if (!writer.IsOpen() || !write(writer.Device())) return false;
  return writer.Commit();
}

bool WriteFileSafely(const QString& path, QByteArrayView bytes) {
  return WriteFileSafely(path, [bytes](QIODevice& device) {
    return device.write(bytes.data(), bytes.size()) == bytes.size();
  });
}

bool WriteFileSafelyByPath(const QString& path, const PathWrite& write) {
  SafeFileWriter writer(path);
  if (!writer.IsOpen() || !write(writer.TempPath())) return false;
  return writer.Commit();
}

bool IsSafeWriterTempName(const QString& fileName) {
  if (fileName.size() != kTempPrefix.size() + kTempHexDigits + kTempSuffix.size()) return false;
  if (!fileName.startsWith(kTempPrefix) || !fileName.endsWith(kTempSuffix)) return false;
  const QStringView digits = QStringView(fileName).mid(kTempPrefix.size(), kTempHexDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

int RemoveStaleTempFiles(const QString& folder) {
  const QDir dir(folder);
  const QStringList names =
      dir.entryList({kTempPrefix + u'*' + kTempSuffix}, QDir::Files | QDir::Hidden | QDir::System);
  int removed = 0;
  for (const QString& name : names) {
    if (!IsSafeWriterTempName(name)) continue;
    const QByteArray path = Native(dir.filePath(name));
    const int fd = OpenNoIntr(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // A writer that is alive holds the lock; only leftovers can be locked.
    struct stat byHandle {};
    struct stat byName {};
    if (FlockNoIntr(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &byHandle) == 0 &&
        ::lstat(path.constData(), &byName) == 0 && SameFile(byHandle, byName) &&
        ::unlink(path.constData()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}
