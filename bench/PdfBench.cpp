// The PDF report of ten hours of acquisition (180,000 samples): the
// experiment pages, the curve page with every sample, and the file written
// through the safe writer; and the heaviest report of all, the
// temperature-programmed one with its temperature curve and Tm marks.
// Goal: within 500 ms. Wall time.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "HeatReportPdf.h"
#include "PdfReportCommon.h"

namespace {

constexpr int kTenHours = 180'000;  // samples at 5 per second

std::vector<std::int32_t> TenHoursOfSignal() {
  std::vector<std::int32_t> voltage(kTenHours);
  for (int i = 0; i < kTenHours; ++i) voltage[static_cast<std::size_t>(i)] = (i * 37) % 5000 - 2500;
  return voltage;
}

void ProgramARun(CKIVDoc& doc) {
  doc.m_uaeProgram = {1, 301, 401};
  doc.m_uaeGasSteps.resize(1);
  doc.m_uaeZeroSteps = {{kZeroByBand, 10, 0}};
  doc.m_uaePulseSteps = {{5, 1}};
}

void BM_PdfReportTenHours(benchmark::State& state) {
  CKIVDoc doc;
  ProgramARun(doc);
  const std::vector<std::int32_t> voltage = TenHoursOfSignal();
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("report.pdf");
  for (auto _ : state) {
    if (!WritePdfReport(path, ReportTexts{}, doc, voltage, {})) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_PdfReportTenHours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeatReportPdfTenHours(benchmark::State& state) {
  CKIVDoc doc;
  ProgramARun(doc);
  HeatReportFile report;
  report.voltages = TenHoursOfSignal();
  report.temperatures.resize(kTenHours);
  for (int i = 0; i < kTenHours; ++i)
    report.temperatures[static_cast<std::size_t>(i)] = 50.0f + static_cast<float>(i) / 300.0f;
  for (int x = 60; x < 645; x += 60) report.marks.push_back({x, 40});
  const double screenXs = 645.0 / kTenHours;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("heat.pdf");
  for (auto _ : state) {
    if (!WriteHeatReportPdf(path, ReportTexts{}, doc, report, 0, screenXs))
      state.SkipWithError("not written");
  }
}
BENCHMARK(BM_HeatReportPdfTenHours)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
