/*
 * Checks that a save either replaces its target as a whole or leaves it alone, using real files in
 * a temporary folder and comparing the target's bytes and often the full folder listing
 * afterwards. Content is handed over in three ways: as bytes or a device callback, as a callback
 * that gets a path, or through a SafeFileWriter held open until Commit. Failures are read back
 * through LastWriteError, which the next save on the same thread overwrites, so each check has to
 * follow the save it is about. The last tests cover removing temporaries left by saves that never
 * finished.
 */
#include "FileBytes.h"
#include "SafeFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "QStringPrinter.h"
#include "SeriesFiles.h"

namespace {

const QByteArray kOldBytes = "the file as it was before the save";

// Hidden entries are listed because the temporaries have names that begin with a dot, so comparing
// with this list also shows that none is left behind. Entries come sorted by name, and expected
// lists must be written in that order.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(SafeFileWriterTest, ReplacesAnExistingFileKeepingItsPermissionsAndLinks) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("data.dat");
  PutFile(path, kOldBytes);
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(WriteFileSafely(path, QByteArrayView("new")));
  EXPECT_EQ(FileBytes(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The mask keeps the permission, set-id and sticky bits and drops the file type that st_mode
  // also carries; without it a regular file of mode 0600 would read 0100600.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Entries(dir.path()), QStringList{"data.dat"});

  // A link is written through, not replaced by a file.
  ASSERT_TRUE(QFile::link(path, dir.filePath("link.dat")));
  ASSERT_TRUE(WriteFileSafely(dir.filePath("link.dat"), QByteArrayView("newer")));
  EXPECT_TRUE(QFileInfo(dir.filePath("link.dat")).isSymLink());
  EXPECT_EQ(FileBytes(path), "newer");

  // A folder in the way is not replaced.
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  EXPECT_FALSE(WriteFileSafely(dir.filePath("sub"), QByteArrayView("x")));
  EXPECT_TRUE(QFileInfo(dir.filePath("sub")).isDir());
  EXPECT_EQ(Entries(dir.path()), (QStringList{"data.dat", "link.dat", "sub"}));
}

TEST(SafeFileWriterTest, AWriterThatFailsLeavesTheFolderAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("data.dat");
  PutFile(path, kOldBytes);
  // Hands over some content before it reports failure, so the save has to discard bytes already
  // given to the device, not just an untouched file.
  const auto halfThenFail = [](QIODevice& device) {
    device.write("half a file");
    return false;
  };
  EXPECT_FALSE(WriteFileSafely(path, halfThenFail));
  // The same failure without an earlier file: the listing below must not show new.dat, not even an
  // empty one.
  EXPECT_FALSE(WriteFileSafely(dir.filePath("new.dat"), halfThenFail));
  EXPECT_FALSE(
      WriteFileSafelyByPath(dir.filePath("new.pdf"), [](const QString&) { return false; }));
  EXPECT_FALSE(WriteFileSafely(dir.filePath("none/new.dat"), QByteArrayView("x")));
  EXPECT_EQ(FileBytes(path), kOldBytes);
  EXPECT_EQ(Entries(dir.path()), QStringList{"data.dat"});
}

TEST(SafeFileWriterTest, AFailedSaveKeepsItsReasonUntilTheNextSave) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_FALSE(WriteFileSafely(dir.filePath("none/new.dat"), QByteArrayView("x")));
  // For a System cause the number beside it is the errno value, here that of the missing folder.
  EXPECT_EQ(LastWriteError(), (WriteError{WriteError::Cause::System, ENOENT}));
  EXPECT_EQ(WithWriteReason(QStringLiteral("数据保存失败！")),
            QStringLiteral("数据保存失败！文件夹不存在"));
  EXPECT_EQ(LastWriteError().Text(), QString::fromLocal8Bit(std::strerror(ENOENT)));

  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  EXPECT_FALSE(WriteFileSafely(dir.filePath("sub"), QByteArrayView("x")));
  EXPECT_EQ(LastWriteError().Notice(), QStringLiteral("目标是文件夹"));

  // A callback that fails on its own gives no reason, and none is made up.
  EXPECT_FALSE(WriteFileSafely(dir.filePath("a.dat"), [](QIODevice&) { return false; }));
  EXPECT_EQ(LastWriteError().cause, WriteError::Cause::Unknown);
  EXPECT_EQ(WithWriteReason(QStringLiteral("保存失败！")), QStringLiteral("保存失败！"));

  // Kept per thread: a failure elsewhere does not show here.
  std::thread([&] { WriteFileSafely(dir.filePath("none/b.dat"), QByteArrayView("x")); }).join();
  EXPECT_EQ(LastWriteError().cause, WriteError::Cause::Unknown);
  // A successful save clears the kept reason, leaving a value equal to a default WriteError.
  ASSERT_TRUE(WriteFileSafely(dir.filePath("a.dat"), QByteArrayView("x")));
  EXPECT_EQ(LastWriteError(), WriteError{});
}

TEST(SafeFileWriterTest, ReasonsInTheUsersWords) {
  using Cause = WriteError::Cause;
  // The number means errno for System and the row limit for SheetRowLimit. The first three errors
  // have wording of their own, while EIO shows the fallback to the system's text.
  const std::pair<WriteError, QString> cases[] = {
      {{Cause::System, ENOSPC}, QStringLiteral("磁盘已满")},
      {{Cause::System, EACCES}, QStringLiteral("没有写入权限")},
      {{Cause::System, EROFS}, QStringLiteral("磁盘为只读")},
      {{Cause::System, EIO}, QString::fromLocal8Bit(std::strerror(EIO))},
      {{Cause::SheetRowLimit, 1048576}, QStringLiteral("数据超出表格的行数上限 1048576")},
      {{Cause::None}, QString()},
  };
  for (const auto& [error, notice] : cases) EXPECT_EQ(error.Notice(), notice);
  EXPECT_EQ((WriteError{Cause::System, ENOSPC}).Text(),
            QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ((WriteError{Cause::SheetRowLimit, 1048576}).Text(),
            QStringLiteral("more rows than a sheet holds (1048576)"));
}

// Libraries such as the PDF and spreadsheet writers open the file by name,
// truncate it and write it themselves.
TEST(SafeFileWriterTest, ALibraryWritesTheTemporaryByItsPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("report.pdf");
  PutFile(path, kOldBytes);
  const bool written = WriteFileSafelyByPath(path, [&](const QString& tempPath) {
    // The temporary shares the target's folder and so its file system, which a rename needs to put
    // a file in place without copying it.
    EXPECT_EQ(QFileInfo(tempPath).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(FileBytes(path), kOldBytes) << "the old file stays until the new one is whole";
    std::FILE* file = std::fopen(QFile::encodeName(tempPath).constData(), "wb");
    if (!file) return false;
    std::fputs("%PDF-1.4", file);
    // The text may still sit in the stdio buffer after fputs; fclose flushes it, so its result is
    // where a write error shows.
    return std::fclose(file) == 0;
  });
  ASSERT_TRUE(written);
  EXPECT_EQ(FileBytes(path), "%PDF-1.4");
  EXPECT_EQ(Entries(dir.path()), QStringList{"report.pdf"});
}

TEST(SafeFileWriterTest, CleanupRemovesOnlyTemporariesNoWriterHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A matching name is .kivsave-, sixteen hex digits and .tmp. The two files after this one each
  // break that form and must survive the cleanup.
  const QString stale = dir.filePath(".kivsave-0123456789abcdef.tmp");
  PutFile(stale, "left by a killed save");
  PutFile(dir.filePath(".kivsave-notours.tmp"), "x");
  PutFile(dir.filePath("notes.tmp"), "x");

  // Stays open across the cleanup, so the folder holds a second temporary whose name matches but
  // which still has an owner.
  SafeFileWriter live(dir.filePath("data.dat"));
  ASSERT_TRUE(live.IsOpen());
  EXPECT_TRUE(IsSafeWriterTempName(QFileInfo(live.TempPath()).fileName()));
  live.Device().write("new");

  EXPECT_EQ(RemoveStaleTempFiles(dir.path()), 1);
  EXPECT_FALSE(QFile::exists(stale));
  EXPECT_TRUE(QFile::exists(live.TempPath())) << "a save in progress is left alone";
  ASSERT_TRUE(live.Commit());
  EXPECT_EQ(FileBytes(dir.filePath("data.dat")), "new");
  EXPECT_EQ(Entries(dir.path()), (QStringList{".kivsave-notours.tmp", "data.dat", "notes.tmp"}));
}

TEST(SafeFileWriterTest, StartUpCleanupCoversTheDataAndRunFolders) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("UAE"));
  PutFile(dir.filePath(".kivsave-00000000000000aa.tmp"), "stale");
  PutFile(dir.filePath("UAE/.kivsave-00000000000000bb.tmp"), "stale");
  PutFile(dir.filePath("UAE/20250506143015.dat"), "a run");
  // One stale file directly in the data folder and one in UAE make 2; the finished run beside the
  // second is kept.
  EXPECT_EQ(RemoveStaleSaveTemps(dir.path()), 2);
  EXPECT_EQ(Entries(dir.path()), QStringList{"UAE"});
  EXPECT_EQ(Entries(dir.filePath("UAE")), QStringList{"20250506143015.dat"});
  // QDir takes an empty path as the current folder, so a data folder that is not set needs this
  // explicit result of 0.
  EXPECT_EQ(RemoveStaleSaveTemps(QString()), 0);
}

}  // namespace
