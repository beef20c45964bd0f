#pragma once
// The temperature-programmed report's part of the PDF report: on the curve
// page the temperature curve and the Tm marker lines with their labels, the
// temperature axis on the right, and under the time axis the block of
// results (areas, amount, the Tm list).
//
// Mark positions are pixels of the screen plot they were placed on; the
// screen x-scale of that plot turns them back into samples. A mark beyond
// the curve (a file made on another plot) is held to the curve's last
// sample, as on screen.
//
// Threads: any; plain functions.

#include <QString>

#include "PdfReportCommon.h"
#include "ReportFiles.h"

class CKIVDoc;

// The additions hold their own copy of the report.
CurvePageAdditions HeatReportAdditions(const HeatReportFile& report, const QString& amountLabel,
                                       double screenXs);

// Writes the whole report at path; false when it cannot be made or written
// (then nothing is left at path and an older file there is kept).
bool WriteHeatReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                        const HeatReportFile& report, const QString& amountLabel, double screenXs);
