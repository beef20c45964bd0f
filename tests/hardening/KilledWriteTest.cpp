// A writer killed at any moment of a save over an existing file leaves the
// old file whole or the new one whole, and after the start-up cleanup
// nothing else.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "ChildProcess.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "SeriesFiles.h"
#include "UserFileWriters.h"

namespace {

using Nanoseconds = std::chrono::duration<double, std::nano>;

// Larger than some of the new files and smaller than others, and of no
// writer's format.
QByteArray OldContent() {
  return QByteArray("the file as it was before the save\r\n").repeated(4000);
}

// The files under folder, relative to it, hidden ones included.
QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

class KilledWriteTest : public ::testing::TestWithParam<UserFileWriter> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(kRunDataFolderName)));
    target = dir.filePath(QString::fromUtf8(GetParam().target));
  }

  // Puts the old state back: the old file, or for a writer that never
  // replaces a file, none.
  void RestoreOld() {
    if (GetParam().replaces) {
      PutFile(target, OldContent());
    } else {
      QFile::remove(target);
    }
  }

  pid_t StartWrite() {
    RestoreOld();
    const QString folder = dir.path();
    return StartChild([&] { return GetParam().write(folder); });
  }

  QTemporaryDir dir;
  QString target;
};

TEST_P(KilledWriteTest, LeavesTheOldFileOrTheWholeNewOne) {
  const UserFileWriter& writer = GetParam();
  const auto content = [&](const QByteArray& file) {
    return writer.content ? writer.content(file) : file;
  };

  // Undisturbed writes give the new file and how long a write takes here,
  // measured the same way, so that the kills cover all of it.
  constexpr int kProbes = 3;
  QByteArray newBytes;
  Nanoseconds writeTime{0};
  for (int i = 0; i < kProbes; ++i) {
    QElapsedTimer timer;
    const pid_t pid = StartWrite();
    timer.start();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(Reap(pid), 0) << "an undisturbed write succeeds";
    writeTime = std::max(writeTime, Nanoseconds(timer.nsecsElapsed()));
    const QByteArray written = FileBytes(target);
    if (i == 0) newBytes = written;
    ASSERT_FALSE(content(written).isEmpty());
    ASSERT_TRUE(content(written) == content(newBytes))
        << "the writer must write the same file each time";
    ASSERT_EQ(FilesUnder(dir.path()), QStringList{writer.target});
  }
  ASSERT_NE(newBytes, OldContent());
  const QByteArray newContent = content(newBytes);
  ASSERT_NE(content(newBytes.chopped(1)), newContent) << "a file cut short must tell";

  // Stepped from the start to a little past the end of a typical write, with
  // a random offset within each step; seeded, so that a failure repeats.
  std::mt19937 random(static_cast<unsigned>(qHash(QByteArray(writer.name))));
  std::uniform_real_distribution<double> withinStep(0.0, 1.0);
  int oldKept = 0;
  int newWhole = 0;
  int temporariesLeft = 0;
  for (int k = 0; k < writer.kills; ++k) {
    const pid_t pid = StartWrite();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(writeTime * 1.1 * (k + withinStep(random)) / writer.kills);
    ::kill(pid, SIGKILL);
    Reap(pid);

    const bool there = QFile::exists(target);
    const QByteArray now = there ? FileBytes(target) : QByteArray();
    const bool old = writer.replaces ? now == OldContent() : !there;
    ASSERT_TRUE(old || (there && content(now) == newContent))
        << "kill " << k << ": " << now.size() << " bytes, neither the old file nor the new one";
    ++(old ? oldKept : newWhole);
    temporariesLeft += RemoveStaleSaveTemps(dir.path());
    ASSERT_EQ(FilesUnder(dir.path()), there ? QStringList{writer.target} : QStringList{})
        << "kill " << k;
  }
  RecordProperty("OldFileKept", oldKept);
  RecordProperty("NewFileWhole", newWhole);
  RecordProperty("TemporariesLeft", temporariesLeft);
  std::printf(
      "%-19s %9lld bytes in %7.1f ms: %3d kills, %3d kept the old file (%3d mid-write), "
      "%3d found the new one\n",
      writer.name, static_cast<long long>(newBytes.size()), writeTime.count() / 1e6, writer.kills,
      oldKept, temporariesLeft, newWhole);
  EXPECT_GT(oldKept, 0) << "no kill landed inside a write";
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, KilledWriteTest, ::testing::ValuesIn(UserFileWriters()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
