#pragma once
// A data file as CSV for other programs: UTF-8 without a byte-order mark,
// comma-separated, LF line ends, the header "time_s,signal_uV,temperature_C",
// then the rows of the measurement text (TextExports.h MeasurementRows): the
// time to 0.1 s, the signal in whole µV, and the temperature with the
// shortest digits that give back the stored float ("nan" where the file
// holds no number). Written a chunk at a time from samples handed over a
// block at a time, so any length needs only small buffers.
//
// Threads: main thread, like the document.

#include <cstdint>

#include "TextExports.h"

class CKIVDoc;
class QIODevice;

inline constexpr char kSeriesCsvHeader[] = "time_s,signal_uV,temperature_C\n";

// False when the device did not take every byte or the samples could not be read.
bool WriteSeriesCsv(const SampleRows& rows, const SampleSource& samples, QIODevice& device);
bool WriteSeriesCsv(const CKIVDoc& doc, QIODevice& device);
// The number of rows the CSV and the measurement text of doc hold.
std::int64_t ExportRowCount(const CKIVDoc& doc);
