#pragma once
// Reads the parts of a zip file (a spreadsheet) strictly: a file cut short,
// or with a part whose size or checksum does not match, has none.
//
// Threads: any; plain functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <optional>

using ZipParts = QMap<QString, QByteArray>;

// Every part, unpacked and checked; nothing when the bytes are not a whole
// zip file ending in its directory.
std::optional<ZipParts> ReadZipParts(QByteArrayView bytes);
