// kiv7000-tool --lang and KIV_LANG: the files it writes speak the language
// chosen and keep their layout; the default follows the locale (Chinese
// under the suites' C locale).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "Language.h"
#include "QStringPrinter.h"
#include "ToolRun.h"

namespace {

// Three samples: (200 µV, 25 ℃), (-1, 30), (7, 25.25).
const char* const kDataBytes = "03000000 c8000000 0000c841 ffffffff 0000f041 07000000 0000ca41";
// Samples of 1000, 2000 and 500 mV at 25 ℃: a peak.
const char* const kPeakBytes = "03000000 40420f00 0000c841 80841e00 0000c841 20a10700 0000c841";

bool HasChinese(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x4E00 && u <= 0x9FFF) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// The measurement text's lines (UTF-16 with a byte-order mark, CR LF).
QStringList TextLines(const QByteArray& bytes) {
  const QByteArray body = bytes.mid(2);
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
  return text.split(QStringLiteral("\r\n"));
}

class ToolLanguage : public ::testing::Test {
 protected:
  void SetUp() override { qunsetenv("KIV_LANG"); }
  void TearDown() override { qunsetenv("KIV_LANG"); }
  QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QString DataFile() const {
    PutFile(Path("run.dat"), Hex(kDataBytes));
    return Path("run.dat");
  }
  QStringList ExportedText(const QStringList& args, const QString& name) {
    const ToolRun run =
        RunToolWith(args + QStringList{"export", DataFile(), "--to", "txt", Path(name)});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return TextLines(FileBytes(Path(name)));
  }

  // The translator needs an application, as the tool's main has one.
  int m_argc = 1;
  char m_name[16] = "kiv7000-tool";
  char* m_argv[2] = {m_name, nullptr};
  QCoreApplication m_app{m_argc, m_argv};
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(ToolLanguage, TextExportInEnglishKeepsItsRowsAndColumns) {
  const QStringList chinese = ExportedText({}, "zh.txt");
  const QStringList english = ExportedText({"--lang", "en"}, "en.txt");
  ASSERT_FALSE(chinese.isEmpty());
  EXPECT_TRUE(HasChinese(chinese.join(u'\n'))) << chinese.join(u'\n').toStdString();
  EXPECT_FALSE(HasChinese(english.join(u'\n'))) << english.join(u'\n').toStdString();
  // Same lines, same tabs in each; the sample rows are the same bytes.
  ASSERT_EQ(english.size(), chinese.size());
  for (qsizetype i = 0; i < chinese.size(); ++i) {
    EXPECT_EQ(english[i].count(u'\t'), chinese[i].count(u'\t')) << english[i].toStdString();
    if (!HasChinese(chinese[i])) {
      EXPECT_EQ(english[i], chinese[i]);
    }
  }
  // The language is the command's only: the next run is Chinese again.
  EXPECT_EQ(ExportedText({}, "again.txt"), chinese);
  EXPECT_EQ(CurrentLanguage(), Language::Chinese);
}

TEST_F(ToolLanguage, OptionAnywhereAndTheEnvironmentBehindIt) {
  const QStringList chinese = ExportedText({}, "zh.txt");
  const QStringList english = ExportedText({"--lang=en"}, "en.txt");
  // After the command's own words, as well as before them.
  const ToolRun after =
      RunToolWith({"export", DataFile(), "--to", "txt", Path("after.txt"), "--lang", "en"});
  ASSERT_EQ(after.status, 0) << after.err.toStdString();
  EXPECT_EQ(TextLines(FileBytes(Path("after.txt"))), english);

  qputenv("KIV_LANG", "en");
  EXPECT_EQ(ExportedText({}, "env.txt"), english);
  EXPECT_EQ(ExportedText({"--lang", "zh"}, "option.txt"), chinese);  // the option wins
}

TEST_F(ToolLanguage, EnglishPdfHoldsNoChinese) {
  const QString pdf = Path("d.pdf");
  PutFile(Path("peak.dat"), Hex(kPeakBytes));
  const ToolRun run =
      RunToolWith({"--lang", "en", "desorption", "--std-area", "1000", "--std-volume", "0.5",
                   "--data", Path("peak.dat"), "--range", "0:2", "--weight", "0.2", "--pdf", pdf});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  QProcess text;
  text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString read = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_FALSE(read.trimmed().isEmpty());
  EXPECT_FALSE(HasChinese(read)) << read.toStdString();
}

TEST_F(ToolLanguage, WrongLanguagesAreUsageErrors) {
  const QList<QStringList> cases{
      {"--lang"},
      {"--lang", "fr", "fit", "1,2", "2,4"},
      {"fit", "1,2", "2,4", "--lang=de"},
      {"--lang", "en", "fit", "1,2", "2,4", "--lang", "zh"},
      {"fit", "1,2", "2,4", "--lang"},
  };
  for (const QStringList& args : cases) {
    const ToolRun run = RunToolWith(args);
    EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(IsOneLineError(run)) << run.err.toStdString();
  }
  qputenv("KIV_LANG", "fr");
  const ToolRun run = RunToolWith({"fit", "1,2", "2,4"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kiv7000-tool: KIV_LANG: not zh or en: fr (see kiv7000-tool --help)\n");
}
