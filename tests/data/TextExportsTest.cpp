#include "FileBytes.h"
#include "TextExports.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <algorithm>

#include "CKIVDoc.h"
#include "QStringPrinter.h"

namespace {

// Each UTF-16 unit as its low byte, then its high byte.
QByteArray Utf16Le(const char16_t* text) {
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
  doc.m_voltage = {1};
  doc.m_temperature = {20.0f, 21.0f, 22.0f};
  ASSERT_TRUE(WriteTwoTemperatureText(doc, dir.filePath("t.txt")));
  EXPECT_EQ(FileBytes(dir.filePath("t.txt")),
            QByteArray::fromHex("FFFE") + Utf16Le(u"时间(s)\t\t温度1(℃)\t温度2(℃)\r\n"
                                                  u"0.0\t\t20.0\t        20.0\r\n"));

  EXPECT_FALSE(WriteTwoTemperatureText(doc, dir.filePath("none/t.txt")));
}

// Takes what an export writes, remembering the largest single write; refuses
// everything past failAfter bytes, like a full disk.
class RecordingDevice : public QIODevice {
 public:
  explicit RecordingDevice(qint64 failAfter = -1) : m_failAfter(failAfter) { open(WriteOnly); }
  qint64 total = 0;
  qint64 largestWrite = 0;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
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
  const qint64 header = 2 * 22;  // "时间(s)\t\t温度1(℃)\t温度2(℃)\r\n"
  const qint64 line =
      2 * static_cast<qint64>(QStringLiteral("0.0\t\t123.4\t        123.4\r\n").size());
  EXPECT_GT(twoTemperatures.total, 2 + header + kSamples * line);
  EXPECT_LE(twoTemperatures.largestWrite, kPieceLimit);

  RecordingDevice concentration;
  ASSERT_TRUE(WriteConcentrationText(doc, 0.0f, concentration));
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
  doc.m_concScaleLabel = QStringLiteral("A");
  doc.m_concScaleLabel2 = QStringLiteral("B");
  struct Case {
    ConcUnit unit;
    float scale;
    std::vector<float> curve;
    const char16_t* text;
  };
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
  const Case cases[] = {
      {25.25, 1, "25.2"},   {25.75, 1, "25.8"}, {2.675, 2, "2.67"},
      {0.1, 6, "0.100000"}, {-0.04, 1, "-0.0"}, {1e10 + 0.05, 1, "10000000000.0"},
      {7.0, 0, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text));
  }
  EXPECT_EQ(FormatFixed(-1.7976931348623157e308, 2).size(), 1 + 309 + 3);
}

}  // namespace
