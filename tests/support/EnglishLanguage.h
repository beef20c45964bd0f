#pragma once
// The program in English, for tests: ScopedEnglish installs the program's
// English translation while it lives (and a QCoreApplication for suites that
// have none). Needs Qt Core only; EnglishWindows.h checks windows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <memory>

#include "Language.h"

// A CJK ideograph, a CJK punctuation mark or a full-width form.
inline bool HasChinese(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) ||
        (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

class ScopedEnglish {
 public:
  ScopedEnglish() {
    if (!QCoreApplication::instance())  // suites without a QApplication
      m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    QString error;
    m_install = InstallLanguage(
        Language::English, TranslationsFolderFor(QCoreApplication::applicationDirPath()), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  }
  ~ScopedEnglish() = default;  // the translator leaves with m_install
  ScopedEnglish(const ScopedEnglish&) = delete;
  ScopedEnglish& operator=(const ScopedEnglish&) = delete;

 private:
  int m_argc = 1;
  char m_name[8] = "test";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QCoreApplication> m_app;
  LanguageInstall m_install;
};
