// The PDF report of ten hours of acquisition (180,000 samples): the
// experiment pages, the curve page with every sample, and the file written
// through the safe writer; and the heaviest report of all, the
// temperature-programmed one with its temperature curve and Tm marks.
// Goal: within 500 ms. Wall time.
// And the report of a long run, one and four weeks of a drifting baseline
// with peaks and noise: the curve page holds a few points per column of the
// plot, not one per sample. Goal for four weeks: within 500 ms and 50 KB.
// Beside it the same pages with every sample in the curve, as they were
// once written (through the canvas and a plain file, not the safe writer).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>

#include "CKIVDoc.h"
#include "HeatReportPdf.h"
#include "HpdfCanvas.h"
#include "InstrumentFigures.h"
#include "PdfReportCommon.h"

namespace {

constexpr int kTenHours = 10 * kSamplesPerHour;

std::vector<std::int32_t> TenHoursOfSignal() {
  std::vector<std::int32_t> voltage(kTenHours);
  for (int i = 0; i < kTenHours; ++i) voltage[static_cast<std::size_t>(i)] = (i * 37) % 5000 - 2500;
  return voltage;
}

// A long run as it is recorded: a baseline drifting over days, a peak every
// six hours and a few tens of microvolts of noise.
std::vector<std::int32_t> LongRunSignal(std::size_t samples) {
  std::vector<std::int32_t> voltage(samples);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < samples; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double hours = static_cast<double>(i) / kSamplesPerHour;
    const double fromPeak = std::fmod(hours, 6.0) - 3.0;
    const double baseline = 2000.0 * std::sin(hours / 30.0);
    const double peak = 40000.0 * std::exp(-fromPeak * fromPeak * 8.0);
    voltage[i] = static_cast<std::int32_t>(baseline + peak) + static_cast<int>(noise >> 25) - 64;
  }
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

// state.range(0) weeks of samples.
void BM_PdfReportWeeks(benchmark::State& state) {
  CKIVDoc doc;
  ProgramARun(doc);
  const auto samples = static_cast<std::size_t>(state.range(0) * 7 * 24 * kSamplesPerHour);
  const std::vector<std::int32_t> voltage = LongRunSignal(samples);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("report.pdf");
  for (auto _ : state) {
    if (!WritePdfReport(path, ReportTexts{}, doc, voltage, {})) state.SkipWithError("not written");
  }
  state.counters["KB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_PdfReportWeeks)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfReportWeeksEverySample(benchmark::State& state) {
  CKIVDoc doc;
  ProgramARun(doc);
  const auto samples = static_cast<std::size_t>(state.range(0) * 7 * 24 * kSamplesPerHour);
  const std::vector<std::int32_t> voltage = LongRunSignal(samples);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("report.pdf");
  for (auto _ : state) {
    HpdfCanvas canvas;
    canvas.SetPolylinePoints(PolylinePoints::EverySample);
    QFile file(path);
    if (!DrawPdfReport(canvas, ReportTexts{}, doc, voltage, {}) ||
        !file.open(QIODevice::WriteOnly) || !canvas.SaveTo(file))
      state.SkipWithError("not written");
  }
  state.counters["KB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_PdfReportWeeksEverySample)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
