#pragma once
// The report kinds' part that draws (ReportKinds.h): for each kind its PDF
// writer with what the PDF needs beyond the file, and the plot its page draws
// of a file. The pages, kiv7000-tool and the fuzz harnesses write and draw a
// kind through its entry here, so that a saved file's PDF is the page's.
//
// kHasPdf: the kind has a PDF. kFromSavedFile: kiv7000-tool report writes it
// from a saved file alone (the concentration page writes its PDF from the
// page only). Extras: what the page passes beside the file; FreshPage: what a
// page opened afresh on the file passes.
//
// Threads: any thread that owns the canvas; plain functions.

#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "PdfReportCommon.h"
#include "ReportKinds.h"
#include "ReportPlot.h"

class CKIVDoc;

template <ReportKind K>
struct ReportKindPdf;

template <>
struct ReportKindPdf<ReportKind::Pulse> {
  static constexpr bool kHasPdf = true;
  static constexpr bool kFromSavedFile = true;
  // The metal's density and the particle size are shown, not kept in the file.
  struct Extras {
    QString density;
    float particleSize = 0.0f;
  };
  // The default metal's density and no particle size.
  static Extras FreshPage(const PulseReportFile& file, const CKIVDoc& live);
  static bool Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                    const PulseReportFile& file, const Extras& extras,
                    CurveOrigin origin = CurveOrigin::LiveRecord);
  static RenderedPlot Plot(const PulseReportFile& file, QSize size);
};

template <>
struct ReportKindPdf<ReportKind::Heat> {
  static constexpr bool kHasPdf = true;
  static constexpr bool kFromSavedFile = true;
  // The experiment type names the amount; the plot's x-scale places the marks.
  struct Extras {
    std::int32_t expType = 0;
    double screenXs = 0.0;
  };
  // The live document's experiment type and the x-scale of the file's curve.
  static Extras FreshPage(const HeatReportFile& file, const CKIVDoc& live);
  static bool Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                    const HeatReportFile& file, const Extras& extras,
                    CurveOrigin origin = CurveOrigin::LiveRecord);
  // With the temperature curve.
  static RenderedPlot Plot(const HeatReportFile& file, QSize size);
};

template <>
struct ReportKindPdf<ReportKind::Desorption> {
  static constexpr bool kHasPdf = true;
  static constexpr bool kFromSavedFile = true;
  struct Extras {};
  static Extras FreshPage(const DesorptionReportFile&, const CKIVDoc&) { return {}; }
  static bool Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                    const DesorptionReportFile& file, const Extras& extras,
                    CurveOrigin origin = CurveOrigin::LiveRecord);
  static RenderedPlot Plot(const DesorptionReportFile& file, QSize size);
};

// One page of its own, without the live document's experiment pages.
template <>
struct ReportKindPdf<ReportKind::Concentration> {
  static constexpr bool kHasPdf = true;
  static constexpr bool kFromSavedFile = false;
  struct Extras {};
  static Extras FreshPage(const ConcFile&, const CKIVDoc&) { return {}; }
  static bool Write(const QString& path, const ReportTexts& texts, const CKIVDoc& live,
                    const ConcFile& file, const Extras& extras,
                    CurveOrigin origin = CurveOrigin::LiveRecord);
  // The curve in display units.
  static RenderedPlot Plot(const ConcFile& file, QSize size);
};

// A calibration line: nothing to print or draw.
template <>
struct ReportKindPdf<ReportKind::Equation> {
  static constexpr bool kHasPdf = false;
  static constexpr bool kFromSavedFile = false;
};

// The size of a report page's plot frame, in pixels.
QSize ReportPlotPixels();

// Writes the PDF of a saved file's bytes as a page opened afresh on the file
// writes it; complete: whether the bytes were a whole file of the kind.
using SavedReportPdfWriter = bool (*)(QByteArrayView bytes, const QString& path,
                                      const ReportTexts& texts, const CKIVDoc& live,
                                      bool& complete);

struct ReportPdfEntry {
  ReportKind kind;
  SavedReportPdfWriter writeSaved;  // null: the tool does not write it
};

template <ReportKind K>
bool WriteSavedReportPdf(QByteArrayView bytes, const QString& path, const ReportTexts& texts,
                         const CKIVDoc& live, bool& complete) {
  using Pdf = ReportKindPdf<K>;
  ReportFileOf<K> file;
  complete = ReportKindInfo<K>::Decode(bytes, file) == FileDamage::None;
  return Pdf::Write(path, texts, live, file, Pdf::FreshPage(file, live));
}

inline constexpr auto kReportPdfEntries = ReportKindTable([]<ReportKind K>() {
  if constexpr (ReportKindPdf<K>::kFromSavedFile)
    return ReportPdfEntry{K, &WriteSavedReportPdf<K>};
  else
    return ReportPdfEntry{K, nullptr};
});

// The kinds kiv7000-tool report writes, in table order.
std::vector<const ReportKindEntry*> SavedReportPdfKinds();
// Their writer; null for a kind without one.
SavedReportPdfWriter SavedReportPdfWriterOf(ReportKind kind);
