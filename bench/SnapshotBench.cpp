// The crash snapshot of ten hours of acquisition (180,000 samples, about
// 1.4 MB), written on the user-interface thread every 3001 ticks: encoding
// the series, and the whole replacement of the file with its syncs (the
// temporary file, fsync, rename, fsync of the folder). Wall time, since the
// syncs wait for the disk rather than use the processor.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "CrashSnapshot.h"
#include "SeriesFiles.h"

namespace {

constexpr int kTenHours = 180'000;  // samples at 5 per second

void FillTenHours(CKIVDoc& doc) {
  doc.m_voltage.resize(kTenHours);
  doc.m_temperature.resize(kTenHours);
  for (int i = 0; i < kTenHours; ++i) {
    doc.m_voltage[static_cast<std::size_t>(i)] = i % 20'000 - 10'000;
    doc.m_temperature[static_cast<std::size_t>(i)] = 25.0f + static_cast<float>(i) * 0.005f;
  }
}

void BM_EncodeSnapshot(benchmark::State& state) {
  CKIVDoc doc;
  FillTenHours(doc);
  for (auto _ : state) {
    const BinaryWriter bytes = EncodeDataFile(doc);
    benchmark::DoNotOptimize(bytes.View().data());
  }
}
BENCHMARK(BM_EncodeSnapshot)->Unit(benchmark::kMillisecond);

void BM_WriteCrashSnapshot(benchmark::State& state) {
  QTemporaryDir dir;
  CKIVDoc doc;
  FillTenHours(doc);
  doc.m_dataFolder = dir.path();
  // The snapshot always replaces the one before it.
  if (!WriteCrashSnapshot(doc)) state.SkipWithError("snapshot failed");
  for (auto _ : state) {
    if (!WriteCrashSnapshot(doc)) state.SkipWithError("snapshot failed");
  }
}
BENCHMARK(BM_WriteCrashSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
