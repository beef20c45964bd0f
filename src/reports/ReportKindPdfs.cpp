/*
 * Connects each report kind to its PDF writer and its on-screen plot through specializations of
 * ReportKindPdf. FreshPage supplies the values a kind needs beside its report file, and Write
 * passes them on to that kind's writer. The functions at the end look up, in kReportPdfEntries,
 * which kinds can be written from a saved report.
 */
#include "ReportKindPdfs.h"

#include "CKIVDoc.h"
#include "ConcentrationReportPdf.h"
#include "DesorptionReportPdf.h"
#include "DialogUnits.h"
#include "HeatReportPdf.h"
#include "PulseReport.h"
#include "PulseReportPdf.h"

using PulsePdf = ReportKindPdf<ReportKind::Pulse>;
using HeatPdf = ReportKindPdf<ReportKind::Heat>;
using DesorptionPdf = ReportKindPdf<ReportKind::Desorption>;
using ConcentrationPdf = ReportKindPdf<ReportKind::Concentration>;

PulsePdf::Extras PulsePdf::FreshPage(const PulseReportFile&, const CKIVDoc&) {
  // A fresh page starts with the default metal's density and a particle size of 0.
  return {MetalTableRow(kDefaultMetal).density, 0.0f};
}

bool PulsePdf::Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                     const PulseReportFile& file, const Extras& extras, CurveOrigin origin) {
  return WritePulseReportPdf(path, texts, live, file, extras.density, extras.particleSize, origin);
}

RenderedPlot PulsePdf::Plot(const PulseReportFile& file, QSize size) {
  // The temperature list is left empty, as the plain style does not ask for that curve.
  return RenderReportPlot(ReportCurve{file.voltages, {}}, size, PlotStyle{});
}

HeatPdf::Extras HeatPdf::FreshPage(const HeatReportFile& file, const CKIVDoc& live) {
  // The horizontal scale is worked out from the report's own samples, while the experiment type
  // comes from the live document.
  return {live.m_expType, ReportPlotXScale(ReportCurve{file.voltages, file.temperatures})};
}

bool HeatPdf::Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                    const HeatReportFile& file, const Extras& extras, CurveOrigin origin) {
  return WriteHeatReportPdf(path, texts, live, file, extras.expType, extras.screenXs, origin);
}

RenderedPlot HeatPdf::Plot(const HeatReportFile& file, QSize size) {
  PlotStyle style;
  style.temperature = true;
  return RenderReportPlot(ReportCurve{file.voltages, file.temperatures}, size, style);
}

bool DesorptionPdf::Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                          const DesorptionReportFile& file, const Extras&, CurveOrigin origin) {
  return WriteDesorptionReportPdf(path, texts, live, file, origin);
}

RenderedPlot DesorptionPdf::Plot(const DesorptionReportFile& file, QSize size) {
  return RenderReportPlot(ReportCurve{file.voltages, {}}, size, PlotStyle{});
}

// The live document and the origin are ignored: this kind's writer takes only the texts and the
// file.
bool ConcentrationPdf::Write(const QString& path, const ReportTexts& texts, const CKIVDoc&,
                             const ConcFile& file, const Extras&, CurveOrigin) {
  return WriteConcentrationReportPdf(path, texts, file);
}

RenderedPlot ConcentrationPdf::Plot(const ConcFile& file, QSize size) {
  return RenderSignalPlot(file.curve, size, PlotStyle{});
}

QSize ReportPlotPixels() {
  // Converts the plot's size from dialog units to pixels.
  return DluSize(kReportPlotDlu.width(), kReportPlotDlu.height());
}

std::vector<const ReportKindEntry*> SavedReportPdfKinds() {
  std::vector<const ReportKindEntry*> kinds;
  // Keeps the order of the table and leaves out kinds without a writer for saved reports. The list
  // holds pointers to the entries, not copies.
  for (const ReportPdfEntry& entry : kReportPdfEntries)
    if (entry.writeSaved) kinds.push_back(&ReportKindEntryOf(entry.kind));
  return kinds;
}

SavedReportPdfWriter SavedReportPdfWriterOf(ReportKind kind) {
  // Indexes the table by slot, so its entries have to stand in the order of ReportKindSlot. The
  // result is unset for the kinds that SavedReportPdfKinds leaves out, so test it before calling.
  return kReportPdfEntries[ReportKindSlot(kind)].writeSaved;
}
