#pragma once
// The spreadsheet of the comparison page: every curve of the compare document
// as a pair of numeric columns (signal in µV, temperature in ℃ to one
// decimal) on the sheet "DSO_DX", one row per m_exportStep + 1 samples,
// through the longest curve. A shorter curve leaves its cells empty. The file
// is an Office Open XML workbook (.xlsx) written with libxlsxwriter.
//
// Threads: main thread, like the document it reads.

#include <QCoreApplication>
#include <QString>

#include "SeriesFiles.h"

class CCompareDoc;

// The number that "%.1f" of the float reads back as, without the text:
// ten times a float is exact in a double, rounded ties to even as the C
// library rounds the binary value, and the tenths divided back.
double RoundedToTenths(float value);

// libxlsxwriter puts each part in a temporary file of its own and does not
// check those writes, so on a full disk it zips a part cut short and still
// reports success. Read back a chunk at a time, every part must be whole and
// every XML part must close its root element.
bool IsWholeWorkbook(const QString& path);

// Writes the workbook to a temporary beside path and renames it over path.
// False, with nothing left at path and an earlier file there untouched, when
// the file cannot be written or a curve does not fit on one sheet.
bool WriteCompareSpreadsheet(const CCompareDoc& doc, const QString& path);

// The Save of the comparison page. The workbook is .xlsx content, so the
// dialog offers .xlsx and a name given as ".xls" is written as ".xlsx":
// Excel refuses .xlsx content under the older extension.
inline QString CompareSaveFilter() {
  return QCoreApplication::translate("CompareSpreadsheet",
                                     "表格文件(*.xlsx)|*.xlsx|PDF文件(*.pdf)|*.pdf||");
}
inline const QString kCompareDefaultExtension = QStringLiteral("xlsx");
inline const QString kCompareProposedName = QStringLiteral("compare");

struct CompareSaveChoice {
  FileKind kind = FileKind::Other;  // Spreadsheet, Pdf or Other (nothing to write)
  QString path;                     // where to write it
};

// The chosen name decides, as on the other pages, and never the filter:
// ending in 'f' the comparison PDF at that name; ending in ".xlsx" (any case)
// or in 's' the spreadsheet, where a name ending in ".xls" (any case) gains
// the "x" and another name ending in 's' gains ".xlsx". Any other name:
// nothing.
CompareSaveChoice CompareSaveChoiceFor(const QString& chosen);
