/*
 * Writes the measured rows of a document as CSV, gathering lines into chunks so that the device
 * gets few, large writes. WriteSeriesCsv and ExportRowCount take their rows from the same
 * MeasurementRows, which keeps the count equal to the lines below the header.
 */
#include "SeriesCsv.h"

#include <QByteArray>
#include <QIODevice>
#include <charconv>
#include <cmath>

#include "CKIVDoc.h"
#include "TextExports.h"

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;
constexpr int kNumberChars = 64;

// std::to_chars ignores the locale and writes the shortest text that reads back as the same float.
void AppendFloat(QByteArray& line, float value) {
  if (std::isnan(value)) {
    line += "nan";
    return;
  }
  char buffer[kNumberChars];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr - buffer);
}

}  // namespace

bool WriteSeriesCsv(const CKIVDoc& doc, QIODevice& device) {
  QByteArray chunk(kSeriesCsvHeader);
  // The size is tested after a whole line, so the spare room takes the overrun.
  chunk.reserve(kChunkBytes + kNumberChars * 3);
  bool ok = true;
  const auto flush = [&] {
    // Once a write fails or falls short, ok stays false and later chunks are dropped unwritten.
    ok = ok && device.write(chunk) == chunk.size();
    chunk.resize(0);
  };
  const SampleRows rows = MeasurementRows(doc);
  for (std::int64_t i = rows.first; i <= rows.last; i += rows.step) {
    const auto at = static_cast<std::size_t>(i);
    chunk += FormatFixed(static_cast<double>(i) * kSampleSeconds, 1).toLatin1();
    chunk += ',';
    chunk += QByteArray::number(doc.m_voltage[at]);
    chunk += ',';
    AppendFloat(chunk, doc.m_temperature[at]);
    chunk += '\n';
    if (chunk.size() >= kChunkBytes) flush();
  }
  flush();
  return ok;
}

std::int64_t ExportRowCount(const CKIVDoc& doc) {
  const SampleRows rows = MeasurementRows(doc);
  if (rows.last < rows.first) return 0;
  // Both ends count: 0 to 10 by 5 gives 10 / 5 + 1 = 3.
  return (rows.last - rows.first) / rows.step + 1;
}
