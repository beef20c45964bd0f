#include <QFileInfo>
#include <QJsonObject>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CompareSpreadsheet.h"
#include "SafeFileWriter.h"
#include "SeriesCsv.h"
#include "SeriesFiles.h"
#include "TextExports.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolInput.h"
#include "ToolJson.h"

namespace {

const QString kCommand = QStringLiteral("export");

const char kHelp[] =
    "usage: kiv7000-tool export FILE --to csv|txt|xlsx OUT [--range S:E] [--interval K]\n"
    "Writes the data file's samples S..E (all without --range), every K+1-th:\n"
    "  csv   UTF-8, comma, header time_s,signal_uV,temperature_C\n"
    "  txt   the program's measurement text (UTF-16, tab-separated)\n"
    "  xlsx  a one-curve spreadsheet, as the comparison page writes it\n"
    "OUT is replaced whole or left as it was. Prints {\"path\", \"rows\", \"complete\"}.\n";

// CSV and text are written as the file is read, a block at a time.
bool WriteStreamed(const QString& format, DataFileReader& reader, const SampleRows& rows,
                   const QString& path) {
  const SampleSource samples = ReaderSamples(reader);
  if (format == QStringLiteral("csv"))
    return WriteFileSafely(
        path, [&](QIODevice& device) { return WriteSeriesCsv(rows, samples, device); });
  const CKIVDoc header;
  return WriteFileSafely(
      path, [&](QIODevice& device) { return WriteMeasurementText(header, rows, samples, device); });
}

// The rows' samples as one curve of a comparison, every one exported: only
// the rows are held, never the file.
bool WriteSpreadsheet(DataFileReader& reader, const SampleRows& rows, const QString& name,
                      const QString& path) {
  CCompareDoc compare;
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  voltage.reserve(static_cast<std::size_t>(RowCount(rows)));
  temperature.reserve(static_cast<std::size_t>(RowCount(rows)));
  if (!ForEachRow(rows, ReaderSamples(reader), [&](std::int64_t, std::int32_t v, float t) {
        voltage.push_back(v);
        temperature.push_back(t);
      }))
    return false;
  compare.m_curveVolt.push_back(std::move(voltage));
  compare.m_curveTemp.push_back(std::move(temperature));
  compare.m_curveName.push_back(name);
  compare.m_curveColor.push_back(0);
  compare.m_exportStep = 0;
  return WriteCompareSpreadsheet(compare, path);
}

}  // namespace

int RunExport(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(
      args, {QStringLiteral("--to"), QStringLiteral("--range"), QStringLiteral("--interval")});
  if (parsed.Help()) {
    out.out = kHelp;
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kCommand, parsed.Error());
  if (parsed.Positional().size() != 2)
    return UsageError(out, kCommand, QStringLiteral("give FILE and OUT"));
  const QString format = parsed.Value(QStringLiteral("--to")).value_or(QString());
  if (format != QStringLiteral("csv") && format != QStringLiteral("txt") &&
      format != QStringLiteral("xlsx"))
    return UsageError(out, kCommand, QStringLiteral("--to takes csv, txt or xlsx"));
  const auto rangeText = parsed.Value(QStringLiteral("--range"));
  const auto range = rangeText ? ParseRange(*rangeText) : std::nullopt;
  if (rangeText && !range)
    return UsageError(out, kCommand, QStringLiteral("--range takes START:END"));
  const auto intervalText = parsed.Value(QStringLiteral("--interval"));
  const auto interval = intervalText ? ParseInt32(*intervalText) : std::optional<std::int32_t>(0);
  if (!interval || *interval < 0)
    return UsageError(out, kCommand, QStringLiteral("--interval takes an integer of 0 or more"));

  const QString source = parsed.Positional()[0];
  const QString path = parsed.Positional()[1];
  DataFileReader reader;
  bool complete = true;
  if (const int status = OpenDataFile(source, reader, complete, out); status != kExitOk)
    return status;
  // Without a range, every sample.
  const auto [start, end] = range.value_or(std::pair{0, std::max(reader.Count() - 1, 0)});
  const SampleRows rows = RowsOf(start, end, *interval, reader.Count());
  PrepareOutput(path);
  const bool written =
      format == QStringLiteral("xlsx")
          ? WriteSpreadsheet(reader, rows, QFileInfo(source).completeBaseName(), path)
          : WriteStreamed(format, reader, rows, path);
  if (!written) return CannotWrite(out, path);
  out.out = JsonLine(
      {{"path", path}, {"rows", static_cast<qint64>(RowCount(rows))}, {"complete", complete}});
  return DoneStatus(complete);
}
