// The main tick and the commands of the main window, driven tick by tick.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <condition_variable>
#include <mutex>

#include "CChildFrame1.h"
#include "CCompareView.h"
#include "CKIVOpenView.h"
#include "CKIVView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CrashSnapshot.h"
#include "FileBytes.h"
#include "FrameFixture.h"
#include "SeriesFiles.h"
#include "TimerIds.h"

namespace {
class MainTick : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    liveDoc.m_dataFolder = dir.path();
    openDoc.m_dataFolder = dir.path();
  }
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) frame->OnTimer(timer_id::kMainTick);
  }
  void Fill(CKIVDoc& doc, int samples) {
    doc.m_voltage.clear();
    doc.m_temperature.clear();
    for (int i = 0; i < samples; ++i) {
      doc.m_voltage.push_back(i * 10);
      doc.m_temperature.push_back(25.0f + i);
    }
  }
  QString Texts() const {
    QStringList t;
    for (const auto& box : prompts.shown) t << box.text;
    return t.join('|');
  }
};
}  // namespace

TEST_F(MainTick, WithTheLinkDownOnlyTheUpkeepRuns) {
  readings.alarm[5] = 1;
  Tick(3100);
  EXPECT_EQ(link.ticks, 3100);
  EXPECT_TRUE(wire.events.empty());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(liveDoc.m_voltage.empty());
  EXPECT_TRUE(CrashSnapshotsIn(dir.path()).isEmpty());
}

TEST_F(MainTick, ALiveTickPollsSamplesAndWarnsAfterSixteenTicks) {
  link.alive = true;
  readings.alarm[5] = 1;
  Tick(15);
  EXPECT_TRUE(prompts.shown.empty());
  Tick();
  QCoreApplication::processEvents();  // the box comes once the tick has returned
  EXPECT_EQ(Texts(), "可燃气体泄漏，请检查！");
  EXPECT_EQ(prompts.shown[0].title, "警告");
  EXPECT_EQ(liveDoc.m_voltage.size(), 16u);
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 16u);
  EXPECT_EQ(wire.FramesTo(Peer::FlowModule).size(), 16u);
  EXPECT_EQ(frame->PaneText(1), "电压：0uv");
}

TEST_F(MainTick, TicksGoOnWhileAWarningIsOpenAndDoNotShowItTwice) {
  link.alive = true;
  readings.alarm[16] = 1;  // pressure sensor 1
  Tick(16);
  ASSERT_EQ(frame->m_alarmTicks[16], AlarmMonitor::kShowing);
  Tick(50);  // the box is not closed yet: polling and sampling go on
  EXPECT_EQ(wire.FramesTo(Peer::Instrument).size(), 66u);
  EXPECT_EQ(liveDoc.m_voltage.size(), 66u);
  EXPECT_EQ(frame->m_alarmTicks[16], AlarmMonitor::kShowing);
  QCoreApplication::processEvents();
  EXPECT_EQ(Texts(), "1号压力传感器故障，请检查！");
  EXPECT_EQ(liveDoc.m_runLog.size(), 1u);
  EXPECT_EQ(frame->m_alarmTicks[16], AlarmMonitor::kShowing + 1);
  Tick();
  EXPECT_EQ(frame->m_alarmTicks[16], AlarmMonitor::kShowing + 2);
}

TEST_F(MainTick, TheFirstSnapshotIsWrittenAfterAMinuteUnderThisStartsOwnName) {
  link.alive = true;
  Tick(299);
  EXPECT_TRUE(CrashSnapshotsIn(dir.path()).isEmpty());
  Tick();
  frame->SnapshotWriter().WaitIdle();
  const QString own = dir.filePath("crash-20261218093005.dat");  // the fixed clock's start
  EXPECT_EQ(frame->OwnSnapshot().Path(), own);
  EXPECT_EQ(QFileInfo(own).size(), 4 + 8 * 300);
  Tick(300);
  frame->SnapshotWriter().WaitIdle();
  EXPECT_EQ(QFileInfo(own).size(), 4 + 8 * 600);
}

// A start that was killed leaves its snapshot; the next one writes its own
// beside it and never touches the first, and a clean close takes only its own.
TEST_F(MainTick, ASecondStartKeepsTheFirstStartsSnapshotAndACleanCloseRemovesOnlyItsOwn) {
  link.alive = true;
  Tick(300);
  frame->SnapshotWriter().WaitIdle();
  const QString first = frame->OwnSnapshot().Path();
  frame.reset();  // killed: no close
  const QByteArray firstBytes = FileBytes(first);
  ASSERT_EQ(firstBytes.size(), 4 + 8 * 300);

  frame = MakeFrame();
  frame->OpenLivePage();
  Tick(600);
  frame->SnapshotWriter().WaitIdle();
  const QString second = frame->OwnSnapshot().Path();
  EXPECT_EQ(second, dir.filePath("crash-20261218093005_2.dat"));
  EXPECT_EQ(QFileInfo(second).size(), 4 + 8 * 900);
  EXPECT_EQ(FileBytes(first), firstBytes);

  frame->show();
  ASSERT_TRUE(frame->close());
  EXPECT_FALSE(QFile::exists(second));
  EXPECT_EQ(FileBytes(first), firstBytes);
  EXPECT_EQ(QDir(dir.path()).entryList({"*crash*"}, QDir::Files | QDir::Hidden),
            QStringList{"crash-20261218093005.dat"});
}

// Ended by a signal or a lost display, nobody agreed to drop the live
// series: the snapshot stays for the next start to offer.
TEST_F(MainTick, AnUnattendedCloseKeepsTheSnapshot) {
  link.alive = true;
  Tick(300);
  frame->show();
  frame->CloseUnattended();
  EXPECT_EQ(link.closed, 1);
  EXPECT_EQ(QFileInfo(dir.filePath("crash-20261218093005.dat")).size(), 4 + 8 * 300);
}

// The disk is held at a gate: the tick that makes the snapshot returns all the
// same, ticks go on, and closing the window waits for the write before it
// removes the snapshot, so that no late write brings it back.
TEST_F(MainTick, TheSnapshotTickDoesNotWaitForTheDiskButClosingDoes) {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool finished = false;
  std::size_t bytes = 0;
  frame->SnapshotWriter().SetWrite([&](const SnapshotJob& job) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return open; });
    bytes = job.bytes.size();
    finished = WriteSnapshotJob(job);
    return finished;
  });
  link.alive = true;
  Tick(300 + 50);
  EXPECT_TRUE(CrashSnapshotsIn(dir.path()).isEmpty());
  EXPECT_EQ(liveDoc.m_voltage.size(), 350u);

  frame->show();
  link.whenClosed = [&] {
    std::lock_guard lock(mutex);
    EXPECT_FALSE(finished);  // the links close first, whatever the disk does
    open = true;
    changed.notify_all();
  };
  ASSERT_TRUE(frame->close());
  EXPECT_EQ(link.closed, 1);
  std::lock_guard lock(mutex);
  EXPECT_TRUE(finished);
  EXPECT_EQ(bytes, 4u + 8u * 300u);
  EXPECT_TRUE(CrashSnapshotsIn(dir.path()).isEmpty());
}

TEST_F(MainTick, DeleteThenRestoreGivesTheCurvesBackAndASecondRestoreDoesNothing) {
  Fill(liveDoc, 50);
  const auto voltage = liveDoc.m_voltage;
  const auto temperature = liveDoc.m_temperature;
  frame->OnCommand(cmd::kDelete);
  EXPECT_TRUE(frame->TimerActive(timer_id::kRangeDelete));
  liveDoc.m_cutStart = 10;
  liveDoc.m_cutEnd = 20;
  frame->OnTimer(timer_id::kRangeDelete);
  EXPECT_EQ(liveDoc.m_voltage.size(), 40u);
  EXPECT_EQ(liveDoc.m_cutEnd, 0);                           // the chart's selection is cleared
  EXPECT_TRUE(frame->TimerActive(timer_id::kRangeDelete));  // the mode stays on
  liveDoc.m_deleteMode = 0;                                 // a right click on the chart ends it
  frame->OnTimer(timer_id::kRangeDelete);
  EXPECT_FALSE(frame->TimerActive(timer_id::kRangeDelete));

  frame->OnCommand(cmd::kRestore);
  EXPECT_EQ(liveDoc.m_voltage, voltage);
  EXPECT_EQ(liveDoc.m_temperature, temperature);
  frame->OnCommand(cmd::kRestore);
  EXPECT_EQ(liveDoc.m_voltage, voltage);
}

// On the comparison page the same timer deletes the range by temperature
// from every curve, and the mode stays on until the chart ends it.
TEST_F(MainTick, DeletionOnTheComparisonPageCutsEveryCurve) {
  std::vector<float> temperatures;
  for (int i = 0; i < 10; ++i) temperatures.push_back(20.0f + i);
  compareDoc.AddCurve(std::vector<std::int32_t>(10, 500), temperatures);
  compareDoc.AddCurve(std::vector<std::int32_t>(10, 900), temperatures);
  frame->show();
  frame->PageArea()->setActiveSubWindow(
      qobject_cast<QMdiSubWindow*>(frame->CompareChart()->parentWidget()));
  QCoreApplication::processEvents();
  ASSERT_EQ(frame->ActivePageIndex(), 2);
  frame->OnCommand(cmd::kDelete);
  EXPECT_EQ(compareDoc.m_deleteMode, 1);
  EXPECT_TRUE(frame->TimerActive(timer_id::kRangeDelete));
  compareDoc.m_selLow = 22.0f;
  compareDoc.m_selHigh = 25.0f;
  compareDoc.m_cutStart = 40;
  compareDoc.m_cutEnd = 90;
  CCompareDoc expected = compareDoc;
  expected.DeleteSelection();
  ASSERT_LT(expected.m_curveTemp[0].size(), 10u);
  frame->OnTimer(timer_id::kRangeDelete);
  EXPECT_EQ(compareDoc.m_curveTemp, expected.m_curveTemp);
  EXPECT_EQ(compareDoc.m_curveVolt, expected.m_curveVolt);
  EXPECT_EQ(compareDoc.m_cutEnd, 0);  // the chart's selection is cleared
  EXPECT_TRUE(frame->TimerActive(timer_id::kRangeDelete));
  compareDoc.m_deleteMode = 0;
  frame->OnTimer(timer_id::kRangeDelete);
  EXPECT_FALSE(frame->TimerActive(timer_id::kRangeDelete));
}

TEST_F(MainTick, SmoothingStraightensAValidRangeAndRefusesAnEmptyOne) {
  Fill(liveDoc, 30);
  liveDoc.m_voltage[10] = 100;
  liveDoc.m_voltage[14] = 300;
  frame->OnCommand(cmd::kDenoise);
  liveDoc.m_cutStart = 14;  // ordered by the validation
  liveDoc.m_cutEnd = 10;
  frame->OnTimer(timer_id::kRangeSmooth);
  EXPECT_EQ(
      std::vector<std::int32_t>(liveDoc.m_voltage.begin() + 10, liveDoc.m_voltage.begin() + 15),
      (std::vector<std::int32_t>{100, 150, 200, 250, 300}));
  liveDoc.m_cutStart = 7;
  liveDoc.m_cutEnd = 7;
  frame->OnTimer(timer_id::kRangeSmooth);
  EXPECT_EQ(Texts(), "所选区域无效！");
  EXPECT_EQ(prompts.shown[0].title, "提示");
}

TEST_F(MainTick, RangeModesExcludeEachOther) {
  frame->OnCommand(cmd::kDelete);
  frame->OnCommand(cmd::kCutPeak);
  frame->OnCommand(cmd::kDenoise);
  EXPECT_EQ(liveDoc.m_peakMode, 0);
  EXPECT_EQ(liveDoc.m_denoiseMode, 0);
  EXPECT_EQ(liveDoc.m_deleteMode, 1);
}

TEST_F(MainTick, ZeroTakesTheSmoothedSignalAsReference) {
  link.alive = true;
  for (auto& s : readings.signalRing) s = 1234;
  Tick();
  frame->OnCommand(cmd::kZero);
  EXPECT_EQ(frame->ZeroOffset(), 1234);
}

TEST_F(MainTick, FlipOnTheOpenedPageNegatesItsCurveAndTheLivePolarity) {
  Fill(openDoc, 3);
  frame->ShowOpenedPage();
  ASSERT_EQ(frame->ActivePageIndex(), 1);
  frame->OnCommand(cmd::kFlip);
  EXPECT_EQ(openDoc.m_voltage, (std::vector<std::int32_t>{0, -10, -20}));
  EXPECT_EQ(frame->m_polarity, -1);
  link.alive = true;
  for (auto& s : readings.signalRing) s = 500;
  Tick();
  EXPECT_EQ(liveDoc.m_voltage.back(), -500);
}

TEST_F(MainTick, ClosingAsksAndCancelKeepsTheWindowAndTheLinks) {
  frame->show();
  liveDoc.m_programRunning = 1;
  prompts.answers = {PromptAnswer::Cancel};
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(link.closed, 0);
  EXPECT_EQ(liveDoc.m_programRunning, 1);
}

TEST_F(MainTick, OpeningFilesDecidesByTheNameAndReportsWhatWentWrong) {
  // A damaged data file: its whole samples are read and the user is told.
  QFile damaged(dir.filePath("bad.dat"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  const char bytes[] = {5, 0, 0, 0, 10, 0, 0, 0, 0, 0, (char)0xC8, 0x41, 1, 2};
  damaged.write(bytes, sizeof bytes);
  damaged.close();
  prompts.files = {dir.filePath("bad.dat")};
  frame->OnCommand(cmd::kOpen);
  EXPECT_EQ(openDoc.m_voltage, (std::vector<std::int32_t>{10}));
  EXPECT_EQ(frame->ActivePageIndex(), 1);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].title, "提示");
  EXPECT_EQ(prompts.lastFilter, "数据文件(*.dat)|*.dat|定量文件(*.rat)|*.rat||");

  // A calibration file of one point cannot be fitted: the page stays.
  frame->PageArea()->setActiveSubWindow(frame->LivePage());
  liveDoc.m_calX = {1.0f};
  liveDoc.m_calY = {2.0f};
  ASSERT_TRUE(SaveCalibration(liveDoc, dir.filePath("one.rat")));
  prompts.shown.clear();
  prompts.files = {dir.filePath("one.rat")};
  frame->OnCommand(cmd::kOpen);
  EXPECT_EQ(Texts(), "无法拟合数据！");
  EXPECT_EQ(frame->ActivePageIndex(), 0);

  // Neither 'd' nor 'r' three from the end: nothing is read, the page shows.
  openDoc.m_concentration = {1.0f};
  prompts.shown.clear();
  prompts.files = {dir.filePath("A.DAT")};
  frame->OnCommand(cmd::kOpen);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(openDoc.m_concentration.empty());
  EXPECT_EQ(openDoc.m_voltage, (std::vector<std::int32_t>{10}));
  EXPECT_EQ(frame->ActivePageIndex(), 1);
}

// A range cut on one file means nothing on the next one opened.
TEST_F(MainTick, OpeningAnotherFileClearsTheSelection) {
  Fill(liveDoc, 40);
  ASSERT_TRUE(SaveSeries(liveDoc, dir.filePath("a.dat")));
  ASSERT_TRUE(SaveSeries(liveDoc, dir.filePath("b.dat")));
  ASSERT_TRUE(frame->OpenDataFileAt(dir.filePath("a.dat")));
  auto* chart = frame->findChild<CKIVOpenView*>();
  ASSERT_NE(chart, nullptr);
  chart->resize(1600, 900);
  chart->LayoutChart();
  frame->OnCommand(cmd::kCutPeak);
  for (std::int64_t sample : {10, 30})
    QTest::mouseClick(chart, Qt::LeftButton, {}, {chart->Geometry().XOfSample(sample), 300});
  ASSERT_TRUE(chart->SelectionEnd().has_value());
  ASSERT_NE(openDoc.m_cutEnd, 0);
  ASSERT_TRUE(frame->OpenDataFileAt(dir.filePath("b.dat")));
  EXPECT_FALSE(chart->SelectionStart().has_value());
  EXPECT_FALSE(chart->SelectionEnd().has_value());
  EXPECT_EQ(openDoc.m_cutStart, 0);
  EXPECT_EQ(openDoc.m_cutEnd, 0);
}

TEST_F(MainTick, SavingFromTheLivePageWritesTheTypeTheNameChooses) {
  Fill(liveDoc, 4);
  prompts.files = {dir.filePath("run.dat"), dir.filePath("temps.txt")};
  frame->OnCommand(cmd::kSaveData);
  EXPECT_EQ(prompts.lastProposedName, "data1");
  EXPECT_EQ(prompts.lastFolder, dir.path());
  EXPECT_EQ(QFileInfo(dir.filePath("run.dat")).size(), 4 + 8 * 4);
  frame->OnCommand(cmd::kSaveData);
  QFile text(dir.filePath("temps.txt"));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_TRUE(text.readAll().startsWith("\xFF\xFE"));
}

TEST_F(MainTick, ASaveThatFailsIsReported) {
  Fill(liveDoc, 2);
  prompts.files = {dir.filePath("no/such/folder/run.dat")};
  frame->OnCommand(cmd::kSaveData);
  EXPECT_EQ(Texts(), "数据保存失败！文件夹不存在");
}

TEST_F(MainTick, ZoomCommandsStepTheActiveChart) {
  CKIVView* chart = frame->LiveChart();
  const float signal = chart->SignalStep();
  const float time = chart->TimeStep();
  frame->OnCommand(cmd::kVZoomIn);
  EXPECT_LT(chart->SignalStep(), signal);
  EXPECT_FLOAT_EQ(chart->TimeStep(), time);
  frame->OnCommand(cmd::kHZoomIn);
  EXPECT_LT(chart->TimeStep(), time);
  frame->OnCommand(cmd::kZoomOut);
  frame->OnCommand(cmd::kZoomOut);
  EXPECT_GT(chart->SignalStep(), signal);
  EXPECT_GT(chart->TimeStep(), time);
}
