/*
 * Copies a range of a data file's samples, optionally thinned out, into another file format. The
 * format table decides which names are accepted, what the help lists and which function writes the
 * output. RunExport checks the arguments first, then opens the source, and only then prepares the
 * output path. The samples are pulled through the open reader while the format writes, so a long
 * file need not be held in memory. A damaged source is still exported, and the damage shows in the
 * JSON and the exit status.
 */
#include <QFileInfo>
#include <QJsonObject>

#include "CKIVDoc.h"
#include "ExportFormats.h"
#include "SeriesFiles.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolHelp.h"
#include "ToolInput.h"
#include "ToolJson.h"

namespace {

const QString kCommand = QStringLiteral("export");

// The help, the error for a wrong --to and ExportFormatsHelp draw on this one list, so a format
// added to the table for ExportPlace::Tool appears in each.
QStringList FormatNames() {
  QStringList names;
  for (const ExportFormat* format : ExportFormatsAt(ExportPlace::Tool))
    names.append(QString::fromLatin1(format->name));
  return names;
}

// Each format's line, its name in a column as wide as the longest and two.
QByteArray Help() {
  const QStringList names = FormatNames();
  qsizetype width = 0;
  for (const QString& name : names) width = std::max(width, name.size());
  QByteArray help =
      QStringLiteral(
          "usage: kiv7000-tool export FILE --to %1 OUT [--range S:E] [--interval K]\n"
          "Writes the data file's samples S..E (all without --range), every K+1-th:\n")
          .arg(Alternatives(names))
          .toUtf8();
  // With a longest name of 4 characters the column is 6 wide, so a name of 3 is followed by 3
  // spaces.
  for (const ExportFormat* format : ExportFormatsAt(ExportPlace::Tool))
    help += "  " + QString::fromLatin1(format->name).leftJustified(width + 2).toUtf8() +
            format->toolUsage + '\n';
  return help +
         "OUT is replaced whole or left as it was. Prints {\"path\", \"rows\", \"complete\"}.\n";
}

}  // namespace

QString ExportFormatsHelp() {
  return Alternatives(FormatNames());
}

int RunExport(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(
      args, {QStringLiteral("--to"), QStringLiteral("--range"), QStringLiteral("--interval")});
  if (parsed.Help()) {
    out.out = Help();
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kCommand, parsed.Error());
  if (parsed.Positional().size() != 2)
    return UsageError(out, kCommand, QStringLiteral("give FILE and OUT"));
  const ExportFormat* format = ExportFormatNamed(
      ExportPlace::Tool, parsed.Value(QStringLiteral("--to")).value_or(QString()));
  if (!format)
    return UsageError(out, kCommand, QStringLiteral("--to takes %1").arg(OneOf(FormatNames())));
  const auto rangeText = parsed.Value(QStringLiteral("--range"));
  const auto range = rangeText ? ParseRange(*rangeText) : std::nullopt;
  // range is empty both without the option and with a malformed one; rangeText tells the two
  // apart.
  if (rangeText && !range)
    return UsageError(out, kCommand, QStringLiteral("--range takes START:END"));
  const auto intervalText = parsed.Value(QStringLiteral("--interval"));
  // Without the option the interval is 0, which keeps every sample; empty is left to mean
  // malformed. An interval of 2 keeps every third sample.
  const auto interval = intervalText ? ParseInt32(*intervalText) : std::optional<std::int32_t>(0);
  if (!interval || *interval < 0)
    return UsageError(out, kCommand, QStringLiteral("--interval takes an integer of 0 or more"));

  const QString source = parsed.Positional()[0];
  const QString path = parsed.Positional()[1];
  DataFileReader reader;
  bool complete = true;
  if (const int status = OpenDataFile(source, reader, complete, out); status != kExitOk)
    return status;
  // Without a range, every sample; written as the file is read, a block at a
  // time, under a header with no experiment information.
  const auto [start, end] = range.value_or(std::pair{0, std::max(reader.Count() - 1, 0)});
  // in.header points to this object, so it must live until the write is done.
  const CKIVDoc header;
  ExportInputs in;
  in.header = &header;
  // Without --range, 1000 samples give 0..999; an empty file gives 0..0 rather than an end of -1,
  // and RowsOf is told the real count as well.
  in.rows = RowsOf(start, end, *interval, reader.Count());
  in.samples = ReaderSamples(reader);
  in.curveName = QFileInfo(source).completeBaseName();
  PrepareOutput(path);
  // Reads from reader as it goes, so the reader must still be open here.
  if (!format->write(in, path)) return CannotWrite(out, path);
  out.out = JsonLine(
      {{"path", path}, {"rows", static_cast<qint64>(RowCount(in.rows))}, {"complete", complete}});
  return DoneStatus(complete);
}
