// The PDF report of ten hours of acquisition (180,000 samples): the
// experiment pages, the curve page with every sample, and the file written
// through the safe writer. Goal: within 500 ms. Wall time.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "PdfReportCommon.h"

namespace {

constexpr int kTenHours = 180'000;  // samples at 5 per second

void BM_PdfReportTenHours(benchmark::State& state) {
  CKIVDoc doc;
  doc.m_uaeProgram = {1, 301, 401};
  doc.m_uaeGasSteps.resize(1);
  doc.m_uaeZeroSteps = {{kZeroByBand, 10, 0}};
  doc.m_uaePulseSteps = {{5, 1}};
  std::vector<std::int32_t> voltage(kTenHours);
  for (int i = 0; i < kTenHours; ++i) voltage[static_cast<std::size_t>(i)] = (i * 37) % 5000 - 2500;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("report.pdf");
  for (auto _ : state) {
    if (!WritePdfReport(path, ReportTexts{}, doc, voltage, {})) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_PdfReportTenHours)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
