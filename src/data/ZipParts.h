#pragma once
// Reads the parts of a zip file (a spreadsheet) strictly: a file cut short,
// or with a part whose size or checksum does not match, has none.
//
// Threads: any; plain functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

using ZipParts = QMap<QString, QByteArray>;

// Every part, unpacked and checked; nothing when the bytes are not a whole
// zip file ending in its directory.
std::optional<ZipParts> ReadZipParts(QByteArrayView bytes);

// The same reading and checks on a file, a chunk at a time, so that a large
// workbook needs no more memory than its directory and two buffers: start is
// told each part's name, then chunk its content in order. False, possibly
// after some parts were handed over, when the file is not a whole zip file.
using ZipPartStart = std::function<void(const QString& name)>;
using ZipPartChunk = std::function<void(QByteArrayView bytes)>;
bool ScanZipParts(QIODevice& file, const ZipPartStart& start, const ZipPartChunk& chunk);
