/*
 * Loads the qtbase translation for Chinese (China) into a new translator and registers it only if
 * the load worked.
 */
#include "QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<QTranslator> InstallQtChinese() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  // The application takes no ownership, so the caller must hold the returned pointer for as long
  // as the texts are wanted.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}
