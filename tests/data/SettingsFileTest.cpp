/*
 * Checks the settings file of a CKIVDoc byte for byte, in both directions. FillSettings and
 * kRanges supply the values, ExpectedFile spells out the same values as raw bytes, and the tests
 * compare WriteSettingsFile and ReadSettingsFile against that one reference. The remaining tests
 * feed the reader missing, shortened or damaged files and look at which fields keep their
 * defaults. A change to the file layout therefore has to be made in FillSettings, ExpectedFile and
 * the byte offsets used by the later tests together.
 */
#include "FileBytes.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "CKIVDoc.h"
#include "QStringPrinter.h"

namespace {

// A document whose every settings field differs from its default.
void FillSettings(CKIVDoc& doc) {
  doc.m_flowRange = {100, 500, 1000};
  doc.m_overshoot = 3;
  doc.m_loopVolume = 0.5f;
  doc.m_bridgeVoltage = 12;
  doc.m_settingsReserved.perChannel = {1, 2, 3};
  // The negative last entry shows that the values are stored signed: -7 becomes F9 FF FF FF in
  // ExpectedFile.
  doc.m_settingsReserved.general = {4, 5, 6, -7};
  ValveGasRecord& valve = doc.m_settingsReserved.valveGas[0];
  valve.flag = 1;
  // Covers an ASCII, an empty, a Chinese and a one-letter text, so the length prefix of each
  // differs in meaning from a fixed-width field.
  valve.texts = {QStringLiteral("H2"), QString(), QStringLiteral("氮气"), QStringLiteral("x")};
  valve.values = {1, 2, 3, 4, 5, 6, 7};
  // Only the flag of the last valve is set, so a reader that loses its place in the four empty
  // valves between would miss it.
  doc.m_settingsReserved.valveGas[5].flag = 0xFF;
  doc.m_fileName = QStringLiteral("样品A");
}

// Both values differ from the 500 and 36000 that a read without a file leaves, so a range that was
// not read is noticed.
const ChartRanges kRanges{800.0f, 72000.0f};

// The file of FillSettings and kRanges, byte by byte.
QByteArray ExpectedFile() {
  // Numbers are little-endian, so 1000 (0x3E8) is E8 03 00 00. A text is a 32-bit count of UTF-16
  // units followed by the units: "H2" is 02 00 00 00, then 48 00 32 00. The fixed fields take 60
  // bytes, and the first valve starts at offset 60.
  QByteArray bytes =
      Hex("64000000 F4010000 E8030000"  // flow ranges 100, 500, 1000
          "03000000"                    // overshoot
          "00004844"                    // signal range 800.0 mV
          "00A08C47"                    // time range 72000.0 s
          "0000003F"                    // loop volume 0.5 ml
          "0C000000"                    // bridge voltage 12 V
          "01000000 02000000 03000000"  // reserved per channel
          "04000000 05000000 06000000 F9FFFFFF"
          // valve 1: flag, "H2", "", "氮气", "x", seven values
          "01 02000000 48003200 00000000 02000000 2E6C146C 01000000 7800"
          "01000000 02000000 03000000 04000000 05000000 06000000 07000000");
  // An empty valve takes 45 bytes: one flag, four zero counts of 4 bytes and seven values of 4
  // bytes.
  const QByteArray emptyValve =
      Hex("00 00000000 00000000 00000000 00000000"
          "00000000 00000000 00000000 00000000 00000000 00000000 00000000");
  for (int valve = 2; valve <= 5; ++valve) bytes += emptyValve;
  // The sixth valve is an empty one with its first byte, the flag, exchanged for FF.
  bytes += Hex("FF") + emptyValve.mid(1);
  // The count is 3 units, not 6 bytes. The sizes add up to 60 + 55 + 5 × 45 + 10 = 350.
  bytes += Hex("03000000 3768C154 4100");  // "样品A"
  return bytes;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running without a folder. The document finds its
  // file through m_dataFolder, so it must be set before any read or write.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    doc.m_dataFolder = dir.path();
  }
  QString FilePath() const { return dir.filePath("setInfo.ssi"); }

  QTemporaryDir dir;
  CKIVDoc doc;
};

TEST_F(SettingsFileTest, WritesTheFieldsInOrderByteForByte) {
  FillSettings(doc);
  ASSERT_TRUE(WriteSettingsFile(doc, kRanges));
  const QByteArray bytes = FileBytes(FilePath());
  EXPECT_EQ(bytes.size(), 350);
  EXPECT_EQ(bytes.toHex(' '), ExpectedFile().toHex(' '));
  // Replaced through a temporary file that does not stay behind.
  ASSERT_TRUE(WriteSettingsFile(doc, kRanges));
  // The second write meets an existing file, so this also shows that replacing it works and leaves
  // one file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"setInfo.ssi"});
}

TEST_F(SettingsFileTest, ReadsBackEveryFieldAndWritesTheSameBytes) {
  PutFile(FilePath(), ExpectedFile());
  ChartRanges ranges;
  const SettingsReadResult read = ReadSettingsFile(doc, ranges);
  EXPECT_TRUE(read.opened);
  EXPECT_TRUE(read.complete);

  // Serves only as the source of expected values; it is never given a folder or read into.
  CKIVDoc expected;
  FillSettings(expected);
  EXPECT_EQ(doc.m_flowRange, expected.m_flowRange);
  EXPECT_EQ(doc.m_overshoot, 3);
  EXPECT_EQ(ranges.signalRange, 800.0f);
  EXPECT_EQ(ranges.timeRange, 72000.0f);
  EXPECT_EQ(doc.m_loopVolume, 0.5f);
  EXPECT_EQ(doc.m_bridgeVoltage, 12);
  EXPECT_EQ(doc.m_settingsReserved, expected.m_settingsReserved);
  EXPECT_EQ(doc.m_fileName, QStringLiteral("样品A"));

  // Writes the ranges just read rather than kRanges, so a value lost in reading would show up in
  // the bytes.
  ASSERT_TRUE(WriteSettingsFile(doc, ranges));
  EXPECT_EQ(FileBytes(FilePath()), ExpectedFile());
}

TEST_F(SettingsFileTest, MissingFileKeepsTheDefaults) {
  ChartRanges ranges;
  const SettingsReadResult read = ReadSettingsFile(doc, ranges);
  EXPECT_FALSE(read.opened);
  EXPECT_EQ(ranges.signalRange, 500.0f);
  EXPECT_EQ(ranges.timeRange, 36000.0f);
  EXPECT_EQ(doc.m_overshoot, 1);
  EXPECT_EQ(doc.m_flowRange, (std::array<std::int32_t, 3>{}));
  EXPECT_EQ(doc.m_settingsReserved, SettingsReserved{});
  EXPECT_EQ(doc.m_fileName, QStringLiteral("实验"));
}

TEST_F(SettingsFileTest, EmptyFileNameBecomesTheDefaultName) {
  doc.m_fileName.clear();
  ASSERT_TRUE(WriteSettingsFile(doc, ChartRanges{}));
  // The empty name is stored as a bare zero count. The default name is put in by the reader, which
  // still reports the file as complete.
  EXPECT_EQ(FileBytes(FilePath()).right(4), Hex("00000000"));
  CKIVDoc reader;
  reader.m_dataFolder = dir.path();
  ChartRanges ranges;
  EXPECT_TRUE(ReadSettingsFile(reader, ranges).complete);
  EXPECT_EQ(reader.m_fileName, QStringLiteral("实验"));
}

// A file cut anywhere keeps the fields it holds whole; the rest, the field
// cut in two included, stay at their defaults.
TEST_F(SettingsFileTest, FileCutShortKeepsWhatItHeld) {
  // Offsets behind the cases: the overshoot is at 12 to 15, the signal range at 16 to 19, the time
  // range at 20 to 23 and the first valve's flag at 60. A cut at 70 leaves that flag and its first
  // text whole but splits the second count.
  const QByteArray full = ExpectedFile();
  struct Case {
    const char* name;
    qsizetype length;
    std::int32_t overshoot;
    float signalRange;
    float timeRange;
    std::int32_t bridgeVoltage;
    std::uint8_t firstValveFlag;
    const char* fileName;
  };
  const Case cases[] = {
      {"empty", 0, 1, 500.0f, 36000.0f, 0, 0, "实验"},
      {"inside the overshoot", 14, 1, 500.0f, 36000.0f, 0, 0, "实验"},
      {"after the signal range", 20, 3, 800.0f, 36000.0f, 0, 0, "实验"},
      {"inside the valve table", 70, 3, 800.0f, 72000.0f, 12, 1, "实验"},
      {"inside the file name", full.size() - 1, 3, 800.0f, 72000.0f, 12, 1, "实验"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile(FilePath(), full.left(c.length));
    // A new document and new ranges for each case, so that no value from the previous cut can pass
    // for one that was read.
    CKIVDoc read;
    read.m_dataFolder = dir.path();
    ChartRanges ranges;
    const SettingsReadResult result = ReadSettingsFile(read, ranges);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(read.m_overshoot, c.overshoot);
    EXPECT_EQ(ranges.signalRange, c.signalRange);
    EXPECT_EQ(ranges.timeRange, c.timeRange);
    EXPECT_EQ(read.m_bridgeVoltage, c.bridgeVoltage);
    EXPECT_EQ(read.m_settingsReserved.valveGas[0].flag, c.firstValveFlag);
    EXPECT_EQ(read.m_fileName, QString::fromUtf8(c.fileName));
  }
}

TEST_F(SettingsFileTest, DamagedValuesDoNotReachTheChartOrTheStrings) {
  QByteArray bytes = ExpectedFile();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  bytes.replace(16, 4, reinterpret_cast<const char*>(&nan), 4);  // signal range
  bytes.replace(20, 4, Hex("00000000"));                         // time range 0
  // Read as little-endian this is 2147483647 units, far more than the file holds.
  bytes.replace(61, 4, Hex("FFFFFF7F"));                         // first valve text count
  PutFile(FilePath(), bytes);
  ChartRanges ranges;
  const SettingsReadResult read = ReadSettingsFile(doc, ranges);
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(ranges.signalRange, 500.0f);
  EXPECT_EQ(ranges.timeRange, 36000.0f);
  // The loop volume follows both bad ranges, so a rejected range does not stop the read. The
  // impossible text count does: the file name behind it keeps its default.
  EXPECT_EQ(doc.m_loopVolume, 0.5f);
  EXPECT_EQ(doc.m_settingsReserved.valveGas[0].flag, 1);
  EXPECT_TRUE(doc.m_settingsReserved.valveGas[0].texts[0].isEmpty());
  EXPECT_EQ(doc.m_fileName, QStringLiteral("实验"));
}

TEST_F(SettingsFileTest, FolderThatCannotHoldTheFileWritesNothing) {
  // The folder is never created, and the write must fail without creating it.
  doc.m_dataFolder = dir.filePath("gone");
  EXPECT_FALSE(WriteSettingsFile(doc, kRanges));
  EXPECT_FALSE(QDir(dir.filePath("gone")).exists());
  doc.m_dataFolder.clear();
  EXPECT_FALSE(WriteSettingsFile(doc, kRanges));
}

}  // namespace
