#include "FileBytes.h"
#include "SafeFileWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "CKIVDoc.h"
#include "CrashSnapshot.h"
#include "FixedClock.h"
#include "QStringPrinter.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "TextExports.h"

namespace {

constexpr int kTenHours = 180'000;  // samples at 5 per second
const QByteArray kOldBytes = "the file as it was before the save";

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void FillSeries(CKIVDoc& doc, int count, int seed) {
  doc.m_voltage.resize(static_cast<std::size_t>(count));
  doc.m_temperature.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    doc.m_voltage[static_cast<std::size_t>(i)] = (i * 7 + seed) % 20'000 - 10'000;
    doc.m_temperature[static_cast<std::size_t>(i)] = 25.0f + static_cast<float>(i % 9000) * 0.1f;
  }
}

// Runs body in a child process; its result is the child's exit status: 0
// when body returned true, 1 when false, -1 when the child did not exit.
int InChild(const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body() ? 0 : 1);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  const auto halfThenFail = [](QIODevice& device) {
    device.write("half a file");
    return false;
  };
  EXPECT_FALSE(WriteFileSafely(path, halfThenFail));
  EXPECT_FALSE(WriteFileSafely(dir.filePath("new.dat"), halfThenFail));
  EXPECT_FALSE(
      WriteFileSafelyByPath(dir.filePath("new.pdf"), [](const QString&) { return false; }));
  EXPECT_FALSE(WriteFileSafely(dir.filePath("none/new.dat"), QByteArrayView("x")));
  EXPECT_EQ(FileBytes(path), kOldBytes);
  EXPECT_EQ(Entries(dir.path()), QStringList{"data.dat"});
}

// Libraries such as the PDF and spreadsheet writers open the file by name,
// truncate it and write it themselves.
TEST(SafeFileWriterTest, ALibraryWritesTheTemporaryByItsPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("report.pdf");
  PutFile(path, kOldBytes);
  const bool written = WriteFileSafelyByPath(path, [&](const QString& tempPath) {
    EXPECT_EQ(QFileInfo(tempPath).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(FileBytes(path), kOldBytes) << "the old file stays until the new one is whole";
    std::FILE* file = std::fopen(QFile::encodeName(tempPath).constData(), "wb");
    if (!file) return false;
    std::fputs("%PDF-1.4", file);
    return std::fclose(file) == 0;
  });
  ASSERT_TRUE(written);
  EXPECT_EQ(FileBytes(path), "%PDF-1.4");
  EXPECT_EQ(Entries(dir.path()), QStringList{"report.pdf"});
}

TEST(SafeFileWriterTest, CleanupRemovesOnlyTemporariesNoWriterHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString stale = dir.filePath(".kivsave-0123456789abcdef.tmp");
  PutFile(stale, "left by a killed save");
  PutFile(dir.filePath(".kivsave-notours.tmp"), "x");
  PutFile(dir.filePath("notes.tmp"), "x");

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

// Every writer of a user file, each given the same document.
struct UserFileWriter {
  const char* target;  // relative to the folder
  std::function<bool(CKIVDoc&, const QString& folder)> write;
};

std::vector<UserFileWriter> UserFileWriters() {
  const auto at = [](const QString& folder, const char* name) {
    return QDir(folder).filePath(name);
  };
  return {
      {"data.dat", [=](CKIVDoc& d, const QString& f) { return SaveSeries(d, at(f, "data.dat")); }},
      {"cal.rat",
       [=](CKIVDoc& d, const QString& f) { return SaveCalibration(d, at(f, "cal.rat")); }},
      {"two.txt",
       [=](CKIVDoc& d, const QString& f) { return WriteTwoTemperatureText(d, at(f, "two.txt")); }},
      {"conc.txt",
       [=](CKIVDoc& d, const QString& f) {
         return WriteConcentrationText(d, 44.0f, at(f, "conc.txt"));
       }},
      {"crash.dat",
       [](CKIVDoc& d, const QString& f) {
         d.m_dataFolder = f;
         return WriteCrashSnapshot(d);
       }},
      {"setInfo.ssi",
       [](CKIVDoc& d, const QString& f) {
         d.m_dataFolder = f;
         return WriteSettingsFile(d, ChartRanges{});
       }},
  };
}

void FillAll(CKIVDoc& doc) {
  FillSeries(doc, kTenHours, 0);
  doc.m_calX = {1.0f, 2.0f, 3.0f};
  doc.m_calY = {2.0f, 4.0f, 6.0f};
  doc.m_concentration.assign(1000, 1.25f);
  doc.m_concUnit = kUnitPpm;
}

// A full disk, simulated by a file size limit in a child process: every
// writer reports the failure and leaves the old file, or no file, and no
// temporary.
TEST(SafeFileWriterTest, FullDiskLeavesTheOldFileAndNoTemporary) {
  CKIVDoc doc;
  FillAll(doc);
  for (const UserFileWriter& writer : UserFileWriters()) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(writer.target) + (existing ? " over an old file" : " new"));
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString target = dir.filePath(writer.target);
      if (existing) PutFile(target, kOldBytes);
      const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};  // smaller than any of the new files
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && writer.write(doc, dir.path());
      });
      EXPECT_EQ(status, 1) << "the writer must report the failure";
      EXPECT_EQ(Entries(dir.path()), existing ? QStringList{writer.target} : QStringList{});
      if (existing) {
        EXPECT_EQ(FileBytes(target), kOldBytes);
      }
    }
  }
}

// The automatic save at the end of a run never overwrites; on a full disk it
// leaves no part of a file under a run's name.
TEST(SafeFileWriterTest, FullDiskLeavesNoPartOfARunFile) {
  CKIVDoc doc;
  FillSeries(doc, kTenHours, 0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  doc.m_dataFolder = dir.path();
  ASSERT_TRUE(QDir(dir.path()).mkdir("UAE"));
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && !SaveRunData(doc, FixedClock()).isEmpty();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Entries(dir.filePath("UAE")), QStringList{});
}

TEST(SafeFileWriterTest, StartUpCleanupCoversTheDataAndRunFolders) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("UAE"));
  PutFile(dir.filePath(".kivsave-00000000000000aa.tmp"), "stale");
  PutFile(dir.filePath("UAE/.kivsave-00000000000000bb.tmp"), "stale");
  PutFile(dir.filePath("UAE/20250506143015.dat"), "a run");
  EXPECT_EQ(RemoveStaleSaveTemps(dir.path()), 2);
  EXPECT_EQ(Entries(dir.path()), QStringList{"UAE"});
  EXPECT_EQ(Entries(dir.filePath("UAE")), QStringList{"20250506143015.dat"});
  EXPECT_EQ(RemoveStaleSaveTemps(QString()), 0);
}

// Run as an ordinary user even when the tests run as root, whom permissions
// do not stop.
TEST(SafeFileWriterTest, ReadOnlyFolderLeavesTheOldFileAndSaysSo) {
  CKIVDoc doc;
  FillAll(doc);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
  const QString folder = dir.filePath("readonly");
  ASSERT_TRUE(QDir(dir.path()).mkdir("readonly"));
  for (const UserFileWriter& writer : UserFileWriters())
    PutFile(QDir(folder).filePath(writer.target), kOldBytes);
  ASSERT_TRUE(QFile::setPermissions(
      folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  const QStringList before = Entries(folder);

  const int status = InChild([&] {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return true;
    bool anyWritten = false;
    for (const UserFileWriter& writer : UserFileWriters()) anyWritten |= writer.write(doc, folder);
    return anyWritten;
  });
  EXPECT_EQ(status, 1) << "every writer must report the failure";
  EXPECT_EQ(Entries(folder), before);
  for (const QString& name : before) EXPECT_EQ(FileBytes(QDir(folder).filePath(name)), kOldBytes);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Ten hours of data saved over an existing file, the save killed at moments
// spread over its whole length: each time the file is the old one whole or
// the new one whole, and after the start-up cleanup nothing else is left.
TEST(SafeFileWriterTest, KilledSavesLeaveTheOldFileOrTheWholeNewOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("run.dat");
  CKIVDoc oldDoc;
  CKIVDoc newDoc;
  FillSeries(oldDoc, kTenHours, 1);
  FillSeries(newDoc, kTenHours, 2);
  const QByteArray oldBytes = EncodeDataFile(oldDoc).Bytes();
  const QByteArray newBytes = EncodeDataFile(newDoc).Bytes();

  // Starts a child that saves newDoc over the old file and returns its id
  // once it is about to save.
  const auto startSave = [&]() -> pid_t {
    PutFile(path, oldBytes);
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      const bool started = ::write(ready[1], "s", 1) == 1;
      ::_exit(started && SaveSeries(newDoc, path) ? 0 : 1);
    }
    ::close(ready[1]);
    char signal = 0;
    const bool started = pid > 0 && ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    return started ? pid : -1;
  };
  const auto reap = [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid ? status : -1;
  };

  // How long a whole save takes here, measured the same way, so that the
  // kills cover all of it.
  constexpr int kProbes = 3;
  std::chrono::nanoseconds saveTime{0};
  for (int i = 0; i < kProbes; ++i) {
    QElapsedTimer timer;
    const pid_t pid = startSave();
    timer.start();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(reap(pid), 0) << "an undisturbed save succeeds";
    saveTime = std::max(saveTime, std::chrono::nanoseconds(timer.nsecsElapsed()));
    ASSERT_EQ(FileBytes(path), newBytes);
  }

  constexpr int kKills = 100;
  int oldKept = 0;
  int newWhole = 0;
  for (int k = 0; k < kKills; ++k) {
    const pid_t pid = startSave();
    ASSERT_GT(pid, 0);
    // From the start to a little past the end of a typical save.
    std::this_thread::sleep_for(saveTime * k * 11 / (kKills * 10));
    ::kill(pid, SIGKILL);
    ASSERT_NE(reap(pid), -1);

    const QByteArray now = FileBytes(path);
    ASSERT_TRUE(now == oldBytes || now == newBytes)
        << "kill " << k << ": " << now.size() << " bytes, neither file";
    ++(now == oldBytes ? oldKept : newWhole);
    RemoveStaleTempFiles(dir.path());
    ASSERT_EQ(Entries(dir.path()), QStringList{"run.dat"}) << "kill " << k;
  }
  RecordProperty("OldFileKept", oldKept);
  RecordProperty("NewFileWhole", newWhole);
  std::printf("save of %d samples: %.1f ms; %d kills kept the old file, %d found the new one\n",
              kTenHours, saveTime.count() / 1e6, oldKept, newWhole);
  EXPECT_GT(oldKept, 0) << "no kill landed inside a save";
}

}  // namespace
