#pragma once
// What the commands share: their error lines, reading a data file, a range
// given on the command line, and the texts of the PDF reports.
//
// Threads: main thread, like the documents.

#include <QString>
#include <cstdint>
#include <utility>

#include "PdfReportCommon.h"
#include "ToolOutput.h"

class CKIVDoc;

inline constexpr char kToolName[] = "kiv7000-tool";

// "kiv7000-tool COMMAND: message (see kiv7000-tool COMMAND --help)"; returns kExitUsage.
int UsageError(ToolOutput& out, const QString& command, const QString& message);
// "kiv7000-tool: message"; returns kExitUnreadable.
int FileError(ToolOutput& out, const QString& message);
// "kiv7000-tool: cannot write PATH: why" with the reason the save kept
// (SafeFileWriter.h), or without one when it gave none; kExitUnreadable.
int CannotWrite(ToolOutput& out, const QString& path);

// Before an output is written: removes what a killed run of this tool (or
// of the program) left in the output's folder, the temporaries that no
// living writer holds, as the program does in its own folders at start-up.
// The temporary of a save in progress, here or in another process, is
// locked by its writer and stays.
void PrepareOutput(const QString& path);

// Reads the data file at path into doc. kExitOk, with complete false for a
// damaged file, or kExitUnreadable with the error line set.
int LoadDataFile(const QString& path, CKIVDoc& doc, bool& complete, ToolOutput& out);

// The cut of a report page: samples start..end, 0 for end meaning none.
void SelectRange(CKIVDoc& doc, const std::pair<std::int32_t, std::int32_t>& range);

// The report texts of the program's own profile, so that a PDF written here
// carries the same hotline and address as one written by the window.
ReportTexts ProgramReportTexts();

// kExitDamaged when the input was damaged, otherwise kExitOk.
inline int DoneStatus(bool complete) {
  return complete ? kExitOk : kExitDamaged;
}
