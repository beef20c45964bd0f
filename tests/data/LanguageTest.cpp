/*
 * Checks how the program's language is chosen, switched and restored. The choice is made from the
 * command option, the stored setting and the locale, in that order. Installing English changes a
 * state shared by the whole process, which is why a scoped guard is used and the return to Chinese
 * is checked.
 */
#include "Language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "EnglishLanguage.h"

namespace {

TEST(Language, OptionBeatsSettingBeatsLocale) {
  struct Case {
    const char* option;
    const char* setting;
    QLocale locale;
    Language expected;
  } const cases[] = {
      {"", "", QLocale(QLocale::Chinese, QLocale::China), Language::Chinese},
      {"", "", QLocale::c(), Language::Chinese},  // no locale: the program's own language
      {"", "", QLocale(QLocale::English, QLocale::UnitedStates), Language::English},
      {"", "", QLocale(QLocale::German, QLocale::Germany), Language::English},
      {"", "en", QLocale(QLocale::Chinese, QLocale::China), Language::English},
      {"", "zh", QLocale(QLocale::English, QLocale::UnitedKingdom), Language::Chinese},
      {"", "fr", QLocale(QLocale::English, QLocale::UnitedKingdom), Language::English},  // ignored
      {"zh", "en", QLocale(QLocale::English, QLocale::UnitedKingdom), Language::Chinese},
      {"en", "zh", QLocale(QLocale::Chinese, QLocale::China), Language::English},
  };
  // An empty or unknown word passes the choice on: the setting "fr" leaves it to the British
  // locale, which gives English.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLanguage(c.option, c.setting, c.locale), c.expected)
        << c.option << "/" << c.setting << "/" << c.locale.name().toStdString();
}

TEST(Language, EnglishTranslatesAndGoingBackRestoresChinese) {
  {
    ScopedEnglish english;
    EXPECT_EQ(CurrentLanguage(), Language::English);
    // The Chinese source text is the key, looked up in the context "CSetDlg"; changing either one
    // loses the translation.
    EXPECT_EQ(QCoreApplication::translate("CSetDlg", "语言："), QStringLiteral("Language:"));
  }
  EXPECT_EQ(CurrentLanguage(), Language::Chinese);
}

TEST(Language, AMissingTranslationSaysWhereAndStaysChinese) {
  // QCoreApplication keeps references to argc and argv, so they are locals that outlive it.
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QTemporaryDir empty;
  QString error;
  // The folder is empty, so the request for English falls back to Chinese and the error names the
  // folder searched.
  LanguageInstall install = InstallLanguage(Language::English, empty.path(), &error);
  EXPECT_EQ(install.language, Language::Chinese);
  EXPECT_EQ(CurrentLanguage(), Language::Chinese);
  EXPECT_TRUE(error.contains(empty.path())) << error.toStdString();
}

}  // namespace
