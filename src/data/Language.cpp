/*
 * Holds the application's current language and loads the Qt translators that go with it. A caller
 * picks a language with ChooseLanguage, finds the folder with TranslationsFolderFor and passes
 * both to InstallLanguage, whose returned object must be kept for as long as the translation is
 * wanted. InstallLanguage and the destructor of LanguageInstall share g_current, which
 * CurrentLanguage reports, and nothing here locks it.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
Language g_current = Language::Chinese;

const QString kProgramFile = QStringLiteral("kiv7000_en");

// installTranslator takes no ownership, so the returned pointer is what keeps the translation in
// force. A failed load installs nothing and gives null.
std::unique_ptr<QTranslator> Loaded(const QString& name, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name, folder)) return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}
}  // namespace

std::optional<Language> LanguageFromCode(QStringView code) {
  if (code == u"zh") return Language::Chinese;
  if (code == u"en") return Language::English;
  return std::nullopt;
}

QString LanguageCode(Language language) {
  return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

Language SystemLanguage(const QLocale& locale) {
  const QLocale::Language language = locale.language();
  return language == QLocale::Chinese || language == QLocale::C ? Language::Chinese
                                                                : Language::English;
}

Language ChooseLanguage(const QString& option, const QString& setting, const QLocale& system) {
  if (auto chosen = LanguageFromCode(option)) return *chosen;
  if (auto stored = LanguageFromCode(setting)) return *stored;
  return SystemLanguage(system);
}

QString TranslationsFolderFor(const QString& executableDir) {
  const QDir dir(executableDir);
  const QString file = kProgramFile + QStringLiteral(".qm");
  for (const QString& folder :
       {dir.filePath(QStringLiteral("translations")),
        QDir::cleanPath(dir.filePath(QStringLiteral("../share/kiv7000/translations")))})
    if (QFileInfo(QDir(folder).filePath(file)).isFile()) return folder;
  // Returned without a look inside, so a missing translation shows up later as InstallLanguage's
  // error.
  return QStringLiteral(KIV_BUILD_TRANSLATIONS_DIR);
}

LanguageInstall::LanguageInstall(LanguageInstall&&) noexcept = default;
LanguageInstall& LanguageInstall::operator=(LanguageInstall&&) noexcept = default;
// A moved-from object has null translators, so destroying it leaves g_current alone; without that
// test, returning or assigning an install could reset the language.
LanguageInstall::~LanguageInstall() {
  // A translator removes itself from the application when it is destroyed.
  if ((m_program || m_qt) && g_current == language) g_current = Language::Chinese;
}

LanguageInstall InstallLanguage(Language language, const QString& folder, QString* error) {
  LanguageInstall install;
  if (language == Language::English) {
    install.m_program = Loaded(kProgramFile, folder);
    if (!install.m_program) {
      if (error)
        *error = QStringLiteral("English translation not found in %1; the program stays Chinese")
                     .arg(QDir::toNativeSeparators(folder));
      // Changed before the next test, so that the fallback loads Qt's Chinese texts too.
      language = Language::Chinese;
    }
  }
  // Qt speaks English by itself; Debian ships its Chinese.
  if (language == Language::Chinese)
    install.m_qt =
        Loaded(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  install.language = language;
  g_current = language;
  return install;
}

Language CurrentLanguage() {
  return g_current;
}
