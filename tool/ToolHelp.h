#pragma once
// Pieces of the usage texts that list what a table registers (report kinds,
// export formats), so that the texts name every entry and no other.
//
// Threads: any; plain functions.

#include <QByteArray>
#include <QString>
#include <QStringList>

// "a|b|c".
QString Alternatives(const QStringList& names);
// "a, b or c"; "a or b"; "a".
QString OneOf(const QStringList& names);
// The items joined by ", " and ended by ".", filled into lines of at most
// width characters: the first line starts with first, the others with
// indent. An item is never broken.
QByteArray FilledList(const QString& first, const QString& indent, const QStringList& items,
                      int width);
// A command's line of the tool's usage: the usage padded to the description's
// column (at least one blank between them), then the description.
QByteArray CommandLine(const QString& usage, const char* description);
