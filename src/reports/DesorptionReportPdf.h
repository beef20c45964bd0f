#pragma once
// The PDF of the desorption (pulse-peak quantification) report: the common
// experiment pages and curve page, the curve page carrying the voltage curve
// only and, below the axes, the report's block of results.
//
// Threads: any thread that owns the canvas; plain functions.

#include <QString>

#include "PdfReportCommon.h"
#include "ReportFiles.h"

class CKIVDoc;

// The block of results of report, drawn on the curve page. The additions
// keep their own copy of the results, so they outlive report.
CurvePageAdditions DesorptionCurvePageAdditions(const DesorptionReportFile& report);

// Writes the whole report at path; false when the document cannot be made
// or written, and then no file is left at path.
bool WriteDesorptionReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                              const DesorptionReportFile& report,
                              CurveOrigin origin = CurveOrigin::LiveRecord);
