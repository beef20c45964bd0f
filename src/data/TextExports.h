#pragma once
// Text exports of a document: UTF-16LE with a byte-order mark and CR LF line
// ends, for spreadsheets and other programs. Sample i lies at i × 0.2 s.
// They are written as they are formatted, a chunk at a time, so a series of
// any length needs only a small buffer; the path forms replace the file
// through a temporary (SafeFileWriter.h).
//
// Threads: main thread, like the documents they read.

#include <QString>
#include <cstdint>

class CKIVDoc;
class QIODevice;

inline constexpr double kSampleSeconds = 0.2;

// The value as printf's "%.Nf" writes it in the C locale, whatever the
// user's locale: a dot, and a tie such as 25.25 rounded as the binary value
// lies (to 25.2), as the C library does. Decimals are held to 0..40.
QString FormatFixed(double value, int decimals);

// The measurement text of a document's selected range: the experiment
// information as a header, then time, signal and temperature of samples
// m_cutStart, m_cutStart + m_pointInterval + 1, ... up to m_cutEnd. The
// range is held to the recorded samples (a start below 0 reads from 0, an
// end beyond the last sample stops there) and an interval below 0 counts as
// 0, so the rows always move forward. False when the file cannot be created
// or written.
bool WriteMeasurementText(const CKIVDoc& doc, const QString& path);
bool WriteMeasurementText(const CKIVDoc& doc, QIODevice& device);

// The samples of the measurement text: first, first + step, ... while not
// beyond last. 64-bit, so that a huge interval ends the rows, not wraps them.
struct SampleRows {
  std::int64_t first = 0;
  std::int64_t last = -1;
  std::int64_t step = 1;
};
SampleRows MeasurementRows(const CKIVDoc& doc);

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
