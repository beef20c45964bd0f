/*
 * Checks how schematic pictures become premultiplied images and reach a document's image slots. It
 * starts with the arithmetic on single pixels, goes on to PNG files written by the fixture and
 * read back through LoadSchematicImage, and ends with LoadSchematicImages filling a whole CKIVDoc
 * from a folder. The alpha PNG repeats two pixels of the first test, so the loader is held to the
 * same truncation.
 */
#include "SchematicImages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CKIVDoc.h"

namespace {

TEST(SchematicImagesTest, PremultipliesOnePixelTruncating) {
  struct Case {
    BgraPixel in;
    BgraPixel out;
  };
  // Each colour is multiplied by alpha and divided by 255, and alpha itself is unchanged: 200 *
  // 128 / 255 = 100.39 gives 100.
  const Case cases[] = {
      {{200, 100, 50, 128}, {100, 50, 25, 128}},
      {{255, 1, 254, 127}, {127, 0, 126, 127}},  // 126.5 and 0.49 are cut, not rounded
      {{90, 180, 30, 0}, {0, 0, 0, 0}},
      {{90, 180, 30, 255}, {90, 180, 30, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(Premultiplied(c.in), c.out);
}

class SchematicFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // QImage::save creates no folders, so a picture below Path can be written only once this
    // exists.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Path")));
  }
  QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

  // A 2 x 1 PNG with alpha: the pixel of the edge case, then a half-grey one.
  void WriteAlphaPng(const QString& name) const {
    QImage image(2, 1, QImage::Format_ARGB32);
    // qRgba takes red first, so this is the pixel written as {200, 100, 50, 128} in the
    // single-pixel test.
    image.setPixel(0, 0, qRgba(50, 100, 200, 128));
    image.setPixel(1, 0, qRgba(254, 1, 255, 127));
    ASSERT_TRUE(image.save(PathOf(name), "PNG"));
  }
  void WriteOpaquePng(const QString& name) const {
    QImage image(1, 1, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(50, 100, 200));
    ASSERT_TRUE(image.save(PathOf(name), "PNG"));
  }

  QTemporaryDir folder;
};

TEST_F(SchematicFolderTest, ThirtyTwoBitPngComesBackPremultipliedByOurLoop) {
  WriteAlphaPng(QStringLiteral("a.png"));
  const QImage loaded = LoadSchematicImage(PathOf(QStringLiteral("a.png")));
  ASSERT_EQ(loaded.format(), QImage::Format_ARGB32_Premultiplied);
  const auto* line = reinterpret_cast<const QRgb*>(loaded.constScanLine(0));
  EXPECT_EQ(line[0], qRgba(25, 50, 100, 128));
  // Rounding to the nearest value would give a red of 127, as 254 * 127 / 255 is about 126.502.
  EXPECT_EQ(line[1], qRgba(126, 0, 127, 127));
}

TEST_F(SchematicFolderTest, PngWithoutAlphaIsUsedAsLoaded) {
  WriteOpaquePng(QStringLiteral("o.png"));
  const QImage loaded = LoadSchematicImage(PathOf(QStringLiteral("o.png")));
  ASSERT_FALSE(loaded.isNull());
  EXPECT_FALSE(loaded.hasAlphaChannel());
  EXPECT_EQ(loaded.pixel(0, 0), qRgb(50, 100, 200));
}

TEST_F(SchematicFolderTest, MissingOrUndecodableFilesGiveEmptyImages) {
  QFile junk(PathOf(QStringLiteral("junk.png")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  EXPECT_TRUE(LoadSchematicImage(PathOf(QStringLiteral("junk.png"))).isNull());
  EXPECT_TRUE(LoadSchematicImage(PathOf(QStringLiteral("absent.png"))).isNull());
  EXPECT_TRUE(LoadSchematicImage(folder.path()).isNull());  // a folder, not a file
}

TEST_F(SchematicFolderTest, FillsEachSlotFromItsNamedFileAndLeavesMissingOnesEmpty) {
  WriteAlphaPng(QStringLiteral("KIV7000P1.png"));
  WriteOpaquePng(QStringLiteral("1open.png"));
  WriteOpaquePng(QStringLiteral("10.png"));
  // Segment 7 gets no file, so the gap must appear at index 6 alone, with the segments after it
  // still in their own places.
  for (int k = 1; k <= kPathSegmentCount; ++k)
    if (k != 7) WriteAlphaPng(PathSegmentFile(k));

  CKIVDoc doc;
  LoadSchematicImages(doc, folder.path());
  for (int slot = 0; slot < kImageSlotCount; ++slot) {
    // These are the three slots served by the three pictures written above; the remaining slots
    // have no file and must hold null images.
    const bool present = slot == kSlotBackground || slot == kSlotValveOpen || slot == 31;
    EXPECT_EQ(doc.m_images[slot].isNull(), !present) << "slot " << slot;
  }
  for (int k = 1; k <= kPathSegmentCount; ++k)
    EXPECT_EQ(doc.m_pathImages[k - 1].isNull(), k == 7) << "P" << k;
}

}  // namespace
