// A writer that cannot write its file, on a full disk or in a read-only
// folder, reports it with its reason and leaves the folder as it was: an old
// file whole and no temporary.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "ChildProcess.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "SafeFileWriter.h"
#include "UserFileWriters.h"

namespace {

const QByteArray kOldBytes = "the file as it was before the save";
constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kCannotDropRoot = 2;
constexpr int kFailedForAnotherReason = 3;

// The child's answer: written, or failed for the reason the system gave
// (or, for a library that does not check its writes, because what it wrote
// is not whole).
int Outcome(bool written, int reason) {
  if (written) return kWritten;
  const WriteError error = LastWriteError();
  const bool named = error == WriteError{WriteError::Cause::System, reason} ||
                     error.cause == WriteError::Cause::Incomplete;
  return named ? kFailed : kFailedForAnotherReason;
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The entries of the folder the writer writes in, before it writes: the old
// file, or nothing.
QStringList Before(const UserFileWriter& writer, bool existing) {
  return existing ? QStringList{QFileInfo(QString::fromUtf8(writer.target)).fileName()}
                  : QStringList{};
}

class FailedWriteTest : public ::testing::TestWithParam<UserFileWriter> {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // The folder of the target, made in parent, with the old file if existing.
  QString Prepare(const QString& parent, bool existing) {
    const QString target = QDir(parent).filePath(QString::fromUtf8(GetParam().target));
    const QString folder = QFileInfo(target).absolutePath();
    EXPECT_TRUE(QDir().mkpath(folder));
    if (existing) PutFile(target, kOldBytes);
    return folder;
  }

  void ExpectUnchanged(const QString& folder, bool existing) {
    EXPECT_EQ(Entries(folder), Before(GetParam(), existing));
    if (existing) {
      EXPECT_EQ(FileBytes(QDir(folder).filePath(Before(GetParam(), existing).front())), kOldBytes);
    }
  }

  QTemporaryDir dir;
};

// The size of the file the writer writes when nothing stops it.
qint64 NewSize(const UserFileWriter& writer) {
  QTemporaryDir scratch;
  if (!scratch.isValid() || !QDir(scratch.path()).mkdir("UAE") || !writer.write(scratch.path()))
    return -1;
  return QFileInfo(QDir(scratch.path()).filePath(QString::fromUtf8(writer.target))).size();
}

// A full disk, simulated by a file size limit in a child: the writes fail
// with EFBIG from the first byte, in the middle, or at the last byte.
TEST_P(FailedWriteTest, FullDiskFailsAndChangesNothing) {
  const UserFileWriter& writer = GetParam();
  const qint64 size = NewSize(writer);
  ASSERT_GT(size, 1);
  for (const bool existing : {true, false}) {
    if (existing && !writer.replaces) continue;
    for (const qint64 limit : {qint64{0}, size / 2, size - 1}) {
      SCOPED_TRACE(std::string(existing ? "over an old file" : "a new file") + ", room for " +
                   std::to_string(limit) + " of " + std::to_string(size) + " bytes");
      const QString parent =
          dir.filePath(QStringLiteral("%1-%2").arg(existing ? "old" : "new").arg(limit));
      ASSERT_TRUE(QDir().mkpath(parent));
      const QString folder = Prepare(parent, existing);
      const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = static_cast<rlim_t>(limit);
        const rlimit fileSize{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return kWritten;
        return Outcome(writer.write(parent), EFBIG);
      });
      EXPECT_EQ(status, kFailed) << "the writer must report the failure and keep its reason";
      ExpectUnchanged(folder, existing);
    }
  }
}

// Run as an ordinary user even when the tests run as root, whom permissions
// do not stop.
TEST_P(FailedWriteTest, ReadOnlyFolderFailsAndChangesNothing) {
  const UserFileWriter& writer = GetParam();
  // Let the ordinary user reach the folder.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
  const QString parent = dir.filePath("readonly");
  ASSERT_TRUE(QDir().mkdir(parent));
  const QString folder = Prepare(parent, writer.replaces);
  const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
  ASSERT_TRUE(QFile::setPermissions(parent, readOnly));

  const int status = InChild([&] {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return kCannotDropRoot;
    return Outcome(writer.write(parent), EACCES);
  });
  const auto writable = readOnly | QFile::WriteOwner;
  QFile::setPermissions(parent, writable);
  QFile::setPermissions(folder, writable);
  if (status == kCannotDropRoot) {
    GTEST_SKIP() << "running as root, and the child could not become an ordinary user: "
                    "permissions would not stop its writes";
  }
  EXPECT_EQ(status, kFailed) << "the writer must report the failure and keep its reason";
  ExpectUnchanged(folder, writer.replaces);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FailedWriteTest, ::testing::ValuesIn(UserFileWriters()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
