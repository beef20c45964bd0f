/*
 * Builds pieces of usage text from the lists and widths it is given, and keeps no state between
 * calls.
 */
#include "ToolHelp.h"

namespace {
constexpr int kDescriptionColumn = 39;
}  // namespace

QString Alternatives(const QStringList& names) {
  return names.join(u'|');
}

QString OneOf(const QStringList& names) {
  // An empty list has no back(), so it is answered here with an empty string.
  if (names.size() < 2) return names.join(QString());
  return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
         names.back();
}

QByteArray FilledList(const QString& first, const QString& indent, const QStringList& items,
                      int width) {
  QString text;
  QString line = first;
  bool lineEmpty = true;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString item = items[i] + (i + 1 == items.size() ? u'.' : u',');
    // The 1 counts the blank before the item. The test is skipped on an empty line, so an item
    // wider than width gets a line to itself.
    if (!lineEmpty && line.size() + 1 + item.size() > width) {
      text += line + u'\n';
      line = indent;
      lineEmpty = true;
    }
    line += (lineEmpty ? QString() : QStringLiteral(" ")) + item;
    lineEmpty = false;
  }
  return (text + line + u'\n').toUtf8();
}

QByteArray CommandLine(const QString& usage, const char* description) {
  // A usage of 38 characters gets one blank from the padding; from 39 on, one is appended.
  const QString padded =
      usage.size() < kDescriptionColumn ? usage.leftJustified(kDescriptionColumn) : usage + u' ';
  return (padded + QString::fromUtf8(description) + u'\n').toUtf8();
}
