/*
 * Checks the text exports of a CKIVDoc: two temperatures, measurement and concentration. Expected
 * files are built as UTF-16 text by Utf16Le, with the byte-order mark put in front, and compared
 * with the whole output. The exports are run both on a path and on a QIODevice; the device form
 * lets RecordingDevice watch the size of the writes and refuse them. FormatFixed, the number
 * formatting, is tested on its own at the end.
 */
#include "FileBytes.h"
#include "TextExports.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

#include "CKIVDoc.h"
#include "QStringPrinter.h"

namespace {

// Each UTF-16 unit as its low byte, then its high byte.
QByteArray Utf16Le(const char16_t* text) {
  // Runs up to the terminating zero, which is not written. No byte-order mark is added; callers
  // prepend FFFE themselves. For example 时, U+65F6, becomes F6 65.
  QByteArray bytes;
  for (; *text; ++text) {
    bytes.append(static_cast<char>(*text & 0xFF));
    bytes.append(static_cast<char>(*text >> 8));
  }
  return bytes;
}

TEST(TextExportsTest, TwoTemperatureTextIsUtf16WithBomAndCrLf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc doc;
  doc.m_voltage = {1, 2, 3, 4};
  // Samples are 0.2 s apart and the one temperature series fills both columns. -3.25 lies exactly
  // between two tenths and goes to the even one, -3.2.
  doc.m_temperature = {25.5f, 100.04f, -3.25f, 1000.0f};
  const QString path = dir.filePath("t.txt");
  ASSERT_TRUE(WriteTwoTemperatureText(doc, path));

  const QByteArray expected =
      QByteArray::fromHex("FFFE") + Utf16Le(
                                        u"时间(s)\t\t温度1(℃)\t温度2(℃)\r\n"
                                        u"0.0\t\t25.5\t        25.5\r\n"
                                        u"0.2\t\t100.0\t        100.0\r\n"
                                        u"0.4\t\t-3.2\t        -3.2\r\n"
                                        u"0.6\t\t1000.0\t        1000.0\r\n");
  const QByteArray bytes = FileBytes(path);
  EXPECT_EQ(bytes, expected);
  // Spot checks of the encoding itself: 时 is U+65F6, CR LF is 0D 00 0A 00.
  EXPECT_EQ(bytes.mid(2, 2), QByteArray::fromHex("F665"));
  EXPECT_EQ(bytes.right(4), QByteArray::fromHex("0D000A00"));
}

TEST(TextExportsTest, TwoTemperatureTextWritesOnlyWholeSamples) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc doc;
  // One voltage against three temperatures: only sample 0 has both, so a single row is expected.
  doc.m_voltage = {1};
  doc.m_temperature = {20.0f, 21.0f, 22.0f};
  ASSERT_TRUE(WriteTwoTemperatureText(doc, dir.filePath("t.txt")));
  EXPECT_EQ(FileBytes(dir.filePath("t.txt")),
            QByteArray::fromHex("FFFE") + Utf16Le(u"时间(s)\t\t温度1(℃)\t温度2(℃)\r\n"
                                                  u"0.0\t\t20.0\t        20.0\r\n"));

  // The parent folder does not exist, so the file cannot be opened and the export reports failure.
  EXPECT_FALSE(WriteTwoTemperatureText(doc, dir.filePath("none/t.txt")));
}

// A tiny run with every header field set: samples 1..8 of ten, time i × 0.2.
void FillMeasuredDoc(CKIVDoc& doc) {
  doc.m_infoModel = QStringLiteral("M");
  doc.m_infoTypeText = QStringLiteral("TPR");
  doc.m_infoSample = QStringLiteral("Pt");
  // Printed with six decimals, which hides the float's error: 0.100000.
  doc.m_sampleWeight = 0.1f;
  doc.m_infoRunMode = QStringLiteral("R");
  doc.m_infoMs = QStringLiteral("无");
  doc.m_infoUnit = QStringLiteral("U");
  doc.m_infoSubmitter = QStringLiteral("S");
  doc.m_infoOperator = QStringLiteral("O");
  doc.m_infoReviewer = QStringLiteral("V");
  doc.m_infoTime = QStringLiteral("2024-01-02 03:04:05");
  doc.m_voltage = {0, -5, 10, 20, 30, 40, 50, 60, 70, 80};
  doc.m_temperature = {20.0f, 21.0f, 22.25f, 23.0f, 24.0f, 25.0f, 26.0f, 27.0f, 28.0f, 29.0f};
  // Both ends of the cut belong to the range, so the first and the last of the ten samples stay
  // out of a normal export.
  doc.m_cutStart = 1;
  doc.m_cutEnd = 8;
}

const char16_t* const kMeasurementHeader =
    u"设备型号：M\r\n"
    u"实验类型：TPR\r\n"
    u"样品名称：Pt\r\n"
    u"样品重量[g]：0.100000\r\n"
    u"运行方式：R\r\n"
    u"联用质谱：无\r\n"
    u"送样单位：U\r\n"
    u"送样人：S\r\n"
    u"操作员：O\r\n"
    u"审核员：V\r\n"
    u"分析时间：2024-01-02 03:04:05\r\n"
    u"****************************************\r\n"
    u"时间(s)\t\t电压(uv)\t\t温度(℃)\r\n";

// The mark stands once at the start of the file, not before the rows again.
QByteArray MeasurementBytes(const char16_t* rows) {
  return QByteArray::fromHex("FFFE") + Utf16Le(kMeasurementHeader) + Utf16Le(rows);
}

TEST(TextExportsTest, MeasurementTextWritesTheRangeAtTheInterval) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc doc;
  FillMeasuredDoc(doc);
  struct Case {
    // The interval is the number of samples skipped between two rows, so the step is interval + 1:
    // 4 gives samples 1 and 6. Without holding it to 0, -1 would give a step of 0 and -7 a step
    // backwards.
    std::int32_t interval;
    const char16_t* rows;
  };
  // Interval 0: samples 1..8, every one.
  const char16_t* const every =
      u"0.2\t\t-5\t        21.0\r\n"
      u"0.4\t\t10\t        22.2\r\n"
      u"0.6\t\t20\t        23.0\r\n"
      u"0.8\t\t30\t        24.0\r\n"
      u"1.0\t\t40\t        25.0\r\n"
      u"1.2\t\t50\t        26.0\r\n"
      u"1.4\t\t60\t        27.0\r\n"
      u"1.6\t\t70\t        28.0\r\n";
  const Case cases[] = {
      {0, every},
      // Samples 1 and 6; 11 would lie beyond the end.
      {4,
       u"0.2\t\t-5\t        21.0\r\n"
       u"1.2\t\t50\t        26.0\r\n"},
      // Below 0 counts as 0: every sample once, and the loop ends.
      {-1, every},
      {-7, every},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    doc.m_pointInterval = c.interval;
    // Every case writes to the same path, so a shorter export must also replace all of the longer
    // one before it.
    const QString path = dir.filePath("m.txt");
    ASSERT_TRUE(WriteMeasurementText(doc, path));
    EXPECT_EQ(FileBytes(path), MeasurementBytes(c.rows));
  }
  // The rule is 40 asterisks: 80 bytes of 2A 00 before its CR LF.
  const QByteArray bytes = FileBytes(dir.filePath("m.txt"));
  // Including the CR LF fixes where the rule ends, but a longer run would match as well; the
  // search for 41 asterisks excludes that.
  const QByteArray rule =
      QByteArray::fromHex("2A00").repeated(40) + QByteArray::fromHex("0D000A00");
  EXPECT_TRUE(bytes.contains(rule));
  EXPECT_FALSE(bytes.contains(QByteArray::fromHex("2A00").repeated(41)));
}

// The range is held to the recorded samples: nothing outside the series is
// read, whatever the cut says.
TEST(TextExportsTest, MeasurementTextStaysInsideTheSeries) {
  CKIVDoc doc;
  FillMeasuredDoc(doc);
  struct Case {
    std::int32_t start, end, interval;
    const char16_t* rows;
  };
  // With ten samples the last index is 9: a cut of 8..50 gives samples 8 and 9, and -3..1 gives 0
  // and 1. An interval of INT32_MAX would overflow a 32-bit step when 1 is added, yet must still
  // give the one row.
  const Case cases[] = {
      {8, 50, 0, u"1.6\t\t70\t        28.0\r\n1.8\t\t80\t        29.0\r\n"},
      {-3, 1, 0, u"0.0\t\t0\t        20.0\r\n0.2\t\t-5\t        21.0\r\n"},
      {9, 9, INT32_MAX, u"1.8\t\t80\t        29.0\r\n"},
      {6, 2, 0, u""},  // reversed: no rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    doc.m_cutStart = c.start;
    doc.m_cutEnd = c.end;
    doc.m_pointInterval = c.interval;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteMeasurementText(doc, buffer));
    EXPECT_EQ(buffer.data(), MeasurementBytes(c.rows));
  }

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_FALSE(WriteMeasurementText(doc, dir.filePath("none/m.txt")));
}

// Takes what an export writes, remembering the largest single write; refuses
// everything past failAfter bytes, like a full disk.
class RecordingDevice : public QIODevice {
 public:
  // A negative limit, the default, means that nothing is refused. The device opens itself, so it
  // can be passed to an export right away.
  explicit RecordingDevice(qint64 failAfter = -1) : m_failAfter(failAfter) { open(WriteOnly); }
  qint64 total = 0;
  qint64 largestWrite = 0;

 protected:
  // QIODevice requires this override; the device is write-only and has nothing to read.
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    // A write that would cross the limit is refused whole and not counted: with 90,000 bytes taken
    // and a limit of 100,000, a piece of 20,000 returns -1.
    if (m_failAfter >= 0 && total + size > m_failAfter) return -1;
    total += size;
    largestWrite = std::max(largestWrite, size);
    return size;
  }

 private:
  qint64 m_failAfter;
};

// The text goes out in pieces as it is formatted; a long series never sits
// in memory whole.
TEST(TextExportsTest, LongExportsAreWrittenInBoundedPieces) {
  constexpr int kSamples = 200'000;
  constexpr qint64 kPieceLimit = 256 * 1024;
  CKIVDoc doc;
  doc.m_voltage.assign(kSamples, 1);
  doc.m_temperature.assign(kSamples, 123.4f);
  doc.m_concentration.assign(kSamples, 1.5f);
  doc.m_concUnit = kUnitPercent;

  RecordingDevice twoTemperatures;
  ASSERT_TRUE(WriteTwoTemperatureText(doc, twoTemperatures));
  // The header has 22 UTF-16 units of two bytes each, 44 bytes in all.
  const qint64 header = 2 * 22;  // "时间(s)\t\t温度1(℃)\t温度2(℃)\r\n"
  // The shortest possible line, 26 units or 52 bytes. Later times have more digits, up to 39999.8,
  // so the total must exceed 200,000 × 52 = 10,400,000 bytes, about forty times the piece limit.
  const qint64 line =
      2 * static_cast<qint64>(QStringLiteral("0.0\t\t123.4\t        123.4\r\n").size());
  EXPECT_GT(twoTemperatures.total, 2 + header + kSamples * line);
  EXPECT_LE(twoTemperatures.largestWrite, kPieceLimit);

  RecordingDevice concentration;
  ASSERT_TRUE(WriteConcentrationText(doc, 0.0f, concentration));
  // A deliberately low bound: even "0.0", two tabs, a number with two decimals and CR LF make 11
  // units.
  EXPECT_GT(concentration.total, kSamples * 2 * 10);
  EXPECT_LE(concentration.largestWrite, kPieceLimit);

  // A device that stops taking bytes fails the export.
  RecordingDevice full(100'000);
  EXPECT_FALSE(WriteTwoTemperatureText(doc, full));
  RecordingDevice fullToo(100'000);
  EXPECT_FALSE(WriteConcentrationText(doc, 0.0f, fullToo));
}

// The curve and its scale are 32-bit floats: 0.085f × 3 is 0.254999995 as a
// float (0.25) but 0.255000003 in double (0.26); 0.028f × 1 × 44 ÷ 22.4 is
// 0.05 from the float product and 0.06 in double.
TEST(TextExportsTest, ConcentrationTextShowsTheFloatProduct) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc doc;
  doc.m_concentration = {0.085f, 0.105f};
  doc.m_concScale = 3.0f;
  // The two labels differ so that the header shows which one was used: percent takes the first,
  // ppm and mg/m3 take the second.
  doc.m_concScaleLabel = QStringLiteral("A");
  doc.m_concScaleLabel2 = QStringLiteral("B");
  struct Case {
    ConcUnit unit;
    float scale;
    std::vector<float> curve;
    const char16_t* text;
  };
  // The factor 44 is passed for each unit but acts only for mg/m3: 0.14 × 44 ÷ 22.4 is about 0.275
  // and prints as 0.27, while percent prints 0.085 × 3 as 0.25.
  const Case cases[] = {
      {kUnitPercent,
       3.0f,
       {0.085f, 0.105f},
       u"时间(s)\t\tA浓度(%)\r\n0.0\t\t0.25\r\n0.2\t\t0.31\r\n"},
      {kUnitPpm, 3.0f, {0.085f}, u"时间(s)\t\tB浓度(ppm)\r\n0.0\t\t0.25\r\n"},
      {kUnitMgPerM3,
       1.0f,
       {0.028f, 0.14f},
       u"时间(s)\t\tB浓度(mg/m3)\r\n0.0\t\t0.05\r\n0.2\t\t0.27\r\n"},
      {kUnitVoltage, 3.0f, {0.085f}, u""},  // the byte-order mark alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    doc.m_concUnit = c.unit;
    doc.m_concScale = c.scale;
    doc.m_concentration = c.curve;
    const QString path = dir.filePath("c.txt");
    ASSERT_TRUE(WriteConcentrationText(doc, 44.0f, path));
    EXPECT_EQ(FileBytes(path), QByteArray::fromHex("FFFE") + Utf16Le(c.text));
  }
}

TEST(TextExportsTest, FixedFormatRoundsLikePrintfInTheCLocale) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Rounding follows the exact binary value. 25.25 and 25.75 are true ties and go to the even
  // digit, 25.2 and 25.8. 2.675 is stored slightly below its decimal value and gives 2.67. -0.04
  // rounds to zero but keeps its sign.
  const Case cases[] = {
      {25.25, 1, "25.2"},   {25.75, 1, "25.8"}, {2.675, 2, "2.67"},
      {0.1, 6, "0.100000"}, {-0.04, 1, "-0.0"}, {1e10 + 0.05, 1, "10000000000.0"},
      {7.0, 0, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text));
  }
  // The largest negative double: a sign, 309 digits, then the point and two decimals, 313
  // characters. A short fixed buffer would cut it off.
  EXPECT_EQ(FormatFixed(-1.7976931348623157e308, 2).size(), 1 + 309 + 3);
}

}  // namespace
