#pragma once
// The comparison PDF: one page with the curves of the comparison page,
// signal against temperature, each in its colour, under the common header,
// with the voltage and temperature axes and a legend that carries each
// curve's Tm values. No experiment pages.
//
// Colours are the compare document's RGB values, 0x00RRGGBB.
//
// Threads: any thread that owns the canvas; plain functions.

#include <QCoreApplication>
#include <QString>

#include "PdfReportCommon.h"

class CCompareDoc;

inline QString CompareTitle() {
  return QCoreApplication::translate("ComparePdf", "KIV-7000化学吸附分析仪");
}

// Adds the page and draws it; false when the page cannot be added.
bool DrawComparePdf(PdfCanvas& canvas, const ReportTexts& texts, const CCompareDoc& doc);

// Writes the page at path; false when the document cannot be made or
// written, and then no file is left at path.
bool WriteComparePdf(const QString& path, const ReportTexts& texts, const CCompareDoc& doc);
