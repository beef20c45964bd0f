/*
 * Tests HpdfCanvas with the installed report font and real files. WriteTexts draws and saves a
 * page, and poppler's tools then read back its text and fonts; other tests compare measured
 * widths, or give the canvas a font it cannot use and expect each step to report failure. Both the
 * font and poppler have to be installed.
 */
#include "HpdfCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "PdfText.h"
#include "QStringPrinter.h"

namespace {
// Draws each text on a page of its own line and saves the document to path.
bool WriteTexts(HpdfCanvas& canvas, const QString& path, const QStringList& texts) {
  if (!canvas.AddPage()) return false;
  double y = canvas.Height() - 60;
  for (const QString& text : texts) {
    canvas.Text(60, y, text);
    y -= 20;
  }
  QFile file(path);
  // If the file cannot be opened, SaveTo is not called. The file closes as the function returns,
  // so its content is complete before a reader opens the path.
  return file.open(QIODevice::WriteOnly) && canvas.SaveTo(file);
}
}  // namespace

TEST(HpdfCanvas, FindsADebianCjkFont) {
  ASSERT_FALSE(ReportFontFile().isEmpty()) << "install fonts-wqy-microhei";
  EXPECT_TRUE(HpdfCanvas().IsValid());
}

TEST(HpdfCanvas, TextReadsBackAsDrawnAndEveryFontIsEmbedded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("a.pdf"));
  const QStringList texts{
      QStringLiteral("KIV-7000实验报告"),    QStringLiteral("金属分散度：0.058"),
      QStringLiteral("平均粒径[Å]：146.25"), QStringLiteral("温度[℃]"),
      QStringLiteral("电压变动范围 ±5uv"),   QStringLiteral("help@example.com")};
  HpdfCanvas canvas;
  ASSERT_TRUE(WriteTexts(canvas, path, texts));

  const PopplerOutput read = RunPoppler(
      QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, "-"});
  for (const QString& text : texts) EXPECT_TRUE(read.out.contains(text)) << text.toStdString();
  // A map of the text layer that a reader rejects would leave copy and search
  // to each reader's guesses.
  EXPECT_EQ(read.err, QString());

  const QStringList fonts = PdfFontRows(path);
  ASSERT_EQ(fonts.size(), 1);
  // Columns: name, type (two words), encoding, emb, sub, uni, object, generation.
  const QStringList columns = fonts.front().split(u' ', Qt::SkipEmptyParts);
  ASSERT_GE(columns.size(), 7);
  // Counted from the end, because the type is two words and shifts the columns after it. With nine
  // words in the row, mid(4, 3) takes emb, sub and uni and leaves the object and generation
  // numbers.
  EXPECT_EQ(columns.mid(columns.size() - 5, 3), QStringList({"yes", "yes", "yes"}))
      << fonts.front().toStdString();
}

TEST(HpdfCanvas, LatinLettersKeepTheirOwnWidth) {
  HpdfCanvas canvas;
  ASSERT_TRUE(canvas.AddPage());
  canvas.SetFontSize(12);
  EXPECT_LT(canvas.TextWidth(QStringLiteral("iiii")), canvas.TextWidth(QStringLiteral("WWWW")));
  // Digits are narrower than the full-width forms a GB font would draw.
  EXPECT_LT(canvas.TextWidth(QStringLiteral("0.058")), 0.7 * 5 * 12);
  // A Chinese character is as wide as the font size, so two at size 12 measure 24.
  EXPECT_DOUBLE_EQ(canvas.TextWidth(QStringLiteral("实验")), 2 * 12);
  EXPECT_DOUBLE_EQ(canvas.TextWidth(QString()), 0);
}

TEST(HpdfCanvas, CharactersBeyondTheBasicPlaneBecomeReplacementCharacters) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("a.pdf"));
  HpdfCanvas canvas;
  // The emoji is two UTF-16 units, a surrogate pair, but must become a single replacement
  // character, with the letter after it kept.
  ASSERT_TRUE(WriteTexts(canvas, path, {QStringLiteral("样品😀A")}));
  EXPECT_TRUE(PdfText(path).contains(QStringLiteral("样品\uFFFDA")));
}

TEST(HpdfCanvas, AMissingFontIsAFailureNotAPdfWithoutText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const QString& font : {dir.filePath(QStringLiteral("none.ttf")), QString()}) {
    HpdfCanvas canvas(font);
    EXPECT_FALSE(canvas.IsValid()) << font.toStdString();
    EXPECT_FALSE(canvas.AddPage()) << font.toStdString();
    QFile file(dir.filePath(QStringLiteral("out.pdf")));
    // The file itself opens, so a failure of SaveTo below can only come from the canvas.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(canvas.SaveTo(file)) << font.toStdString();
  }
}

TEST(HpdfCanvas, AFileThatIsNoFontIsAFailure) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("bad.ttf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a font at all, only some bytes");
  // Closing writes out the buffered bytes before the canvas reads the file.
  file.close();
  EXPECT_FALSE(HpdfCanvas(path).IsValid());
}
