// What the report font draws, seen in a rendered page: characters built of
// other glyphs come out whole, and ℃ (an empty glyph in the font) shows as
// "°C" while its text reads back as ℃.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "HpdfCanvas.h"
#include "PdfText.h"
#include "QStringPrinter.h"

namespace {
// A page holding text alone, large, written at path.
bool WriteAlone(const QString& path, const QString& text) {
  HpdfCanvas canvas;
  if (!canvas.AddPage()) return false;
  canvas.SetFontSize(120);
  canvas.Text(100, 400, text);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && canvas.SaveTo(file);
}

// The dark pixels of the page rendered in grey; -1 when it cannot be read.
int InkOf(const QString& pdf) {
  const QString prefix = pdf + QStringLiteral(".render");
  RunPoppler(QStringLiteral("pdftoppm"),
             {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("36"),
              QStringLiteral("-singlefile"), pdf, prefix});
  QFile image(prefix + QStringLiteral(".pgm"));
  if (!image.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = image.readAll();
  // "P5\n<w> <h>\n255\n" then one byte a pixel.
  int newlines = 0;
  qsizetype at = 0;
  while (at < bytes.size() && newlines < 3)
    if (bytes[at++] == '\n') ++newlines;
  int ink = 0;
  for (qsizetype i = at; i < bytes.size(); ++i) ink += static_cast<uchar>(bytes[i]) < 128;
  return ink;
}

TEST(HpdfGlyphs, CharactersMadeOfPartsAreDrawnWholeAndCelsiusReadsBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto ink = [&](const QString& text) {
    const QString path = dir.filePath(QStringLiteral("glyph.pdf"));
    EXPECT_TRUE(WriteAlone(path, text)) << text.toStdString();
    return InkOf(path);
  };
  // Each of these was blank, or drew one of its parts only.
  for (const QString& text : {QStringLiteral("样"), QStringLiteral("李"), QStringLiteral("℃")})
    EXPECT_GT(ink(text), 50) << text.toStdString();
  // 压 is 厂 with more strokes inside it.
  EXPECT_GT(ink(QStringLiteral("压")), ink(QStringLiteral("厂")) * 5 / 4);

  const QString path = dir.filePath(QStringLiteral("celsius.pdf"));
  ASSERT_TRUE(WriteAlone(path, QStringLiteral("温度 25℃")));
  EXPECT_EQ(PdfText(path).trimmed(), QStringLiteral("温度 25℃"));
}
}  // namespace
