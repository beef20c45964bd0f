/*
 * Turns one saved report file into a PDF. RunReport settles every option first, then reads the
 * whole source into memory, and only then prepares the output path and calls the writer chosen for
 * the kind, so a wrong option or an unreadable source returns before the output is touched. The
 * help text and the error for a wrong kind both list the names KindNames gathers.
 */
#include <QJsonObject>

#include "BinaryReader.h"
#include "CKIVDoc.h"
#include "ReportKindPdfs.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolHelp.h"
#include "ToolInput.h"
#include "ToolJson.h"

namespace {

const QString kCommand = QStringLiteral("report");

// The kinds whose PDF a saved file makes.
QStringList KindNames() {
  QStringList names;
  for (const ReportKindEntry* kind : SavedReportPdfKinds())
    names.append(QString::fromLatin1(kind->toolName));
  return names;
}

QByteArray Help() {
  return QStringLiteral("usage: kiv7000-tool report FILE.rept --as %1\n")
             .arg(Alternatives(KindNames()))
             .toUtf8() +
         "         --pdf OUT\n"
         "Writes the PDF of a saved report file as its report page writes it, opened\n"
         "afresh on the page (pulse: platinum's density and no particle size, which\n"
         "the file does not keep). Prints {\"kind\", \"complete\", \"path\"}.\n";
}

}  // namespace

int RunReport(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(args, {QStringLiteral("--as"), QStringLiteral("--pdf")});
  if (parsed.Help()) {
    out.out = Help();
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kCommand, parsed.Error());
  if (parsed.Positional().size() != 1)
    return UsageError(out, kCommand, QStringLiteral("give one FILE"));
  // A missing --as is looked up as an empty name instead of being refused on its own.
  const QString kind = parsed.Value(QStringLiteral("--as")).value_or(QString());
  const ReportKindEntry* entry = FindReportKind(kind);
  // Null both for an unknown name and for a known kind that has no writer for saved files; the
  // test below answers both alike.
  const SavedReportPdfWriter write = entry ? SavedReportPdfWriterOf(entry->kind) : nullptr;
  if (!write)
    return UsageError(out, kCommand, QStringLiteral("--as takes %1").arg(OneOf(KindNames())));
  const auto pdf = parsed.Value(QStringLiteral("--pdf"));
  if (!pdf) return UsageError(out, kCommand, QStringLiteral("--pdf OUT is required"));

  const QString source = parsed.Positional().front();
  QByteArray bytes;
  if (!BinaryReader::LoadFile(source, bytes))
    return FileError(out, QStringLiteral("cannot read %1").arg(source));
  // The writer can succeed and still clear this: the JSON line is then printed, and "complete" and
  // the exit status carry the news.
  bool complete = true;
  PrepareOutput(*pdf);
  if (!write(bytes, *pdf, ProgramReportTexts(), CKIVDoc{}, complete)) return CannotWrite(out, *pdf);
  out.out = JsonLine({{"kind", kind}, {"complete", complete}, {"path", *pdf}});
  return DoneStatus(complete);
}
