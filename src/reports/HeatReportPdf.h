#pragma once
// The temperature-programmed report's part of the PDF report: on the curve
// page the temperature curve and the Tm marker lines with their labels, the
// temperature axis on the right, and under the time axis the block of
// results (areas, the amount in mmol/g and ml/g captioned for the kind of
// run, the Tm list).
//
// Mark positions are pixels of the screen plot they were placed on; the
// screen x-scale of that plot turns them back into samples. A mark beyond
// the curve (a file made on another plot) is held to the curve's last
// sample, as on screen.
//
// Threads: any; plain functions.

#include <QString>
#include <cstdint>

#include "PdfReportCommon.h"
#include "ReportFiles.h"

class CKIVDoc;

// The additions hold their own copy of the report. expType is the
// experiment type that names the amount (the page's m_expType).
CurvePageAdditions HeatReportAdditions(const HeatReportFile& report, std::int32_t expType,
                                       double screenXs);

// Writes the whole report at path; false when it cannot be made or written
// (then nothing is left at path and an older file there is kept).
bool WriteHeatReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                        const HeatReportFile& report, std::int32_t expType, double screenXs,
                        CurveOrigin origin = CurveOrigin::LiveRecord);
