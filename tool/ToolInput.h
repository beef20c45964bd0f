#pragma once
// What the commands share: their error lines, reading a data file, a range
// given on the command line, and the texts of the PDF reports.
//
// Threads: main thread, like the documents.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

#include "PdfReportCommon.h"
#include "ToolOutput.h"

#include "TextExports.h"

class CKIVDoc;
class DataFileReader;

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

// Opens the data file at path to be read a block at a time: what
// LoadDataFile finds, without holding the samples.
int OpenDataFile(const QString& path, DataFileReader& reader, bool& complete, ToolOutput& out);
// The reader's samples for the exports.
SampleSource ReaderSamples(DataFileReader& reader);

// The peak area of samples start..end of the file, as RangePeakArea
// (PeakAreaSum.h) computes it on the loaded file: the same sum, a block at a
// time. Nothing when the file could not
// be read.
std::optional<float> StreamedPeakArea(DataFileReader& reader, std::int32_t start, std::int32_t end);

// Standard output gathered in a buffer and handed on when it is full: to
// out.stream when there is one, else into out.out.
class ToolStream {
 public:
  explicit ToolStream(ToolOutput& out);
  ~ToolStream() { Flush(); }
  ToolStream(const ToolStream&) = delete;
  ToolStream& operator=(const ToolStream&) = delete;

  // Room for at least this many characters at At().
  static constexpr qsizetype kRoom = 256;
  char* At() { return m_buffer.data() + m_used; }
  void Advance(char* end) {
    m_used = end - m_buffer.data();
    if (m_used >= kBufferBytes) Flush();
  }
  void Put(const char* text);
  void Flush();

 private:
  static constexpr qsizetype kBufferBytes = 64 * 1024;
  ToolOutput& m_out;
  QByteArray m_buffer;
  qsizetype m_used = 0;
};

// The cut of a report page: samples start..end, 0 for end meaning none.
void SelectRange(CKIVDoc& doc, const std::pair<std::int32_t, std::int32_t>& range);

// The report texts of the program's own profile, so that a PDF written here
// carries the same hotline and address as one written by the window.
ReportTexts ProgramReportTexts();

// kExitDamaged when the input was damaged, otherwise kExitOk.
inline int DoneStatus(bool complete) {
  return complete ? kExitOk : kExitDamaged;
}
