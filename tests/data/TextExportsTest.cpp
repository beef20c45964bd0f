#include "FileBytes.h"
#include "TextExports.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
