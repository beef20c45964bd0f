#include "SafeFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct WriteText {
  Q_DECLARE_TR_FUNCTIONS(SafeFileWriter)
};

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

thread_local WriteError t_lastError;

WriteError SystemError(int error) {
  return {WriteError::Cause::System, error};
}

// The error of a failed call, or fallback where the call left none.
int ErrorOr(int error, int fallback) {
  return error != 0 ? error : fallback;
}

QString SystemText(int error) {
  char buffer[256] = {};
  // The GNU strerror_r, which may return a static text instead of filling buffer.
  return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

}  // namespace

QString WriteError::Notice() const {
  switch (cause) {
    case Cause::None:
    case Cause::Unknown:
      return {};
    case Cause::SheetRowLimit:
      return WriteText::tr("数据超出表格的行数上限 %1").arg(code);
    case Cause::Incomplete:
      return WriteText::tr("文件未能完整写入，磁盘可能已满");
    case Cause::Described:
      return detail;
    case Cause::System:
      break;
  }
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      return WriteText::tr("磁盘已满");
    case EFBIG:
      return WriteText::tr("文件超出允许的大小");
    case EACCES:
    case EPERM:
      return WriteText::tr("没有写入权限");
    case EROFS:
      return WriteText::tr("磁盘为只读");
    case ENOENT:
    case ENOTDIR:
      return WriteText::tr("文件夹不存在");
    case EISDIR:
      return WriteText::tr("目标是文件夹");
    case ENAMETOOLONG:
      return WriteText::tr("文件名过长");
    default:
      return SystemText(static_cast<int>(code));
  }
}

QString WriteError::Text() const {
  switch (cause) {
    case Cause::System:
      return SystemText(static_cast<int>(code));
    case Cause::SheetRowLimit:
      return QStringLiteral("more rows than a sheet holds (%1)").arg(code);
    case Cause::Incomplete:
      return QStringLiteral("the file came out incomplete (disk full?)");
    case Cause::Described:
      return detail;
    case Cause::None:
    case Cause::Unknown:
      break;
  }
  return {};
}

WriteError LastWriteError() {
  return t_lastError;
}

void SetLastWriteError(const WriteError& error) {
  t_lastError = error;
}

QString WithWriteReason(const QString& message) {
  const QString reason = LastWriteError().Notice();
  if (reason.isEmpty()) return message;
  // Chinese runs the two together after the message's "！"; English needs a
  // blank between them.
  //: A failed save's message, then why it failed.
  return WriteText::tr("%1%2").arg(message, reason);
}

SafeFileWriter::SafeFileWriter(const QString& target) : m_target(ResolvedTarget(target)) {
  SetLastWriteError({});
  const QDir folder = QFileInfo(m_target).absoluteDir();
  int error = EEXIST;  // what is left when every name tried was taken
  for (int attempt = 0; attempt < kMaxNameAttempts && m_fd < 0; ++attempt) {
    const QString path = folder.filePath(NewTempName());
    const int fd = OpenNoIntr(Native(path), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      error = errno;
      if (error == EEXIST) continue;
      break;
    }
    if (!LockFreshTemp(fd)) {
      ::close(fd);
      continue;
    }
    m_fd = fd;
    m_tempPath = path;
  }
  if (m_fd < 0) {
    SetLastWriteError(SystemError(error));
    return;
  }
  if (!m_device.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    SetLastWriteError({WriteError::Cause::Unknown});
    Discard();
    Close();
  }
}

SafeFileWriter::~SafeFileWriter() {
  Discard();
  Close();
}

int SafeFileWriter::SyncTemp() {
  if (m_device.isOpen()) {
    const bool flushed = m_device.flush() && m_device.error() == QFileDevice::NoError;
    const int error = errno;
    m_device.close();
    if (!flushed) return ErrorOr(error, EIO);
  }
  // A library writing by path may have put a new file at the temporary's
  // name; sync what the name holds.
  struct stat byName {};
  struct stat byHandle {};
  if (::stat(Native(m_tempPath).constData(), &byName) != 0 || ::fstat(m_fd, &byHandle) != 0) {
    return errno;
  }
  if (SameFile(byName, byHandle)) return ::fsync(m_fd) == 0 ? 0 : errno;
  return SyncPath(Native(m_tempPath), O_RDONLY) ? 0 : ErrorOr(errno, EIO);
}

bool SafeFileWriter::Commit() {
  if (!IsOpen() || m_tempPath.isEmpty()) {
    if (LastWriteError().cause == WriteError::Cause::None)
      SetLastWriteError({WriteError::Cause::Unknown});
    return false;
  }
  int error = TakeOverTarget();
  if (error == 0) error = SyncTemp();
  if (error == 0 && ::rename(Native(m_tempPath).constData(), Native(m_target).constData()) != 0)
    error = errno;
  if (error != 0) {
    FailWith(error);
    return false;
  }
  m_tempPath.clear();
  SyncFolder(m_target);
  Close();
  return true;
}

// An old file is replaced only where it could have been overwritten in
// place, and the new one keeps the permissions the user gave the old.
int SafeFileWriter::TakeOverTarget() {
  struct stat old {};
  if (::stat(Native(m_target).constData(), &old) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(old.st_mode)) return EISDIR;
  if (!S_ISREG(old.st_mode)) return EINVAL;
  if (!QFileInfo(m_target).isWritable()) return EACCES;
  return ::fchmod(m_fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

void SafeFileWriter::FailWith(int error) {
  SetLastWriteError(SystemError(error));
  Discard();
  Close();
}

SafeFileWriter::NewResult SafeFileWriter::CommitNew(const QString& path) {
  if (!IsOpen() || m_tempPath.isEmpty()) return NewResult::Failed;
  if (const int error = m_device.isOpen() ? SyncTemp() : 0; error != 0) {
    FailWith(error);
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
    const int error = errno;
    if (error == EEXIST) return NewResult::NameTaken;
    FailWith(error);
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

namespace {

// The reason a callback gave, or else the errno of the last failed call,
// which is the best there is (a full disk, mostly: a short write leaves the
// device without an error of its own, but errno set).
WriteError ReasonOfFailedWrite(int error, bool deviceFailed) {
  if (LastWriteError().cause != WriteError::Cause::None) return LastWriteError();
  if (error != 0) return SystemError(error);
  if (deviceFailed) return SystemError(EIO);
  return {WriteError::Cause::Unknown};
}

}  // namespace

bool WriteFileSafely(const QString& path, const DeviceWrite& write) {
  SafeFileWriter writer(path);
  if (!writer.IsOpen()) return false;
  errno = 0;
  if (!write(writer.Device())) {
    const int error = errno;
    SetLastWriteError(ReasonOfFailedWrite(error, writer.DeviceFailed()));
    return false;
  }
  return writer.Commit();
}

bool WriteFileSafely(const QString& path, QByteArrayView bytes) {
  return WriteFileSafely(path, [bytes](QIODevice& device) {
    return device.write(bytes.data(), bytes.size()) == bytes.size();
  });
}

bool WriteFileSafelyByPath(const QString& path, const PathWrite& write) {
  SafeFileWriter writer(path);
  if (!writer.IsOpen()) return false;
  errno = 0;
  if (!write(writer.TempPath())) {
    SetLastWriteError(ReasonOfFailedWrite(errno, false));
    return false;
  }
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
