#pragma once
// The language the program speaks. Chinese is the language its texts are
// written in; English comes from the program's translation (kiv7000_en.qm).
// The command line's --lang wins over the settings dialog's choice, and that
// over the system locale. Windows, PDFs, spreadsheets and text exports all
// follow the language installed here; what users typed stays as typed.

#include <QString>
#include <QStringView>
#include <QTranslator>
#include <memory>
#include <optional>

class QLocale;

enum class Language { Chinese, English };

// The settings key of the settings dialog's choice ("zh", "en" or empty).
inline constexpr const char* kLanguageKey = "Language";

// "zh" or "en" (as --lang and the settings store them); nothing otherwise.
std::optional<Language> LanguageFromCode(QStringView code);
QString LanguageCode(Language language);

// The system's language: Chinese for a Chinese locale and for none at all
// (C/POSIX, where the program has always spoken Chinese), English otherwise.
Language SystemLanguage(const QLocale& locale);

// --lang, else the stored setting, else the system. Empty texts count as not
// given; a stored setting that names no language is ignored.
Language ChooseLanguage(const QString& option, const QString& setting, const QLocale& system);

// Where the compiled translations are: "translations" beside the executable,
// else "../share/kiv7000/translations" (an installed program), else the build
// tree's folder.
QString TranslationsFolderFor(const QString& executableDir);

// The translators of one language, installed in the application while held.
class LanguageInstall {
 public:
  LanguageInstall() = default;
  LanguageInstall(LanguageInstall&&) noexcept;
  LanguageInstall& operator=(LanguageInstall&&) noexcept;
  ~LanguageInstall();

  Language language = Language::Chinese;

 private:
  friend LanguageInstall InstallLanguage(Language, const QString&, QString*);
  std::unique_ptr<QTranslator> m_program;  // English only
  std::unique_ptr<QTranslator> m_qt;       // Qt's own texts (standard buttons, file dialogs)
};

// Installs the program's and Qt's translations for `language`. Should the
// English translation be missing, says why in *error and stays Chinese.
LanguageInstall InstallLanguage(Language language, const QString& folder, QString* error);

// The language of the translation installed last (Chinese when none is).
Language CurrentLanguage();
