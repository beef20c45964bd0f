#pragma once
// The PDF of the concentration report: one page with the common header, the
// plot box with the report curve in display units and its axes, the block of
// results and the common footer. No experiment pages.
//
// Threads: any thread that owns the canvas; plain functions.

#include <QString>

#include "ConcFile.h"
#include "PdfReportCommon.h"

// Adds the page and draws it; false when the page cannot be added.
bool DrawConcentrationReportPdf(PdfCanvas& canvas, const ReportTexts& texts,
                                const ConcFile& report);

// Writes the report at path; false when the document cannot be made or
// written, and then no file is left at path.
bool WriteConcentrationReportPdf(const QString& path, const ReportTexts& texts,
                                 const ConcFile& report);
