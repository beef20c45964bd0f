#pragma once
// What the report-file harnesses share: what a read gives writes a file that
// reads again whole, to the same bytes. (A file read whole need not write
// back as its own bytes: a count longer than what remains is cut to it.)

#include <QByteArray>
#include <QString>

#include "DialogUnits.h"
#include "FileDamage.h"
#include "FuzzSupport.h"
#include "ReportPlot.h"

namespace fuzz {

inline qsizetype Units(std::initializer_list<const QString*> texts) {
  qsizetype units = 0;
  for (const QString* text : texts) units += text->size();
  return units;
}

// decode(bytes, report) -> the damage found (FileDamage::None: whole);
// encode(report).
template <typename Report, typename Decode, typename Encode>
void CheckRoundTrip(const Report& report, Decode decode, Encode encode) {
  const QByteArray written = encode(report);
  Report again;
  FUZZ_CHECK(decode(written, again) == FileDamage::None);
  FUZZ_CHECK(encode(again) == written);
}

// The page draws whatever curve the file holds, NaN and infinities included.
inline void CheckPlot(const ReportCurve& curve, bool temperature) {
  const QSize plot = DluSize(kReportPlotDlu.width(), kReportPlotDlu.height());
  PlotStyle style;
  style.temperature = temperature;
  const RenderedPlot rendered = RenderReportPlot(curve, plot, style);
  FUZZ_CHECK(rendered.bitmap.size() == plot);
}

inline void CheckSignalPlot(const std::vector<float>& signal) {
  const QSize plot = DluSize(kReportPlotDlu.width(), kReportPlotDlu.height());
  const RenderedPlot rendered = RenderSignalPlot(signal, plot, PlotStyle{});
  FUZZ_CHECK(rendered.bitmap.size() == plot);
}

}  // namespace fuzz
