/*
 * Checks, byte for byte, the files that hold a document's sampled series and its calibration
 * points. Both formats are a little-endian int32 count followed by records of 8 bytes, which load
 * into two parallel vectors of a CKIVDoc. A file that opens replaces what the vectors held, and
 * LoadResult tells whether it was damaged and how many records were read. Further tests cover run
 * files named by the clock, straightening part of a curve, telling file kinds by name, and crash
 * snapshots that are encoded first and written by a background writer.
 */
#include "FileBytes.h"
#include "SeriesFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "CKIVDoc.h"
#include "CrashSnapshot.h"
#include "CrashSnapshotWriter.h"
#include "FixedClock.h"
#include "QStringPrinter.h"

namespace {

// Appends to what the document already holds. Sample i gets the signal 10 * i and the temperature
// 20 + i, so two samples on an empty document are (0, 20) and (10, 21).
void FillSeries(CKIVDoc& doc, int count) {
  for (int i = 0; i < count; ++i) {
    doc.m_voltage.push_back(i * 10);
    doc.m_temperature.push_back(20.0f + static_cast<float>(i));
  }
}

class SeriesFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString PathOf(const char* name) const { return dir.filePath(name); }

  QTemporaryDir dir;
};

// int32 µV and float32 ℃ alternate after the count: -1500 → 24 FA FF FF,
// 25.5 → 00 00 CC 41, 1000.25 → 00 10 7A 44.
TEST_F(SeriesFilesTest, DataFileMatchesItsByteLayoutAndRoundTrips) {
  CKIVDoc doc;
  doc.m_voltage = {-1500, 0, 2147483647};
  doc.m_temperature = {25.5f, -2.0f, 1000.25f};
  // The count 3 comes first, then signal and temperature of each sample in turn. The largest int32
  // becomes FF FF FF 7F, and -2 becomes 00 00 00 C0.
  const QByteArray expected = Hex("03000000 24FAFFFF 0000CC41 00000000 000000C0 FFFFFF7F 00107A44");

  ASSERT_TRUE(SaveSeries(doc, PathOf("a.dat")));
  EXPECT_EQ(FileBytes(PathOf("a.dat")).toHex(' '), expected.toHex(' '));

  CKIVDoc opened;
  // Five old samples against three in the file: a load that appended, or overwrote only the front,
  // would leave extra ones.
  FillSeries(opened, 5);
  const LoadResult load = LoadSeries(opened, PathOf("a.dat"));
  EXPECT_TRUE(load.opened);
  EXPECT_FALSE(load.damaged);
  EXPECT_EQ(load.samplesRead, 3);
  EXPECT_EQ(opened.m_voltage, doc.m_voltage);
  EXPECT_EQ(opened.m_temperature, doc.m_temperature);

  ASSERT_TRUE(SaveSeries(opened, PathOf("b.dat")));
  EXPECT_EQ(FileBytes(PathOf("b.dat")), expected);
}

TEST_F(SeriesFilesTest, EmptySeriesIsAFourByteFileOfZero) {
  CKIVDoc doc;
  ASSERT_TRUE(SaveSeries(doc, PathOf("e.dat")));
  EXPECT_EQ(FileBytes(PathOf("e.dat")), Hex("00000000"));

  CKIVDoc opened;
  FillSeries(opened, 3);
  // A count of zero makes a whole file, unlike a file of no bytes, which the damage table below
  // reports as damaged. Loading it still clears the three samples held before.
  const LoadResult load = LoadSeries(opened, PathOf("e.dat"));
  EXPECT_TRUE(load.opened);
  EXPECT_FALSE(load.damaged);
  EXPECT_TRUE(opened.m_voltage.empty());
  EXPECT_TRUE(opened.m_temperature.empty());
}

// Series of unequal length (a half-appended sample) save only whole samples.
TEST_F(SeriesFilesTest, SavesOnlyWholeSamples) {
  CKIVDoc doc;
  // The shorter vector sets the count: three signals and one temperature give a count of 1 and a
  // single pair.
  doc.m_voltage = {1, 2, 3};
  doc.m_temperature = {25.5f};
  ASSERT_TRUE(SaveSeries(doc, PathOf("u.dat")));
  EXPECT_EQ(FileBytes(PathOf("u.dat")), Hex("01000000 01000000 0000CC41"));
}

TEST_F(SeriesFilesTest, DamagedFilesLoadTheWholeSamplesTheyHoldAndSaySo) {
  struct Case {
    const char* name;
    const char* hex;
    std::int32_t samples;
    bool damaged;
  };
  // The samples read are limited by both the count and the bytes present: a count of 3 over 16
  // bytes gives 16 / 8 = 2, and a count of 1 over the same 16 bytes gives 1. A negative count
  // gives 0. The file is whole only if the count accounts for exactly the bytes that follow it, so
  // a single stray byte is damage too.
  const Case cases[] = {
      {"count larger than the file", "03000000 01000000 0000CC41 02000000 0000CC41", 2, true},
      {"negative count", "FFFFFFFF 01000000 0000CC41", 0, true},
      {"stray tail byte", "01000000 01000000 0000CC41 00", 1, true},
      {"half a sample at the end", "02000000 01000000 0000CC41 02000000", 1, true},
      {"more samples than counted", "01000000 01000000 0000CC41 02000000 0000CC41", 1, true},
      {"huge count, one sample", "FFFFFF7F 01000000 0000CC41", 1, true},
      {"shorter than the count field", "0100", 0, true},
      {"empty file", "", 0, true},
      {"whole file", "01000000 01000000 0000CC41", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile(PathOf("d.dat"), Hex(c.hex));
    CKIVDoc doc;
    // Four samples leave both vectors with a capacity of at least 4. The limit of 2 below can
    // therefore hold only if the load puts new vectors in place, since clear() and resize() keep
    // the old capacity.
    FillSeries(doc, 4);
    const LoadResult load = LoadSeries(doc, PathOf("d.dat"));
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(load.damaged, c.damaged);
    EXPECT_EQ(load.samplesRead, c.samples);
    ASSERT_EQ(doc.m_voltage.size(), static_cast<std::size_t>(c.samples));
    ASSERT_EQ(doc.m_temperature.size(), doc.m_voltage.size());
    // Nothing is reserved for the count beyond what the file holds.
    EXPECT_LE(doc.m_voltage.capacity(), 2u);
    // Some cases give no samples, and indexing an empty vector is undefined. The cases that do
    // give samples share the same first one.
    if (c.samples > 0) {
      EXPECT_EQ(doc.m_voltage[0], 1);
      EXPECT_EQ(doc.m_temperature[0], 25.5f);
    }
  }
}

TEST_F(SeriesFilesTest, FileThatCannotBeOpenedChangesNothing) {
  CKIVDoc doc;
  FillSeries(doc, 3);
  doc.m_calX = {1.0f};
  doc.m_calY = {2.0f};
  // The second path is a folder, which counts as a file that cannot be opened, just like the
  // missing one.
  for (const QString& path : {PathOf("missing.dat"), dir.path()}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(LoadSeries(doc, path).opened);
    EXPECT_FALSE(LoadCalibration(doc, path).opened);
    EXPECT_EQ(doc.m_voltage.size(), 3u);
    EXPECT_EQ(doc.m_temperature.size(), 3u);
    EXPECT_EQ(doc.m_calX, std::vector<float>{1.0f});
    EXPECT_EQ(doc.m_calY, std::vector<float>{2.0f});
  }
  EXPECT_FALSE(SaveSeries(doc, PathOf("no/such/folder.dat")));
  EXPECT_FALSE(SaveCalibration(doc, PathOf("no/such/folder.rat")));
}

TEST_F(SeriesFilesTest, DamagedFileMessageNamesTheSamplesRead) {
  EXPECT_EQ(DamagedFileMessage(1234), QStringLiteral("文件已损坏，已读取 1234 个数据点。"));
}

// A whole file may still hold temperatures that are no numbers; they are
// counted and told, as is a calibration point that is none.
TEST_F(SeriesFilesTest, ValuesThatAreNoNumbersAreCountedAndTold) {
  // NaN, +infinity, 25 ℃, -infinity.
  PutFile(PathOf("nan.dat"), Hex("04000000 01000000 0000C07F 02000000 0000807F "
                                 "03000000 0000C841 04000000 000080FF"));
  CKIVDoc doc;
  // Values that are not finite do not make a file damaged, as its layout is still whole; they are
  // counted apart, here 3 of the 4 samples.
  const LoadResult load = LoadSeries(doc, PathOf("nan.dat"));
  EXPECT_FALSE(load.damaged);
  EXPECT_EQ(load.nonFinite, 3);
  EXPECT_EQ(LoadNotice(load, FileKind::Data),
            QStringLiteral("文件中有 3 个温度值不是有效数字（NaN 或无穷大）。"));

  // One whole point and a NaN in y, then a cut: both told, one line each.
  PutFile(PathOf("nan.rat"), Hex("03000000 0000803F 00000040 0000803F 0000C07F 0000"));
  // The count says 3, but the 18 bytes after it hold two points and 2 bytes over, so 2 are read
  // and the file is damaged. The point (1, NaN) is the one counted as not finite.
  const LoadResult points = LoadCalibration(doc, PathOf("nan.rat"));
  EXPECT_EQ(points.nonFinite, 1);
  EXPECT_EQ(LoadNotice(points, FileKind::Calibration),
            QStringLiteral("文件已损坏，已读取 2 个数据点。\n"
                           "文件中有 1 个标定点不是有效数字（NaN 或无穷大）。"));

  // Both formats have the same record size, so the cut is noticed on the data page as well, and
  // the notice puts the damage before the remark on the NaN.
  EXPECT_TRUE(
      LoadNotice(LoadSeries(doc, PathOf("nan.rat")), FileKind::Data).startsWith("文件已损坏"));
}

// (float32 x, float32 y) pairs: 1.5 → 00 00 C0 3F, -2 → 00 00 00 C0.
TEST_F(SeriesFilesTest, CalibrationFileMatchesItsByteLayoutAndRoundTrips) {
  CKIVDoc doc;
  doc.m_calX = {1.5f, 25.5f};
  doc.m_calY = {-2.0f, 1000.25f};
  const QByteArray expected = Hex("02000000 0000C03F 000000C0 0000CC41 00107A44");
  ASSERT_TRUE(SaveCalibration(doc, PathOf("c.rat")));
  EXPECT_EQ(FileBytes(PathOf("c.rat")), expected);

  CKIVDoc opened;
  opened.m_calX = {9.0f, 9.0f, 9.0f};
  opened.m_calY = {9.0f, 9.0f, 9.0f};
  const LoadResult load = LoadCalibration(opened, PathOf("c.rat"));
  EXPECT_TRUE(load.opened);
  EXPECT_FALSE(load.damaged);
  EXPECT_EQ(load.samplesRead, 2);
  EXPECT_EQ(opened.m_calX, doc.m_calX);
  EXPECT_EQ(opened.m_calY, doc.m_calY);

  // The live document holds no points: its calibration file is just N = 0.
  ASSERT_TRUE(SaveCalibration(CKIVDoc{}, PathOf("empty.rat")));
  EXPECT_EQ(FileBytes(PathOf("empty.rat")), Hex("00000000"));

  // The count claims 5 points, but only 10 bytes follow: one whole point of 8 bytes and 2 bytes of
  // the next.
  PutFile(PathOf("short.rat"), Hex("05000000 0000C03F 000000C0 0000"));
  const LoadResult damaged = LoadCalibration(opened, PathOf("short.rat"));
  EXPECT_TRUE(damaged.damaged);
  EXPECT_EQ(damaged.samplesRead, 1);
  EXPECT_EQ(opened.m_calX, std::vector<float>{1.5f});
  EXPECT_EQ(opened.m_calY, std::vector<float>{-2.0f});
}

TEST_F(SeriesFilesTest, RunDataKeepsTheRunStretchAndNeverOverwritesAnEarlierRun) {
  CKIVDoc doc;
  doc.m_dataFolder = dir.path();
  doc.m_voltage = {-1500, 7, 8};
  doc.m_temperature = {25.5f, 1.5f, -2.0f};
  // The run begins at this index and goes to the end of the series, so the first file holds the
  // two samples (7, 1.5) and (8, -2) and leaves out the one before them.
  doc.m_recordStart = 1;
  // The clock stands still, so each save that uses it asks for the same name, built from year,
  // month, day, hour, minute and second.
  const FixedClock clock({2025, 5, 6, 14, 30, 15});

  // No UAE folder exists yet; the first save has to make it.
  const QString first = SaveRunData(doc, clock);
  EXPECT_EQ(first, dir.filePath("UAE/20250506143015.dat"));
  EXPECT_EQ(FileBytes(first), Hex("02000000 07000000 0000C03F 08000000 000000C0"));

  // Two runs ending within one second: the later gets a suffix.
  doc.m_recordStart = 0;
  const QString second = SaveRunData(doc, clock);
  EXPECT_EQ(second, dir.filePath("UAE/20250506143015_2.dat"));
  // The start is now 0, so all three samples are saved: 4 bytes for the count and 8 for each
  // sample, 28 in total.
  EXPECT_EQ(FileBytes(second).size(), 4 + 8 * 3);
  EXPECT_EQ(SaveRunData(doc, clock), dir.filePath("UAE/20250506143015_3.dat"));
  EXPECT_EQ(FileBytes(first), Hex("02000000 07000000 0000C03F 08000000 000000C0"));

  // A start past the recorded samples saves an empty stretch, not garbage.
  doc.m_recordStart = 10;
  const FixedClock later({2025, 12, 31, 23, 59, 9});
  const QString empty = SaveRunData(doc, later);
  // Each part of the time has a fixed width, so second 9 is written as 09. Without the padding,
  // names would vary in length and no longer sort by time.
  EXPECT_EQ(empty, dir.filePath("UAE/20251231235909.dat"));
  EXPECT_EQ(FileBytes(empty), Hex("00000000"));
}

TEST_F(SeriesFilesTest, RunDataFailsWhenItsFolderCannotBeMade) {
  CKIVDoc doc;
  FillSeries(doc, 2);
  const FixedClock clock;
  // Only one level is created: a missing data folder is not made.
  doc.m_dataFolder = PathOf("gone");
  // Failure is told by an empty path in place of the path written, so a caller has to test for
  // that.
  EXPECT_TRUE(SaveRunData(doc, clock).isEmpty());
  EXPECT_FALSE(QDir(PathOf("gone")).exists());

  doc.m_dataFolder = dir.path();
  // A plain file already has the name UAE, so no folder of that name can be made beside it.
  PutFile(PathOf("UAE"), "a file in the way");
  EXPECT_TRUE(SaveRunData(doc, clock).isEmpty());

  doc.m_dataFolder.clear();
  EXPECT_TRUE(SaveRunData(doc, clock).isEmpty());
}

TEST(StraightenRangeTest, ReplacesTheRangeByTheLineToItsEnd) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> signal;
    std::int32_t s;
    std::int32_t e;
    std::vector<std::int32_t> expected;
  };
  const std::vector<std::int32_t> ramp = {0, 0, 100, 0, 0, 300, 9};
  // Samples between s and e move onto the line joining the two, with fractions cut: from 100 at 2
  // to 300 at 5, sample 3 is 100 + 200 / 3 = 166.67, stored as 166. The end is clamped to the last
  // index, so 7 becomes 6 for the seven samples of ramp, and sample 5 is halfway from 0 to 9, 4.5
  // stored as 4. A range whose start is not before its end changes nothing.
  const Case cases[] = {
      {"rising line", ramp, 2, 5, {0, 0, 100, 166, 233, 300, 9}},
      {"falling line truncates toward zero", {0, 5, 5, -10}, 0, 3, {0, -3, -6, -10}},
      {"end past the curve is clamped", ramp, 5, 99, {0, 0, 100, 0, 0, 300, 9}},
      {"end at the count is clamped", ramp, 4, 7, {0, 0, 100, 0, 0, 4, 9}},
      {"negative start is clamped", {10, 0, 0, 40}, -5, 3, {10, 20, 30, 40}},
      {"start equal to end", ramp, 3, 3, ramp},
      {"start after end", ramp, 5, 2, ramp},
      // float32 holds 16777217 as 16777216, and so does the line.
      {"float32 arithmetic", {16777217, 5, 16777219}, 0, 2, {16777216, 16777216, 16777219}},
      {"extreme signals", {-2147483647 - 1, 0, 2147483647}, 0, 2, {-2147483647 - 1, 0, 2147483647}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKIVDoc doc;
    doc.m_voltage = c.signal;
    // The temperatures get the same length as the signal and must come out unchanged, as
    // straightening concerns the signal alone.
    doc.m_temperature.assign(c.signal.size(), 25.5f);
    doc.m_cutStart = c.s;
    doc.m_cutEnd = c.e;
    StraightenRange(doc);
    // The start sample is rewritten from float32, but the end sample keeps its exact value: in the
    // float32 case 16777217 turns into 16777216, while 16777219, which float32 cannot hold either,
    // stays.
    EXPECT_EQ(doc.m_voltage, c.expected);
    EXPECT_EQ(doc.m_temperature, std::vector<float>(c.signal.size(), 25.5f));
  }
}

TEST(StraightenRangeTest, TenToFourteenGivesTheEvenSteps) {
  CKIVDoc doc;
  doc.m_voltage.assign(20, 0);
  doc.m_temperature.assign(20, 0.0f);
  doc.m_voltage[10] = 100;
  doc.m_voltage[14] = 300;
  doc.m_cutStart = 10;
  doc.m_cutEnd = 14;
  StraightenRange(doc);
  // The end iterator points one past sample 14, so the slice has five values. Their step is (300 -
  // 100) / 4 = 50.
  EXPECT_EQ(std::vector<std::int32_t>(doc.m_voltage.begin() + 10, doc.m_voltage.begin() + 15),
            (std::vector<std::int32_t>{100, 150, 200, 250, 300}));
  EXPECT_EQ(doc.m_voltage[9], 0);
  EXPECT_EQ(doc.m_voltage[15], 0);

  CKIVDoc empty;
  // With no samples there is no last index to clamp the end to, so the call must return without
  // touching the vectors.
  empty.m_cutEnd = 5;
  StraightenRange(empty);
  EXPECT_TRUE(empty.m_voltage.empty());
}

TEST(FileKindTest, NameDecidesTheKindCaseSensitively) {
  struct Case {
    const char* name;
    FileKind page;
    FileKind compare;
  };
  // Each function knows its own endings and gives Other for those of its counterpart: .dat, .rat
  // and .txt for the first, .xls and .pdf for the second. The dot is not needed, as the bare name
  // dat is Data, while da is too short to match.
  const Case cases[] = {
      {"/home/u/a.dat", FileKind::Data, FileKind::Other},
      {"a.rat", FileKind::Calibration, FileKind::Other},
      {"a.txt", FileKind::Text, FileKind::Other},
      {"A.DAT", FileKind::Other, FileKind::Other},
      {"compare.xls", FileKind::Other, FileKind::Spreadsheet},
      {"compare.pdf", FileKind::Other, FileKind::Pdf},
      {"report.PDF", FileKind::Other, FileKind::Other},
      {"dat", FileKind::Data, FileKind::Other},
      {"da", FileKind::Other, FileKind::Other},
      {"", FileKind::Other, FileKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileKindOf(QString::fromUtf8(c.name)), c.page);
    EXPECT_EQ(CompareFileKindOf(QString::fromUtf8(c.name)), c.compare);
  }
}

// The main tick encodes, the writer's thread writes: the file is the one the
// synchronous form writes, of the series as they were when encoded.
TEST_F(SeriesFilesTest, BackgroundSnapshotHoldsTheBytesOfTheSynchronousOne) {
  const QString sync = PathOf("sync");
  // Non-ASCII characters and a space in the folder name must survive the way through the job to
  // the writer.
  const QString background = PathOf("数据 5013");
  ASSERT_TRUE(QDir().mkpath(sync) && QDir().mkpath(background));
  CKIVDoc doc;
  doc.m_voltage = {-1500, 0, 2147483647};
  doc.m_temperature = {25.5f, -2.0f, 1000.25f};
  doc.m_dataFolder = sync;
  ASSERT_TRUE(WriteCrashSnapshot(doc));

  CrashSnapshotWriter writer(WriteSnapshotJob);
  doc.m_dataFolder = background;
  // The result is empty when no data folder is set, as the last check shows, so it has to be
  // tested before it is dereferenced.
  std::optional<SnapshotJob> job = EncodeCrashSnapshot(doc);
  ASSERT_TRUE(job);
  FillSeries(doc, 5);  // sampling goes on while the job waits
  writer.Submit(std::move(*job));
  // The first job is finished before the second is submitted, so the tally below can count one
  // written and one failed.
  writer.WaitIdle();
  doc.m_dataFolder = PathOf("gone");
  // Encoding does not need the folder to exist, so this still gives a job; the failure comes only
  // when the writer tries to write it.
  writer.Submit(*EncodeCrashSnapshot(doc));
  writer.WaitIdle();

  const QByteArray expected = Hex("03000000 24FAFFFF 0000CC41 00000000 000000C0 FFFFFF7F 00107A44");
  EXPECT_EQ(FileBytes(QDir(sync).filePath("crash.dat")), expected);
  EXPECT_EQ(FileBytes(QDir(background).filePath("crash.dat")), expected);
  // Hidden files are included, so a temporary left beside crash.dat under a dot name would show up
  // here.
  EXPECT_EQ(QDir(background).entryList(QDir::Files | QDir::Hidden), QStringList{"crash.dat"});
  EXPECT_EQ(writer.Tally().written, 1);
  EXPECT_EQ(writer.Tally().failed, 1);  // the folder that is gone, silently
  doc.m_dataFolder.clear();
  EXPECT_FALSE(EncodeCrashSnapshot(doc));
}

}  // namespace
