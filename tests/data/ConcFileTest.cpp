#include "ConcFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "QStringPrinter.h"

namespace {

ConcFile Fixture() {
  ConcFile f;
  f.curve = {1.0f, -2.5f};
  f.sampleName = QStringLiteral("样");
  f.operatorName = QStringLiteral("A");
  f.area = 13333;
  f.amount = 0.5f;
  f.weight = QStringLiteral("0.5");
  f.year = 2024;
  f.month = 5;
  f.day = 17;
  f.flow = QStringLiteral("50");
  f.unitLabel = QStringLiteral("浓度(%)");
  return f;
}
const char* const kFixtureBytes =
    "02000000 0000803f 000020c0"      // curve
    "01000000 3768 01000000 4100"     // sample name, operator
    "15340000 0000003f"               // A, q
    "03000000 30002e003500"           // W
    "e8070000 05000000 11000000"      // year, month, day
    "02000000 35003000"               // Q
    "05000000 536da65e280025002900";  // unit label

TEST(ConcFileTest, LayoutMatchesTheByteFixtureBothWays) {
  EXPECT_EQ(EncodeConcFile(Fixture()).toHex(' '), Hex(kFixtureBytes).toHex(' '));
  ConcFile read;
  read.curve = {9.0f, 9.0f, 9.0f};  // replaced, not appended to
  EXPECT_EQ(DecodeConcFile(Hex(kFixtureBytes), read), FileDamage::None);
  EXPECT_EQ(read, Fixture());
}

TEST(ConcFileTest, SavedFileLoadsBackWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("浓度.conc"));
  ASSERT_TRUE(SaveConcFile(path, Fixture()));
  EXPECT_EQ(FileBytes(path), Hex(kFixtureBytes));
  ConcFile read;
  ASSERT_TRUE(LoadConcFile(path, read).Whole());
  EXPECT_EQ(read, Fixture());

  EXPECT_FALSE(LoadConcFile(dir.filePath(QStringLiteral("无.conc")), read).opened);
  EXPECT_EQ(read, Fixture());
  EXPECT_FALSE(SaveConcFile(dir.filePath(QStringLiteral("无此目录/a.conc")), Fixture()));
}

ConcFile Previous() {
  ConcFile f;
  f.curve = {7.0f};
  f.sampleName = QStringLiteral("旧");
  f.area = 99;
  f.amount = 9.0f;
  f.weight = QStringLiteral("9");
  f.year = 1999;
  f.flow = QStringLiteral("9");
  f.unitLabel = QStringLiteral("旧");
  return f;
}

TEST(ConcFileTest, FileCutShortKeepsTheFieldsBeyondTheCut) {
  // Cut inside W: the fields before it are read, W is emptied, the rest stay.
  const QByteArray cut = Hex(kFixtureBytes).left(4 + 8 + 6 + 6 + 8 + 4 + 2);
  ConcFile read = Previous();
  EXPECT_EQ(DecodeConcFile(cut, read), FileDamage::CountBeyondEnd);
  EXPECT_EQ(read.curve, Fixture().curve);
  EXPECT_EQ(read.operatorName, "A");
  EXPECT_FLOAT_EQ(read.amount, 0.5f);
  EXPECT_EQ(read.weight, "0");  // its count is cut to the one unit left
  EXPECT_EQ(read.year, 1999);
  EXPECT_EQ(read.flow, "9");
  EXPECT_EQ(read.unitLabel, QStringLiteral("旧"));

  // Nothing at all: the curve is emptied, everything else stays.
  read = Previous();
  EXPECT_EQ(DecodeConcFile(QByteArray(), read), FileDamage::CutShort);
  EXPECT_TRUE(read.curve.empty());
  EXPECT_EQ(read.sampleName, QStringLiteral("旧"));
  EXPECT_EQ(read.area, 99);
}

TEST(ConcFileTest, CountsAreNeverTrusted) {
  // A huge curve count over three floats and a stray byte: three values.
  ConcFile read = Previous();
  EXPECT_EQ(DecodeConcFile(Hex("ffffff7f 0000803f 00000040 00004040 ff"), read),
            FileDamage::CountBeyondEnd);
  EXPECT_EQ(read.curve, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(read.sampleName, "");  // its count could not be read

  // A negative curve count reads as none; reading goes on with the name.
  read = Previous();
  EXPECT_EQ(DecodeConcFile(Hex("00000080 01000000 4100 00000080"), read),
            FileDamage::NegativeCount);
  EXPECT_TRUE(read.curve.empty());
  EXPECT_EQ(read.sampleName, "A");
  EXPECT_EQ(read.operatorName, "");  // a negative string count is empty
  EXPECT_EQ(read.area, 99);

  // A string count larger than the rest is cut to it.
  read = Previous();
  EXPECT_EQ(DecodeConcFile(Hex("00000000 ffffff7f 41004200"), read), FileDamage::CountBeyondEnd);
  EXPECT_EQ(read.sampleName, "AB");
}

}  // namespace
