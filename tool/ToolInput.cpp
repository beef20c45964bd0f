#include "ToolInput.h"

#include <QFileInfo>
#include <QSettings>

#include "CKIVDoc.h"
#include "Identity.h"
#include "ReportSettings.h"
#include "SafeFileWriter.h"
#include "SeriesFiles.h"

int UsageError(ToolOutput& out, const QString& command, const QString& message) {
  const QString tool = QString::fromLatin1(kToolName);
  const QString name = command.isEmpty() ? tool : tool + u' ' + command;
  out.err = QStringLiteral("%1: %2 (see %1 --help)\n").arg(name, message);
  return kExitUsage;
}

int FileError(ToolOutput& out, const QString& message) {
  out.err = QStringLiteral("%1: %2\n").arg(QString::fromLatin1(kToolName), message);
  return kExitUnreadable;
}

int CannotWrite(ToolOutput& out, const QString& path) {
  const QString why = LastWriteError().Text();
  if (why.isEmpty()) return FileError(out, QStringLiteral("cannot write %1").arg(path));
  return FileError(out, QStringLiteral("cannot write %1: %2").arg(path, why));
}

void PrepareOutput(const QString& path) {
  RemoveStaleTempFiles(QFileInfo(path).absolutePath());
  // A writer that refuses before it creates a temporary keeps no stale reason.
  SetLastWriteError({});
}

int LoadDataFile(const QString& path, CKIVDoc& doc, bool& complete, ToolOutput& out) {
  const LoadResult result = LoadSeries(doc, path);
  if (!result.opened) return FileError(out, QStringLiteral("cannot read %1").arg(path));
  complete = !result.damaged;
  return kExitOk;
}

void SelectRange(CKIVDoc& doc, const std::pair<std::int32_t, std::int32_t>& range) {
  doc.m_cutStart = range.first;
  doc.m_cutEnd = range.second;
}

ReportTexts ProgramReportTexts() {
  const QSettings profile(QString::fromUtf8(kProfileKey), QString::fromUtf8(kProfileApp));
  return ReportTextsFrom(profile);
}
