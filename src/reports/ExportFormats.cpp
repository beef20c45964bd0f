/*
 * Ties each export format to its writer through one constant table. A caller builds the inputs for
 * its source, looks up an entry by place and by name or file kind, and calls that entry's write
 * with the inputs and a path. The writers share one signature but read different members of
 * ExportInputs, and they dereference the pointers without checking, so the inputs must match the
 * entry's source. Lookups return pointers into the static table, which stay valid for the whole
 * run.
 */
#include "ExportFormats.h"

#include <QIODevice>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "ComparePdf.h"
#include "CompareSpreadsheet.h"
#include "SafeFileWriter.h"
#include "SeriesCsv.h"

namespace {

bool WriteCsv(const ExportInputs& in, const QString& path) {
  return WriteFileSafely(
      path, [&](QIODevice& device) { return WriteSeriesCsv(in.rows, in.samples, device); });
}

// Needs in.header besides the rows; CutRangeInputs sets it, DocumentInputs does not.
bool WriteMeasurement(const ExportInputs& in, const QString& path) {
  return WriteFileSafely(path, [&](QIODevice& device) {
    return WriteMeasurementText(*in.header, in.rows, in.samples, device);
  });
}

// The rows' samples as the one curve of a comparison, every one exported:
// only the rows are held, never the file they come from.
bool WriteOneCurveSheet(const ExportInputs& in, const QString& path) {
  CCompareDoc compare;
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  voltage.reserve(static_cast<std::size_t>(RowCount(in.rows)));
  temperature.reserve(static_cast<std::size_t>(RowCount(in.rows)));
  // The row index is dropped, as the sheet gets only signal and temperature. If reading the rows
  // fails, the function returns before anything is written, so a partial curve never reaches path.
  if (!ForEachRow(in.rows, in.samples, [&](std::int64_t, std::int32_t v, float t) {
        voltage.push_back(v);
        temperature.push_back(t);
      }))
    return false;
  // The four lists are parallel: each gets exactly one element, so index 0 describes the same
  // curve in all of them.
  compare.m_curveVolt.push_back(std::move(voltage));
  compare.m_curveTemp.push_back(std::move(temperature));
  compare.m_curveName.push_back(in.curveName);
  compare.m_curveColor.push_back(0);
  compare.m_exportStep = 0;
  return WriteCompareSpreadsheet(compare, path);
}

bool WriteDataFile(const ExportInputs& in, const QString& path) {
  return SaveSeries(*in.doc, path);
}

bool WriteCalibrationFile(const ExportInputs& in, const QString& path) {
  return SaveCalibration(*in.doc, path);
}

bool WriteTwoTemperatures(const ExportInputs& in, const QString& path) {
  return WriteTwoTemperatureText(*in.doc, path);
}

// Takes the molar mass from the inputs rather than from the document being written, because
// DocumentInputs receives the live one separately.
bool WriteConcentration(const ExportInputs& in, const QString& path) {
  return WriteConcentrationText(*in.doc, in.molarMass, path);
}

bool WriteComparisonSheet(const ExportInputs& in, const QString& path) {
  return WriteCompareSpreadsheet(*in.compare, path);
}

bool WriteComparisonPdf(const ExportInputs& in, const QString& path) {
  return WriteComparePdf(path, in.texts, *in.compare);
}

using enum ExportPlace;
using enum ExportSource;

// The tool's formats in the order its usage lists them.
const ExportFormat kFormats[] = {
    {"csv", "csv", Series, static_cast<unsigned>(Tool), FileKind::Other, false,
     "UTF-8, comma, header time_s,signal_uV,temperature_C", WriteCsv},
    {"txt", "txt", Series, Tool | Selection, FileKind::Text, false,
     "the program's measurement text (UTF-16, tab-separated)", WriteMeasurement},
    {"xlsx", "xlsx", Series, static_cast<unsigned>(Tool), FileKind::Other, false,
     "a one-curve spreadsheet, as the comparison page writes it", WriteOneCurveSheet},
    {"data", "dat", Document, LivePage | OpenedPage, FileKind::Data, false, "", WriteDataFile},
    {"calibration", "rat", Document, static_cast<unsigned>(LivePage), FileKind::Calibration, false,
     "", WriteCalibrationFile},
    // The live page's text has two temperature columns; the opened page's
    // is its concentration curve.
    {"two-temperature", "txt", Document, static_cast<unsigned>(LivePage), FileKind::Text, false, "",
     WriteTwoTemperatures},
    {"concentration", "txt", Document, static_cast<unsigned>(OpenedPage), FileKind::Text, false, "",
     WriteConcentration},
    {"comparison-sheet", "xlsx", Comparison, static_cast<unsigned>(ComparePage),
     FileKind::Spreadsheet, true, "", WriteComparisonSheet},
    {"comparison-pdf", "pdf", Comparison, static_cast<unsigned>(ComparePage), FileKind::Pdf, false,
     "", WriteComparisonPdf},
};

}  // namespace

// Fills only the Series members and leaves curveName empty. The header is a pointer to doc, not a
// copy, so doc must outlive the inputs.
ExportInputs CutRangeInputs(const CKIVDoc& doc) {
  ExportInputs in;
  in.header = &doc;
  in.rows = MeasurementRows(doc);
  in.samples = DocumentSamples(doc);
  return in;
}

// Fills only the Document members, again by pointer, so the result suits entries whose source is
// Document and doc must stay alive until write returns.
ExportInputs DocumentInputs(const CKIVDoc& doc, float liveMolarMass) {
  ExportInputs in;
  in.doc = &doc;
  in.molarMass = liveMolarMass;
  return in;
}

std::span<const ExportFormat> ExportFormats() {
  return kFormats;
}

std::vector<const ExportFormat*> ExportFormatsAt(ExportPlace place) {
  std::vector<const ExportFormat*> formats;
  // A format offered at several places has several bits set and is found from each: txt appears
  // for both Tool and Selection.
  for (const ExportFormat& format : kFormats)
    if (format.OfferedAt(place)) formats.push_back(&format);
  return formats;
}

// The name counts only where the format is offered: csv is found for Tool but gives null for
// LivePage.
const ExportFormat* ExportFormatNamed(ExportPlace place, const QString& name) {
  for (const ExportFormat* format : ExportFormatsAt(place))
    if (name == QLatin1String(format->name)) return format;
  return nullptr;
}

// The place settles what a kind means: Text gives two-temperature on the live page and
// concentration on the opened one, while Calibration on the opened page gives null. The first
// match in table order wins, so a second entry with the same kind and place would not be reached.
const ExportFormat* WindowSaveFormat(ExportPlace place, FileKind kind) {
  for (const ExportFormat* format : ExportFormatsAt(place))
    if (format->windowKind == kind) return format;
  return nullptr;
}
