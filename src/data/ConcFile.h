#pragma once
// The data file (.conc) of the concentration report page: plain
// little-endian fields in a fixed order with no header. Strings are an int32
// count of UTF-16 code units, then the units. Reading never trusts a count
// (ReportFields.h); fields after the end of the bytes keep the values they
// had before the read. Like the report files, a file is whole only when its
// last field ends at its last byte.
//
// Threads: any; plain data and functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

#include "FileDamage.h"

struct ConcFile {
  std::vector<float> curve;  // in display units
  QString sampleName;
  QString operatorName;
  std::int32_t area = 0;  // A, integrated area
  float amount = 0.0f;    // q, mmol/g
  QString weight;         // W, g
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  QString flow;  // Q, ml
  QString unitLabel;
  bool operator==(const ConcFile&) const = default;
};

QByteArray EncodeConcFile(const ConcFile& file);
// Empties the curve and each string just before reading it; FileDamage::None
// when the bytes are a whole file.
FileDamage DecodeConcFile(QByteArrayView bytes, ConcFile& file);
// Creates or replaces the file through a temporary (SafeFileWriter.h); false,
// with the old file untouched, when it cannot be written.
bool SaveConcFile(const QString& path, const ConcFile& file);
// Not opened, with file untouched, when the file cannot be opened or read;
// otherwise what the decoder found.
FileRead LoadConcFile(const QString& path, ConcFile& file);
