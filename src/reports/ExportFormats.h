#pragma once
// The formats the curves are saved and exported in, one entry each: its
// name (kiv7000-tool export --to NAME for those the tool writes), its file
// extension, what it is written from, where it is offered, and its writer.
// The tool's export command and its usage texts, the main window's Save on
// each page and the selection dialog's export read this table instead of a
// list of their own, so a new format is one entry and its writer.
//
// The table sits beside the PDF writers because the comparison page's PDF
// is one of the formats; the other writers are the data layer's.
//
// On the window's pages the chosen name decides, never the dialog's filter:
// on the live and opened pages its third-last character (FileKindOf), on the
// comparison page CompareSaveChoiceFor. windowKind is the kind of name that
// selects the format on the pages it is offered on.
//
// Threads: main thread, like the documents.

#include <QString>
#include <span>
#include <vector>

#include "PdfReportCommon.h"
#include "SeriesFiles.h"
#include "TextExports.h"

class CCompareDoc;
class CKIVDoc;

enum class ExportSource {
  Series,      // the rows of one curve: a cut range, or a data file read as it is written
  Document,    // the whole document of the live or the opened page
  Comparison,  // the curves of the comparison page
};

// Where a format is offered; a format may be offered at several.
enum class ExportPlace : unsigned {
  Tool = 1u << 0,         // kiv7000-tool export --to NAME
  LivePage = 1u << 1,     // Save on the live page
  OpenedPage = 1u << 2,   // Save on the opened file's page
  ComparePage = 1u << 3,  // Save on the comparison page
  Selection = 1u << 4,    // the selection dialog's export of a cut range
};

constexpr unsigned operator|(ExportPlace a, ExportPlace b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}

// What a writer reads; each format reads the part of its source.
struct ExportInputs {
  // Series: the rows, their samples, the text's header (experiment
  // information) and the curve's name in a spreadsheet.
  const CKIVDoc* header = nullptr;
  SampleRows rows;
  SampleSource samples;
  QString curveName;
  // Document: the page's document, and the live document's molar mass
  // (g/mol) for a concentration in mg/m3.
  const CKIVDoc* doc = nullptr;
  float molarMass = 0.0f;
  // Comparison: the curves, and the texts of the PDF's header and footer.
  const CCompareDoc* compare = nullptr;
  ReportTexts texts;
};

// The cut range of doc every m_pointInterval + 1 samples, under its own
// experiment information.
ExportInputs CutRangeInputs(const CKIVDoc& doc);
// The whole document of a page.
ExportInputs DocumentInputs(const CKIVDoc& doc, float liveMolarMass);

struct ExportFormat {
  const char* name;
  const char* extension;  // without the dot
  ExportSource source;
  unsigned places;  // ExportPlace bits
  FileKind windowKind;
  // The comparison's export step is asked for (the value dialog) first.
  bool asksExportStep;
  // What the tool's usage says of it; empty for formats the tool does not write.
  const char* toolUsage;
  // False when the file cannot be written; then the old file is kept.
  bool (*write)(const ExportInputs& in, const QString& path);

  bool OfferedAt(ExportPlace place) const { return (places & static_cast<unsigned>(place)) != 0; }
};

std::span<const ExportFormat> ExportFormats();
// The formats offered at place, in table order.
std::vector<const ExportFormat*> ExportFormatsAt(ExportPlace place);
// The format of that name offered at place; null for none.
const ExportFormat* ExportFormatNamed(ExportPlace place, const QString& name);
// What the window's Save writes at place for a chosen name of kind; null:
// nothing is written.
const ExportFormat* WindowSaveFormat(ExportPlace place, FileKind kind);
