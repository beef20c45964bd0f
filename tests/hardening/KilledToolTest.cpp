// kiv7000-tool killed while it writes an output leaves its temporary beside
// it; the next run of the tool that writes in that folder removes it, but
// never the temporary of a save that another living process is making. On a
// full disk the tool's error line says so.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <thread>

#include "BinaryWriter.h"
#include "ChildProcess.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "SafeFileWriter.h"
#include "ToolCommands.h"

namespace {

constexpr int kLongRunSamples = 1'000'000;  // a CSV of some 20 MB
constexpr int kKillAttempts = 20;
constexpr auto kPollStep = std::chrono::microseconds(200);
constexpr qint64 kGiveUpMs = 20'000;

QStringList Temporaries(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".kivsave-*.tmp")}, QDir::Files | QDir::Hidden);
}

// Waits until the folder holds more temporaries than it had; false when the
// child ended (or took too long) first.
bool WaitForNewTemporary(const QString& folder, qsizetype had, pid_t child) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kGiveUpMs) {
    if (Temporaries(folder).size() > had) return true;
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return false;
}

// Waits until the file exists; false when the child ended (or took too long)
// first.
bool WaitForFile(const QString& path, pid_t child) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kGiveUpMs) {
    if (QFile::exists(path)) return true;
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return false;
}

int RunToolIn(const QStringList& args) {
  ToolOutput out;
  return RunTool(args, out);
}

class KilledToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(Out()));
    std::vector<std::int32_t> voltage(kLongRunSamples);
    std::vector<float> temperature(kLongRunSamples);
    for (int i = 0; i < kLongRunSamples; ++i) {
      voltage[static_cast<std::size_t>(i)] = i % 5000 - 2500;
      temperature[static_cast<std::size_t>(i)] = 25.0f + static_cast<float>(i % 9000) * 0.1f;
    }
    BinaryWriter writer;
    writer.WriteInt32(kLongRunSamples);
    writer.WritePairs(voltage, temperature);
    ASSERT_TRUE(writer.WriteToFile(Data()));
  }

  QString Out() const { return dir.filePath(QStringLiteral("out")); }
  QString Data() const { return dir.filePath(QStringLiteral("run.dat")); }
  QStringList Export(const QString& name) const {
    return {"export", Data(), "--to", "csv", QDir(Out()).filePath(name)};
  }

  // Kills an export in the middle of its write; false if every attempt
  // finished first.
  bool KillAnExportMidWrite() {
    for (int attempt = 0; attempt < kKillAttempts; ++attempt) {
      const pid_t pid = StartChild([&] { return RunToolIn(Export("killed.csv")) == kExitOk; });
      if (pid < 0) return false;
      const bool writing = WaitForNewTemporary(Out(), 0, pid);
      if (writing) ::kill(pid, SIGKILL);
      Reap(pid);
      if (writing && !Temporaries(Out()).isEmpty()) return true;
      QFile::remove(QDir(Out()).filePath("killed.csv"));
    }
    return false;
  }

  QTemporaryDir dir;
};

TEST_F(KilledToolTest, NextRunRemovesTheLeftoverButNotASaveInProgress) {
  ASSERT_TRUE(KillAnExportMidWrite()) << "no kill landed inside the write";
  const QStringList leftover = Temporaries(Out());
  ASSERT_EQ(leftover.size(), 1);
  EXPECT_FALSE(QFile::exists(QDir(Out()).filePath("killed.csv")));

  // Another process, alive, in the middle of a save in the same folder. It
  // says so once its temporary is locked: before that a cleanup may take the
  // fresh file, and the writer makes another under a new name.
  const QString ready = dir.filePath(QStringLiteral("busy.ready"));
  const pid_t saving = StartChild([&] {
    SafeFileWriter writer(QDir(Out()).filePath("busy.csv"));
    QFile(ready).open(QIODevice::WriteOnly);
    ::pause();  // until killed
    return writer.IsOpen();
  });
  ASSERT_GT(saving, 0);
  ASSERT_TRUE(WaitForFile(ready, saving));
  QStringList inProgress = Temporaries(Out());
  inProgress.removeAll(leftover.front());
  ASSERT_EQ(inProgress.size(), 1);

  EXPECT_EQ(RunToolIn({"export", Data(), "--to", "csv", QDir(Out()).filePath("next.csv"), "--range",
                       "0:9"}),
            kExitOk);
  EXPECT_EQ(Temporaries(Out()), inProgress) << "the leftover goes, the save in progress stays";
  EXPECT_TRUE(QFile::exists(QDir(Out()).filePath("next.csv")));

  ::kill(saving, SIGKILL);
  Reap(saving);
  EXPECT_EQ(RemoveStaleTempFiles(Out()), 1);
}

// A full disk, as a file size limit in a child: the write fails with EFBIG
// and the line names it.
TEST_F(KilledToolTest, AFullDiskIsNamedInTheErrorLine) {
  const QString target = QDir(Out()).filePath("full.csv");
  constexpr int kNamed = 0;
  constexpr int kUnnamed = 1;
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kUnnamed;
    ToolOutput out;
    const int exit = RunTool({"export", Data(), "--to", "csv", target}, out);
    const QString expected = QStringLiteral("kiv7000-tool: cannot write %1: %2\n")
                                 .arg(target, QString::fromLocal8Bit(std::strerror(EFBIG)));
    return exit == kExitUnreadable && out.err == expected ? kNamed : kUnnamed;
  });
  EXPECT_EQ(status, kNamed);
  EXPECT_TRUE(QDir(Out()).isEmpty());
}

}  // namespace
