// Each start's own crash snapshot: when it is due, its name, the claim that
// keeps other starts off it while it runs, and what a killed start leaves.

#include "CrashSnapshot.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include <gtest/gtest.h>
#include "CKIVDoc.h"
#include "CrashSnapshotClaim.h"
#include "CrashSnapshotFile.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "SeriesFiles.h"

namespace {

// Shared by the tests on purpose: starts with the same second compete for the same name,
// crash-20261218093005.dat.
const LocalTime kStart{2026, 12, 18, 9, 30, 5};

// Gives each test a fresh temporary folder and a document that saves into it, so the claims and
// snapshots of one test cannot take names from another.
class CrashSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    live.m_dataFolder = dir.path();
  }
  void Sample(int count) {
    for (int i = 0; i < count; ++i) {
      // Each voltage is its own index, so a lost or repeated sample would shift the values that
      // follow.
      live.m_voltage.push_back(static_cast<std::int32_t>(live.m_voltage.size()));
      live.m_temperature.push_back(25.5f);
    }
  }
  QString In(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Encodes and writes in the calling thread, without the background writer, so the file is there
  // on return. False also covers the case where Encode has no job to give.
  static bool Write(CrashSnapshotFile& own, const CKIVDoc& doc) {
    std::optional<SnapshotJob> job = own.Encode(doc);
    return job && WriteSnapshotJob(*job);
  }
  QStringList Visible() const { return QDir(dir.path()).entryList(QDir::Files); }
  // Claim files start with a dot and are missing from Visible; this list shows them as well.
  QStringList Hidden() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  QTemporaryDir dir;
  CKIVDoc live;
};

// A child that holds the claim file's lock the way a running start does, and
// is then killed: the kernel drops the lock with it.
class LockHolder {
 public:
  // Returns only after the child has reported over the pipe whether it holds the lock, so a test
  // never races against the child. Check Locked before relying on it.
  explicit LockHolder(const QString& lockPath) {
    // Encoded before the fork, which leaves the child with nothing but plain system calls to make.
    const QByteArray path = QFile::encodeName(lockPath);
    int ready[2];
    if (::pipe(ready) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0666);
      const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      // The child must neither return into the test nor close the descriptor, as the lock lasts
      // only while the file stays open.
      for (;;) ::pause();
    }
    // Starts as a failure, so a child that ends without reporting counts as not locked.
    char ok = '0';
    (void)!::read(ready[0], &ok, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    m_locked = ok == '1';
  }
  ~LockHolder() { Kill(); }
  bool Locked() const { return m_locked; }
  void Kill() {
    // A pid of -1 must not reach kill, which would then signal every process it is allowed to.
    // This also makes the destructor harmless after an explicit Kill.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    // Set after waitpid has reaped the child; by then its descriptors are closed and the lock is
    // free.
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  bool m_locked = false;
};

}  // namespace

TEST(CrashSnapshotSchedule, IsDueEveryMinuteAndLessOftenPastADayOfSamples) {
  struct Case {
    std::int64_t samples;
    std::vector<int> due;
  };
  // A minute is 300 ticks and a day 432,000 samples, which is five per second. At two days the
  // interval doubles to 600 ticks, so tick 900 is not due and the next would be 1200.
  const Case cases[] = {
      {0, {300, 600, 900}},
      {432'000, {300, 600, 900}},  // a day: still every minute
      {864'000, {600}},            // two days: every two minutes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    std::int32_t ticks = 0;
    std::vector<int> due;
    for (int tick = 1; tick <= 900; ++tick)
      if (CountSnapshotTick(ticks, c.samples)) due.push_back(tick);
    EXPECT_EQ(due, c.due);
  }
}

TEST(CrashSnapshotNames, EachStartHasItsOwnDataFileName) {
  EXPECT_EQ(OwnSnapshotName(kStart), "crash-20261218093005.dat");
  EXPECT_EQ(OwnSnapshotName(kStart, 2), "crash-20261218093005_2.dat");
  struct Case {
    const char* name;
    bool snapshot;
  };
  // The whole name has to match, case included: fourteen digits, then an optional underscore and
  // number. Claim files must not match, or they would be listed as snapshots.
  const Case cases[] = {
      {"crash.dat", true},
      {"crash-20261218093005.dat", true},
      {"crash-20261218093005_12.dat", true},
      {"crash-2026.dat", false},
      {"crash-20261218093005.dat.lock", false},
      {".crash-20261218093005.dat.lock", false},
      {"mycrash.dat", false},
      {"crash-20261218093005.DAT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(IsCrashSnapshotName(name), c.snapshot);
    // A snapshot opens as the data file it is.
    if (c.snapshot) EXPECT_EQ(FileKindOf(name), FileKind::Data);
  }
}

TEST_F(CrashSnapshotTest, HoldsTheWholeSeriesAndReplacesOnlyItsOwnEarlierOne) {
  CrashSnapshotFile own(kStart);
  EXPECT_FALSE(own.Encode(live));  // nothing recorded yet: nothing to keep
  // No name is claimed until there is something to save, so a start that records nothing leaves no
  // files behind.
  EXPECT_TRUE(own.Path().isEmpty());
  std::int32_t ticks = 0;
  int written = 0;
  for (int tick = 1; tick <= 900; ++tick) {
    Sample(1);
    if (CountSnapshotTick(ticks, live.SampleCount())) {
      ASSERT_TRUE(Write(own, live));
      ++written;
    }
  }
  EXPECT_EQ(written, 3);
  EXPECT_EQ(own.Path(), In("crash-20261218093005.dat"));
  const QByteArray bytes = FileBytes(own.Path());
  // A four-byte count is followed by eight bytes per sample, voltage then temperature. The last
  // write falls on tick 900, so all 900 samples are in it: 84030000 is 900, and 0000CC41 is 25.5.
  EXPECT_EQ(bytes.size(), 4 + 8 * 900);
  EXPECT_EQ(bytes.left(12), Hex("84030000 00000000 0000CC41"));
  EXPECT_EQ(Visible(), QStringList{"crash-20261218093005.dat"});
  EXPECT_EQ(Hidden(), (QStringList{".crash-20261218093005.dat.lock", "crash-20261218093005.dat"}));

  // The clean close: the snapshot and its claim go.
  EXPECT_TRUE(own.Remove());
  EXPECT_TRUE(Hidden().isEmpty());
}

TEST_F(CrashSnapshotTest, StartsInTheSameSecondNeverShareOrReplaceASnapshot) {
  Sample(3);
  CrashSnapshotFile first(kStart);
  ASSERT_TRUE(Write(first, live));
  const QByteArray firstBytes = FileBytes(first.Path());

  CKIVDoc second;
  second.m_dataFolder = dir.path();
  second.m_voltage = {7};
  second.m_temperature = {8.0f};
  {
    // Running beside the first, then ended without its close (killed).
    CrashSnapshotFile beside(kStart);
    // The first start still holds the plain name, so this one moves on to the suffix _2. Leaving
    // the block without Remove keeps its snapshot on disk.
    ASSERT_TRUE(Write(beside, second));
    EXPECT_EQ(beside.Path(), In("crash-20261218093005_2.dat"));
  }
  // A third start finds both names taken, the second one's by its file alone.
  CrashSnapshotFile third(kStart);
  ASSERT_TRUE(Write(third, live));
  EXPECT_EQ(third.Path(), In("crash-20261218093005_3.dat"));

  EXPECT_EQ(FileBytes(In("crash-20261218093005.dat")), firstBytes);
  EXPECT_EQ(FileBytes(In("crash-20261218093005_2.dat")), Hex("01000000 07000000 00000041"));
  EXPECT_EQ(CrashSnapshotsIn(dir.path()).size(), 3);
}

TEST_F(CrashSnapshotTest, AClaimIsHeldUntilItsHolderEndsHoweverItEnds) {
  const QString snapshot = In("crash-20261218093005.dat");
  CrashSnapshotClaim mine;
  ASSERT_TRUE(mine.Take(snapshot));
  CrashSnapshotClaim other;
  EXPECT_FALSE(other.Take(snapshot));  // a second holder, even in this process
  mine.Release();
  EXPECT_FALSE(QFile::exists(ClaimFilePath(snapshot)));
  EXPECT_TRUE(other.Take(snapshot));
  // Frees the name again, so that the child below can create and lock the claim file itself.
  other.Release();

  LockHolder killed(ClaimFilePath(snapshot));
  ASSERT_TRUE(killed.Locked());
  EXPECT_FALSE(mine.Take(snapshot));
  killed.Kill();
  EXPECT_TRUE(QFile::exists(ClaimFilePath(snapshot)));  // left behind, but free
  // The existence of a claim file means nothing by itself; only the lock on it counts, so a
  // leftover file is taken over.
  EXPECT_TRUE(mine.Take(snapshot));
}

TEST_F(CrashSnapshotTest, OnlyFreeClaimsWithoutASnapshotAreCleanedUp) {
  const QString leftover = In("crash-20261218093005.dat");  // killed before its first write
  const QString withFile = In("crash-20261218093006.dat");
  const QString running = In("crash-20261218093007.dat");
  PutFile(ClaimFilePath(leftover), {});
  PutFile(ClaimFilePath(withFile), {});
  PutFile(withFile, Hex("00000000"));
  CrashSnapshotClaim held;
  ASSERT_TRUE(held.Take(running));

  // Only the first claim goes. The second is free but its snapshot exists, and the third has no
  // snapshot yet but is held by a running start.
  EXPECT_EQ(RemoveStaleSnapshotClaims(dir.path()), 1);
  EXPECT_FALSE(QFile::exists(ClaimFilePath(leftover)));
  EXPECT_TRUE(QFile::exists(ClaimFilePath(withFile)));
  EXPECT_TRUE(QFile::exists(ClaimFilePath(running)));
}

// The folder "gone" is never created, and an empty folder name gives no place either. Encode then
// returns no job instead of failing later at the write.
TEST_F(CrashSnapshotTest, NoSnapshotWhereNoNameCanBeClaimed) {
  Sample(2);
  live.m_dataFolder = In("gone");
  CrashSnapshotFile own(kStart);
  EXPECT_FALSE(own.Encode(live));
  live.m_dataFolder.clear();
  EXPECT_FALSE(own.Encode(live));
  EXPECT_TRUE(own.Remove());  // nothing claimed, nothing to remove
}

TEST_F(CrashSnapshotTest, SnapshotsAreListedNewestFirst) {
  PutFile(In("crash.dat"), Hex("00000000"));
  PutFile(In("crash-20261218093005.dat"), Hex("00000000"));
  PutFile(In("data1.dat"), Hex("00000000"));
  QFile old(In("crash.dat"));
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  // Files written moments apart may carry the same time, so one is set back a day to make the
  // order certain. Qt needs the file open for this.
  ASSERT_TRUE(
      old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
  EXPECT_EQ(CrashSnapshotsIn(dir.path()),
            (QStringList{In("crash-20261218093005.dat"), In("crash.dat")}));
}
