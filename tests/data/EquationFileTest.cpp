/*
 * Checks the small file that keeps a line's k and b. The bytes are fixed first by encoding and
 * decoding in memory, then saving and loading go through real files in a temporary folder. Loading
 * reports success by its return value and the state of the file through an optional damage
 * argument, and a refused load must leave the caller's line as it was.
 */
#include "EquationFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "FileBytes.h"

namespace {

// k = 2.5 (0x40200000), b = -1 (0xbf800000), little-endian.
const char* const kLineHex =
    "00002040"
    "000080bf";

TEST(EquationFileTest, HoldsKThenBAsLittleEndianFloats) {
  const EquationLine line{2.5f, -1.0f};
  EXPECT_EQ(EncodeEquation(line), Hex(kLineHex));
  EquationLine read;
  ASSERT_TRUE(DecodeEquation(Hex(kLineHex), read));
  EXPECT_EQ(read, line);
}

TEST(EquationFileTest, SavedFileReadsBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("equation1.eqt");
  const EquationLine line{0.001234f, 17.5f};
  ASSERT_TRUE(SaveEquation(path, line));
  EXPECT_EQ(FileBytes(path).size(), kEquationFileSize);
  EquationLine read;
  // Starts at a wrong value, so that None afterwards shows that LoadEquation wrote the result.
  FileDamage damage = FileDamage::CutShort;
  ASSERT_TRUE(LoadEquation(path, read, &damage));
  EXPECT_EQ(read, line);
  EXPECT_EQ(damage, FileDamage::None);
  // Bytes after the line are not part of it, and tell that the file is not
  // just a line.
  PutFile(path, Hex(kLineHex) + QByteArray(100, 'x'));
  // Extra bytes do not make the load fail: the line is read from the front and the damage value
  // tells about the rest.
  ASSERT_TRUE(LoadEquation(path, read, &damage));
  EXPECT_EQ(read, (EquationLine{2.5f, -1.0f}));
  EXPECT_EQ(damage, FileDamage::TrailingBytes);
  EXPECT_FALSE(SaveEquation(dir.filePath("no/such/folder/a.eqt"), line));
}

TEST(EquationFileTest, RefusesShortAndNonFiniteFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The bytes are little-endian, so "0100807f" is 0x7f800001: an exponent of all ones with a
  // fraction that is not zero, hence NaN. "0000807f" is 0x7f800000, infinity.
  const std::pair<const char*, QByteArray> cases[] = {
      {"empty", {}},
      {"k only", Hex("00002040")},
      {"seven bytes", Hex("00002040000080")},
      {"k infinite", Hex("0000807f000080bf")},
      {"b minus infinity", Hex("00002040000080ff")},
      {"k NaN", Hex("0000c07f000080bf")},
      {"b NaN", Hex("000020400100807f")},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QString::fromUtf8(name) + ".eqt");
    PutFile(path, bytes);
    // Values unlike those in the files, so a partly stored result would show.
    EquationLine line{1.0f, 2.0f};
    EXPECT_FALSE(LoadEquation(path, line));
    EXPECT_EQ(line, (EquationLine{1.0f, 2.0f}));
  }
  EquationLine line{1.0f, 2.0f};
  EXPECT_FALSE(LoadEquation(dir.filePath("missing.eqt"), line));
  EXPECT_FALSE(LoadEquation(dir.path(), line));
  EXPECT_EQ(line, (EquationLine{1.0f, 2.0f}));
}

}  // namespace
