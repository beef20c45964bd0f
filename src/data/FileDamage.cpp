#include "FileDamage.h"

namespace {

QString Reason(FileDamage damage) {
  switch (damage) {
    case FileDamage::CutShort:
      return QStringLiteral("内容不完整");
    case FileDamage::CountBeyondEnd:
      return QStringLiteral("数据个数超出文件长度");
    case FileDamage::NegativeCount:
      return QStringLiteral("数据个数为负数");
    case FileDamage::TrailingBytes:
      return QStringLiteral("文件末尾有多余数据");
    case FileDamage::None:
      break;
  }
  return {};
}

}  // namespace

QString DamagedNotice(FileDamage damage) {
  const QString reason = Reason(damage);
  const QString head = QStringLiteral("文件已损坏");
  if (reason.isEmpty()) return head;
  return head + QStringLiteral("：") + reason + QStringLiteral("。已显示读取到的内容。");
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
