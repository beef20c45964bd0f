// Start-up after an unclean end: the snapshots earlier starts left are offered
// for recovery, and opened, kept or deleted as the user answers.

#include "SnapshotRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "CKIVApp.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CrashSnapshot.h"
#include "CrashSnapshotClaim.h"
#include "FileBytes.h"
#include "ScriptedPrompts.h"

namespace {

// Three samples: 100 µV at 25.5 ℃, 200 at 26, 300 at 26.5.
const QByteArray kThreeSamples =
    Hex("03000000 64000000 0000CC41 C8000000 0000D041 2C010000 0000D441");

class SnapshotRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(Folder()));
  }
  QString Folder() const { return dir.filePath("KIV-7000 Data/5013"); }
  QString In(const QString& name) const { return QDir(Folder()).filePath(name); }
  std::unique_ptr<CKIVApp> Start() {
    AppOptions o;
    o.dataRoot = dir.path();
    o.instrumentPort = 0;
    o.flowPort = 0;
    auto app = std::make_unique<CKIVApp>(o, &prompts, dir.filePath("profile.ini"));
    EXPECT_TRUE(app->InitInstance());
    return app;
  }
  std::vector<PromptRecord> Offers() const {
    std::vector<PromptRecord> offers;
    for (const PromptRecord& box : prompts.shown)
      if (box.buttons == PromptButtons::OpenKeepDelete) offers.push_back(box);
    return offers;
  }

  QTemporaryDir dir;
  ScriptedPrompts prompts;
};

}  // namespace

TEST_F(SnapshotRecovery, TheOfferNamesTheSnapshotItsSamplesAndItsTime) {
  const QString path = In("crash-20261218093005.dat");
  PutFile(path, kThreeSamples);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(9, 40, 7)),
                               QFileDevice::FileModificationTime));
  file.close();

  const SnapshotSummary summary = SummarizeSnapshot(path);
  EXPECT_EQ(summary.samples, 3);
  EXPECT_FALSE(summary.damaged);
  const QString text = RecoveryQuestion(summary);
  EXPECT_TRUE(
      text.startsWith("发现上次未正常结束时的数据快照 crash-20261218093005.dat"
                      "（写于 2026-12-18 09:40:07），共 3 个采样点"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("是否打开？"));

  PutFile(path, kThreeSamples.left(20));  // cut inside the third sample
  EXPECT_EQ(SummarizeSnapshot(path).samples, 2);
  EXPECT_TRUE(RecoveryQuestion(SummarizeSnapshot(path)).contains("文件不完整"));
}

TEST_F(SnapshotRecovery, NothingIsAskedWhenNoStartLeftASnapshot) {
  PutFile(In("data1.dat"), kThreeSamples);
  auto app = Start();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(app->MainFrame()->ActivePageIndex(), 0);
}

// Opened, the snapshot is shown and stays on disk until the page's data are
// saved as a data file; then it goes.
TEST_F(SnapshotRecovery, AnOpenedSnapshotStaysUntilThePageIsSaved) {
  const QString snapshot = In("crash-20261218093005.dat");
  PutFile(snapshot, kThreeSamples);
  prompts.answers = {PromptAnswer::Yes};
  auto app = Start();
  ASSERT_EQ(Offers().size(), 1u);
  EXPECT_EQ(Offers()[0].title, "提示");
  CMainFrame* frame = app->MainFrame();
  EXPECT_EQ(frame->ActivePageIndex(), 1);
  EXPECT_EQ(app->OpenDoc().m_voltage, (std::vector<std::int32_t>{100, 200, 300}));
  EXPECT_EQ(frame->RecoveredSnapshot(), snapshot);

  // Another start meanwhile leaves the shown snapshot alone.
  ScriptedPrompts other;
  EXPECT_EQ(OfferSnapshotRecovery(Folder(), other, *frame), 0);
  EXPECT_TRUE(other.shown.empty());

  // Saved as text, the series are not kept as a curve: the snapshot stays.
  prompts.files = {In("conc.txt"), In("kept.dat")};
  frame->OnCommand(cmd::kSaveData);
  EXPECT_TRUE(QFile::exists(snapshot));
  frame->OnCommand(cmd::kSaveData);
  EXPECT_EQ(FileBytes(In("kept.dat")), kThreeSamples);
  EXPECT_FALSE(QFile::exists(snapshot));
  EXPECT_FALSE(QFile::exists(ClaimFilePath(snapshot)));
  EXPECT_TRUE(frame->RecoveredSnapshot().isEmpty());
}

// Another data file opened on the page replaces the recovered series there;
// the snapshot itself is kept and offered again at the next start.
TEST_F(SnapshotRecovery, OpeningAnotherFileKeepsTheSnapshotForTheNextStart) {
  const QString snapshot = In("crash.dat");  // as older versions named it
  PutFile(snapshot, kThreeSamples);
  PutFile(In("other.dat"), Hex("00000000"));
  prompts.answers = {PromptAnswer::Yes};
  {
    auto app = Start();
    prompts.files = {In("other.dat"), In("saved.dat")};
    app->MainFrame()->OnCommand(cmd::kOpen);
    EXPECT_TRUE(app->MainFrame()->RecoveredSnapshot().isEmpty());
    app->MainFrame()->OnCommand(cmd::kSaveData);
    EXPECT_EQ(FileBytes(In("saved.dat")), Hex("00000000"));
    EXPECT_EQ(FileBytes(snapshot), kThreeSamples);
    ASSERT_TRUE(app->MainFrame()->close());
  }
  prompts.shown.clear();
  auto again = Start();
  EXPECT_EQ(Offers().size(), 1u);
  EXPECT_EQ(FileBytes(snapshot), kThreeSamples);
}

TEST_F(SnapshotRecovery, AKeptSnapshotIsOfferedAgainAndNeverWrittenOver) {
  const QString snapshot = In("crash-20261218093005.dat");
  PutFile(snapshot, kThreeSamples);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    prompts.shown.clear();
    prompts.answers = {PromptAnswer::Cancel};
    auto app = Start();
    EXPECT_EQ(Offers().size(), 1u);
    EXPECT_EQ(app->MainFrame()->ActivePageIndex(), 0);
    EXPECT_EQ(FileBytes(snapshot), kThreeSamples);
    EXPECT_FALSE(QFile::exists(ClaimFilePath(snapshot)));
    ASSERT_TRUE(app->MainFrame()->close());
  }
}

TEST_F(SnapshotRecovery, DeletingAsksAgainAndOnlyAYesRemovesTheSnapshot) {
  const QString snapshot = In("crash-20261218093005.dat");
  PutFile(snapshot, kThreeSamples);
  prompts.answers = {PromptAnswer::No, PromptAnswer::Cancel};
  Start();
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[1].text,
            "确定删除数据快照 crash-20261218093005.dat？删除后其中的数据无法恢复。");
  EXPECT_EQ(prompts.shown[1].buttons, PromptButtons::OkCancel);
  EXPECT_TRUE(QFile::exists(snapshot));

  prompts.shown.clear();
  prompts.answers = {PromptAnswer::No, PromptAnswer::Ok};
  Start();
  EXPECT_EQ(prompts.shown.size(), 2u);
  EXPECT_FALSE(QFile::exists(snapshot));
  EXPECT_TRUE(QDir(Folder()).entryList({"*crash*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Newest first; after one is opened the rest wait for the next start. A
// snapshot that a running program holds is not offered at all.
TEST_F(SnapshotRecovery, OneIsOpenedTheOthersAreKeptAndARunningStartsIsLeftAlone) {
  PutFile(In("crash.dat"), Hex("00000000"));
  QFile old(In("crash.dat"));
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
  old.close();
  PutFile(In("crash-20261218093005.dat"), kThreeSamples);
  const QString running = In("crash-20261218093006.dat");
  PutFile(running, kThreeSamples);
  CrashSnapshotClaim held;
  ASSERT_TRUE(held.Take(running));
  QFile newest(running);
  ASSERT_TRUE(newest.open(QIODevice::ReadWrite));
  ASSERT_TRUE(newest.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
  newest.close();

  prompts.answers = {PromptAnswer::Yes};
  auto app = Start();
  ASSERT_EQ(Offers().size(), 1u);
  EXPECT_TRUE(Offers()[0].text.contains("crash-20261218093005.dat"));
  EXPECT_EQ(prompts.shown.back().text, "另有 1 个数据快照已保留，下次启动时将再次询问。");
  EXPECT_TRUE(QFile::exists(In("crash.dat")));
  EXPECT_TRUE(QFile::exists(running));
}
