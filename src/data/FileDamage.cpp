/*
 * Puts a fault into words twice: as a translated notice for the page and as a fixed token that
 * stays the same in every language.
 */
#include "FileDamage.h"

#include <QCoreApplication>

namespace {

// Gives the free functions here a tr() whose translations are looked up under the context
// "FileDamage".
struct DamageText {
  Q_DECLARE_TR_FUNCTIONS(FileDamage)
};

QString Reason(FileDamage damage) {
  switch (damage) {
    case FileDamage::CutShort:
      return DamageText::tr("内容不完整");
    case FileDamage::CountBeyondEnd:
      return DamageText::tr("数据个数超出文件长度");
    case FileDamage::NegativeCount:
      return DamageText::tr("数据个数为负数");
    case FileDamage::TrailingBytes:
      return DamageText::tr("文件末尾有多余数据");
    case FileDamage::None:
      break;
  }
  return {};
}

}  // namespace

QString DamagedNotice(FileDamage damage) {
  const QString reason = Reason(damage);
  // None has no reason text, so it gets the bare notice, without the claim that what was read is
  // shown.
  if (reason.isEmpty()) return DamageText::tr("文件已损坏");
  return DamageText::tr("文件已损坏：%1。已显示读取到的内容。").arg(reason);
}

QString DamageName(FileDamage damage) {
  switch (damage) {
    case FileDamage::CutShort:
      return QStringLiteral("cut-short");
    case FileDamage::CountBeyondEnd:
      return QStringLiteral("count-beyond-end");
    case FileDamage::NegativeCount:
      return QStringLiteral("negative-count");
    case FileDamage::TrailingBytes:
      return QStringLiteral("trailing-bytes");
    case FileDamage::None:
      break;
  }
  return {};
}
