#pragma once
// Text exports of a document: UTF-16LE with a byte-order mark and CR LF line
// ends, for spreadsheets and other programs. Sample i lies at i × 0.2 s.
// They are written as they are formatted, a chunk at a time, so a series of
// any length needs only a small buffer; the path forms replace the file
// through a temporary (SafeFileWriter.h). The measurement text also takes
// its samples from a source that hands them over a block at a time (a data
// file read as it is written out), so that neither end holds the series.
//
// Threads: main thread, like the documents they read.

#include <QString>
#include <cstdint>
#include <functional>
#include <span>

#include "InstrumentFigures.h"

class CKIVDoc;
class QIODevice;

// The value as printf's "%.Nf" writes it in the C locale, whatever the
// user's locale: a dot, and a tie such as 25.25 rounded as the binary value
// lies (to 25.2), as the C library does. Decimals are held to 0..40.
QString FormatFixed(double value, int decimals);

// Room that the two formatters below need at most.
inline constexpr int kRowNumberChars = 64;
// "%.1f" of the time of sample index (index × 0.2 s), written at `at`;
// returns the end. The same characters as FormatFixed, without its work.
char* FormatSampleTime(char* at, std::int64_t index);
// "%.1f" of the float as a double, written at `at`; returns the end. The
// same characters as FormatFixed(value, 1) for every float.
char* FormatTenths(char* at, float value);

// The samples of the measurement text: first, first + step, ... while not
// beyond last. 64-bit, so that a huge interval ends the rows, not wraps them.
struct SampleRows {
  std::int64_t first = 0;
  std::int64_t last = -1;
  std::int64_t step = 1;
};
SampleRows MeasurementRows(const CKIVDoc& doc);
// The same for a range and an interval over count samples: the start held
// to 0, the end to the last sample, an interval below 0 counted as 0.
SampleRows RowsOf(std::int32_t cutStart, std::int32_t cutEnd, std::int32_t interval,
                  std::int32_t count);
// How many rows they are.
std::int64_t RowCount(const SampleRows& rows);

// Hands over samples from first on: at least one and at most wanted, in
// spans valid until the next call. False when they cannot be had.
using SampleSource = std::function<bool(std::int64_t first, std::int64_t wanted,
                                        std::span<const std::int32_t>& voltage,
                                        std::span<const float>& temperature)>;
// The document's own series, without a copy.
SampleSource DocumentSamples(const CKIVDoc& doc);

// Calls row(index, signal, temperature) for each row, asking the source for
// the samples a block at a time. False when the source failed.
template <typename Row>
bool ForEachRow(const SampleRows& rows, const SampleSource& samples, Row row) {
  constexpr std::int64_t kBlock = 16 * 1024;
  std::span<const std::int32_t> voltage;
  std::span<const float> temperature;
  for (std::int64_t i = rows.first; i <= rows.last;) {
    // Rows far apart are asked for one by one, not read past.
    const std::int64_t wanted = rows.step >= kBlock ? 1 : std::min(kBlock, rows.last - i + 1);
    if (!samples(i, wanted, voltage, temperature) || voltage.empty()) return false;
    const auto got = static_cast<std::int64_t>(std::min(voltage.size(), temperature.size()));
    std::int64_t k = 0;
    for (; k < got && i + k <= rows.last; k += rows.step)
      row(i + k, voltage[static_cast<std::size_t>(k)], temperature[static_cast<std::size_t>(k)]);
    i += k;
  }
  return true;
}

// The measurement text of a document's selected range: the experiment
// information as a header, then time, signal and temperature of samples
// m_cutStart, m_cutStart + m_pointInterval + 1, ... up to m_cutEnd. The
// range is held to the recorded samples (a start below 0 reads from 0, an
// end beyond the last sample stops there) and an interval below 0 counts as
// 0, so the rows always move forward. False when the file cannot be created
// or written.
bool WriteMeasurementText(const CKIVDoc& doc, const QString& path);
bool WriteMeasurementText(const CKIVDoc& doc, QIODevice& device);
// The same text with the header of `header` and the rows taken from samples.
bool WriteMeasurementText(const CKIVDoc& header, const SampleRows& rows,
                          const SampleSource& samples, QIODevice& device);

// The two-temperature text of the live document: time, bed temperature and
// a second temperature column. The series hold only one temperature, so the
// second column repeats it; the layout stays that of the two-sensor export
// that other programs read. Only whole samples are written. False when the
// file cannot be created or written.
bool WriteTwoTemperatureText(const CKIVDoc& doc, const QString& path);
bool WriteTwoTemperatureText(const CKIVDoc& doc, QIODevice& device);

// The concentration text of an opened data file: time and the concentration
// curve in the unit the page shows, each value the 32-bit float product of
// the curve and its scale (and molar mass). molarMass is the live document's
// (g/mol), used for mg/m3. Shown as voltage the file holds only its
// byte-order mark. False when the file cannot be created or written.
bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, const QString& path);
bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, QIODevice& device);
