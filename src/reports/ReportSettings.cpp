/*
 * Builds the report texts by appending each setting, or its default when unset, to the caption
 * already there.
 */
#include "ReportSettings.h"

#include <QSettings>

ReportTexts ReportTextsFrom(const QSettings& settings) {
  ReportTexts texts;  // the captions; the values follow them
  texts.hotline += settings.value(kHotlineKey, QString::fromUtf8(kDefaultHotline)).toString();
  texts.email += settings.value(kSupportMailKey, QString::fromUtf8(kDefaultSupportMail)).toString();
  return texts;
}
