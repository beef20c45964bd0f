/*
 * Formats the rows that ForEachRow hands over straight into one reused buffer and writes it to the
 * device whenever it fills. The document overload supplies the rows and samples.
 */
#include "SeriesCsv.h"

#include <QByteArray>
#include <QIODevice>
#include <charconv>
#include <cmath>
#include <cstring>

#include "CKIVDoc.h"

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;

char* FloatTo(char* at, float value) {
  if (std::isnan(value)) return std::strcpy(at, "nan") + 3;
  return std::to_chars(at, at + kRowNumberChars, value).ptr;
}

}  // namespace

bool WriteSeriesCsv(const SampleRows& rows, const SampleSource& samples, QIODevice& device) {
  // A flush comes only after a whole row, so the last row may start just below kChunkBytes and run
  // into the spare room.
  QByteArray chunk(kChunkBytes + 4 * kRowNumberChars, Qt::Uninitialized);
  char* const begin = chunk.data();
  char* at = std::strcpy(begin, kSeriesCsvHeader) + std::strlen(kSeriesCsvHeader);
  bool ok = true;
  const auto flush = [&] {
    // After one failed or short write ok stays false, so later chunks are dropped while the rows
    // run on.
    ok = ok && device.write(begin, at - begin) == at - begin;
    at = begin;
  };
  const bool read =
      ForEachRow(rows, samples, [&](std::int64_t i, std::int32_t volt, float temperature) {
        at = FormatSampleTime(at, i);
        *at++ = ',';
        at = std::to_chars(at, at + kRowNumberChars, volt).ptr;
        *at++ = ',';
        at = FloatTo(at, temperature);
        *at++ = '\n';
        if (at - begin >= kChunkBytes) flush();
      });
  flush();
  return ok && read;
}

bool WriteSeriesCsv(const CKIVDoc& doc, QIODevice& device) {
  return WriteSeriesCsv(MeasurementRows(doc), DocumentSamples(doc), device);
}

std::int64_t ExportRowCount(const CKIVDoc& doc) {
  return RowCount(MeasurementRows(doc));
}
