// Saving and loading a data file of ten hours of acquisition (180,000
// samples, about 1.4 MB), as the crash snapshot and the Open command do on
// the user-interface thread. Goal: 5 ms each.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "InstrumentFigures.h"
#include "SeriesFiles.h"

namespace {

constexpr int kTenHoursOfSamples = 10 * kSamplesPerHour;

void FillTenHours(CKIVDoc& doc) {
  doc.m_voltage.reserve(kTenHoursOfSamples);
  doc.m_temperature.reserve(kTenHoursOfSamples);
  for (int i = 0; i < kTenHoursOfSamples; ++i) {
    doc.m_voltage.push_back(i % 20000 - 10000);
    doc.m_temperature.push_back(25.0f + static_cast<float>(i) * 0.005f);
  }
}

void BM_SaveSeries(benchmark::State& state) {
  QTemporaryDir dir;
  CKIVDoc doc;
  FillTenHours(doc);
  const QString path = dir.filePath("bench.dat");
  for (auto _ : state) {
    if (!SaveSeries(doc, path)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveSeries)->Unit(benchmark::kMillisecond);

void BM_LoadSeries(benchmark::State& state) {
  QTemporaryDir dir;
  CKIVDoc source;
  FillTenHours(source);
  const QString path = dir.filePath("bench.dat");
  if (!SaveSeries(source, path)) state.SkipWithError("save failed");
  CKIVDoc doc;
  for (auto _ : state) {
    const LoadResult load = LoadSeries(doc, path);
    if (load.samplesRead != kTenHoursOfSamples) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(doc.m_voltage.data());
  }
}
BENCHMARK(BM_LoadSeries)->Unit(benchmark::kMillisecond);

}  // namespace
