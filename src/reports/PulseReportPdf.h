#pragma once
// The PDF of the pulse chemisorption report: the shared experiment pages,
// then the curve page with the signal only and the page's block of results
// under the plot. The metal density and the particle size are shown on the
// page but are not kept in the report file, so they are passed beside it.
//
// Threads: any; widget-free.

#include <QString>
#include <vector>

#include "PdfReportCommon.h"
#include "ReportFiles.h"

class CKIVDoc;

// The two columns of texts of the block, top row first.
struct PulseBlockTexts {
  std::vector<QString> left;
  std::vector<QString> right;
};
PulseBlockTexts PulseResultTexts(const PulseReportFile& report, const QString& density,
                                 float particleSize);

// The block of results for the curve page of the report.
CurvePageAdditions PulseReportAdditions(const PulseReportFile& report, const QString& density,
                                        float particleSize);

// The whole report for report's curve; false when the document cannot be
// made or written (then nothing is left at path).
bool WritePulseReportPdf(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                         const PulseReportFile& report, const QString& density, float particleSize,
                         CurveOrigin origin = CurveOrigin::LiveRecord);
