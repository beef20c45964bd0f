#include <QFileInfo>
#include <QJsonObject>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CompareSpreadsheet.h"
#include "SafeFileWriter.h"
#include "SeriesCsv.h"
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

// The samples first..last of the document as one curve of a comparison.
CCompareDoc OneCurve(const CKIVDoc& doc, const QString& name) {
  CCompareDoc compare;
  const SampleRows rows = MeasurementRows(doc);
  std::vector<std::int32_t> voltage;
  std::vector<float> temperature;
  if (rows.first <= rows.last) {
    voltage.assign(doc.m_voltage.begin() + rows.first, doc.m_voltage.begin() + rows.last + 1);
    temperature.assign(doc.m_temperature.begin() + rows.first,
                       doc.m_temperature.begin() + rows.last + 1);
  }
  compare.m_curveVolt.push_back(std::move(voltage));
  compare.m_curveTemp.push_back(std::move(temperature));
  compare.m_curveName.push_back(name);
  compare.m_curveColor.push_back(0);
  compare.m_exportStep = doc.m_pointInterval;
  return compare;
}

bool WriteExport(const QString& format, const CKIVDoc& doc, const QString& source,
                 const QString& path) {
  if (format == QStringLiteral("csv"))
    return WriteFileSafely(path, [&doc](QIODevice& device) { return WriteSeriesCsv(doc, device); });
  if (format == QStringLiteral("txt")) return WriteMeasurementText(doc, path);
  return WriteCompareSpreadsheet(OneCurve(doc, QFileInfo(source).completeBaseName()), path);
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
  CKIVDoc doc;
  bool complete = true;
  if (const int status = LoadDataFile(source, doc, complete, out); status != kExitOk) return status;
  // Without a range, every sample.
  SelectRange(doc, range.value_or(std::pair{0, std::max(doc.SampleCount() - 1, 0)}));
  doc.m_pointInterval = *interval;
  PrepareOutput(path);
  if (!WriteExport(format, doc, source, path)) return CannotWrite(out, path);
  out.out = JsonLine(
      {{"path", path}, {"rows", static_cast<qint64>(ExportRowCount(doc))}, {"complete", complete}});
  return DoneStatus(complete);
}
