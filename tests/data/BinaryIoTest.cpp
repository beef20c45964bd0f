/*
 * Pins the byte format that BinaryWriter produces and BinaryReader consumes, using hex strings as
 * the reference so that a matching mistake in both classes still shows. Values go through a writer
 * to bytes or a file, and a reader takes them back in the same order, since the data carries no
 * type tags. The failure tests check that a short read leaves its target as it was and blocks the
 * reads that follow.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "FileBytes.h"
#include "QStringPrinter.h"

namespace {

TEST(BinaryIoTest, WriterLaysOutLittleEndianValuesAndCountedStrings) {
  BinaryWriter writer;
  writer.WriteInt32(-1500);
  writer.WriteFloat(25.5f);
  writer.WriteByte(0xA5);
  // The count is in UTF-16 units, not bytes: two characters give 02000000, then 5B9E and 9A8C with
  // the low byte first. An empty string is just a zero count.
  writer.WriteString(QStringLiteral("实验"));
  writer.WriteString(QString());
  writer.WriteBytes(Hex("0102"));
  EXPECT_EQ(writer.Bytes().toHex(' '),
            Hex("24FAFFFF 0000CC41 A5 02000000 9E5B8C9A 00000000 0102").toHex(' '));
}

TEST(BinaryIoTest, ReaderReadsBackWhatTheWriterWrote) {
  const QByteArray bytes = Hex("24FAFFFF 0000CC41 A5 02000000 9E5B8C9A 00000000 0102");
  BinaryReader reader(bytes);
  std::int32_t number = 0;
  float real = 0.0f;
  std::uint8_t byte = 0;
  QString text;
  // Starts non-empty, so a zero count has to clear the target rather than leave it alone.
  QString empty = QStringLiteral("was here");
  char raw[2] = {};
  ASSERT_TRUE(reader.ReadInt32(number));
  ASSERT_TRUE(reader.ReadFloat(real));
  ASSERT_TRUE(reader.ReadByte(byte));
  ASSERT_TRUE(reader.ReadString(text));
  ASSERT_TRUE(reader.ReadString(empty));
  ASSERT_TRUE(reader.ReadBytes(raw, 2));
  EXPECT_EQ(number, -1500);
  EXPECT_EQ(real, 25.5f);
  EXPECT_EQ(byte, 0xA5);
  EXPECT_EQ(text, QStringLiteral("实验"));
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(raw[1], 2);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.Ok());
}

// A count in the data is never trusted: the read fails without allocating
// for the count, the target keeps its value and every later read fails.
TEST(BinaryIoTest, ReadsPastTheEndFailAndStayFailed) {
  struct Case {
    const char* name;
    const char* hex;
  };
  const Case cases[] = {
      {"count cut short", "0100"},
      {"negative count", "FFFFFFFF 41004100"},
      {"huge count, two units", "FFFFFF7F 41004100"},
      {"odd byte for a unit", "01000000 41"},
  };
  // Each case gets a fresh reader because a failed one stays failed. FFFFFF7F claims 2147483647
  // units with only four bytes behind it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = Hex(c.hex);
    BinaryReader reader(bytes);
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(reader.ReadString(text));
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_FALSE(reader.Ok());
    std::uint8_t byte = 7;
    EXPECT_FALSE(reader.ReadByte(byte));
    EXPECT_EQ(byte, 7);
  }

  const QByteArray three = Hex("010203");
  BinaryReader reader(three);
  std::int32_t number = 99;
  float real = 1.0f;
  char raw[4] = {};
  EXPECT_FALSE(reader.ReadInt32(number));
  EXPECT_FALSE(reader.ReadFloat(real));
  // One byte would fit in the three available; it is refused because the ReadInt32 before it has
  // already failed.
  EXPECT_FALSE(reader.ReadBytes(raw, 1));
  EXPECT_EQ(number, 99);
  EXPECT_EQ(real, 1.0f);
}

TEST(BinaryIoTest, PairsAreInterleavedAndReadOnlyWhenAllAreThere) {
  BinaryWriter writer;
  const std::vector<std::int32_t> signal = {-1500, 1, 2};
  const std::vector<float> temperature = {25.5f, -2.0f};
  // The shorter list sets the number of pairs, so the third signal, 2, is dropped and 16 bytes
  // result.
  writer.WritePairs(signal, temperature);
  const QByteArray expected = Hex("24FAFFFF 0000CC41 01000000 000000C0");
  EXPECT_EQ(writer.Bytes(), expected);

  std::vector<std::int32_t> a = {7};
  std::vector<float> b = {7.0f};
  BinaryReader reader(expected);
  ASSERT_TRUE(reader.ReadPairs(2, a, b));
  // ReadPairs appends: the 7 that was there stays in front.
  EXPECT_EQ(a, (std::vector<std::int32_t>{7, -1500, 1}));
  EXPECT_EQ(b, (std::vector<float>{7.0f, 25.5f, -2.0f}));

  // Three pairs need 24 bytes and only 16 exist. The capacity check below shows that nothing is
  // reserved before the count is checked against the data.
  for (qsizetype count : {qsizetype{3}, qsizetype{-1}, qsizetype{1} << 40}) {
    SCOPED_TRACE(count);
    std::vector<float> x;
    std::vector<float> y;
    BinaryReader cut(expected);
    EXPECT_FALSE(cut.ReadPairs(count, x, y));
    EXPECT_EQ(x.capacity(), 0u);
    EXPECT_TRUE(y.empty());
  }
}

TEST(BinaryIoTest, FilesAreWrittenReplacedAndLoaded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("f.bin");
  BinaryWriter first;
  first.WriteInt32(1);
  ASSERT_TRUE(first.WriteToFile(path));
  BinaryWriter second;
  second.WriteByte(9);
  ASSERT_TRUE(second.WriteToFile(path));

  QByteArray bytes;
  ASSERT_TRUE(BinaryReader::LoadFile(path, bytes));
  EXPECT_EQ(bytes, Hex("09"));
  // The replacement leaves no temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.bin"});

  const QString missingFolder = dir.filePath("none/f.bin");
  EXPECT_FALSE(first.WriteToFile(missingFolder));
  // The target here is an existing folder, which cannot be replaced by a file.
  EXPECT_FALSE(first.WriteToFile(dir.path()));
  bytes = "unchanged";
  EXPECT_FALSE(BinaryReader::LoadFile(missingFolder, bytes));
  EXPECT_FALSE(BinaryReader::LoadFile(dir.path(), bytes));
  EXPECT_EQ(bytes, "unchanged");
}

}  // namespace
