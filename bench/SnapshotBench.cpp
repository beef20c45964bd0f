// The crash snapshot of ten hours (180,000 samples, about 1.4 MB) and of a
// day (432,000 samples, about 3.5 MB) of acquisition: encoding the series,
// which the main tick does once a minute, and the whole replacement of the
// file with its syncs (the temporary file, fsync, rename, fsync of the
// folder), which the writer's thread does. Wall time, since the syncs wait
// for the disk rather than use the processor.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "CrashSnapshot.h"
#include "CrashSnapshotFile.h"
#include "InstrumentFigures.h"
#include "SeriesFiles.h"

namespace {

constexpr int kTenHours = 10 * kSamplesPerHour;
constexpr int kOneDay = kSamplesPerDay;

void Fill(CKIVDoc& doc, int samples) {
  doc.m_voltage.resize(static_cast<std::size_t>(samples));
  doc.m_temperature.resize(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    doc.m_voltage[static_cast<std::size_t>(i)] = i % 20'000 - 10'000;
    doc.m_temperature[static_cast<std::size_t>(i)] = 25.0f + static_cast<float>(i) * 0.005f;
  }
}

void BM_EncodeSnapshot(benchmark::State& state) {
  CKIVDoc doc;
  Fill(doc, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const BinaryWriter bytes = EncodeDataFile(doc);
    benchmark::DoNotOptimize(bytes.View().data());
  }
}
BENCHMARK(BM_EncodeSnapshot)->Arg(kTenHours)->Arg(kOneDay)->Unit(benchmark::kMillisecond);

// What the main tick does: this start's snapshot, claimed once, encoded.
void BM_EncodeOwnSnapshot(benchmark::State& state) {
  QTemporaryDir dir;
  CKIVDoc doc;
  Fill(doc, static_cast<int>(state.range(0)));
  doc.m_dataFolder = dir.path();
  CrashSnapshotFile own(LocalTime{2026, 12, 18, 9, 30, 5});
  for (auto _ : state) {
    std::optional<SnapshotJob> job = own.Encode(doc);
    if (!job) state.SkipWithError("no snapshot");
    benchmark::DoNotOptimize(job->bytes.data());
  }
}
BENCHMARK(BM_EncodeOwnSnapshot)->Arg(kOneDay)->Unit(benchmark::kMillisecond);

void BM_WriteCrashSnapshot(benchmark::State& state) {
  QTemporaryDir dir;
  CKIVDoc doc;
  Fill(doc, static_cast<int>(state.range(0)));
  doc.m_dataFolder = dir.path();
  // The snapshot always replaces the one before it.
  if (!WriteCrashSnapshot(doc)) state.SkipWithError("snapshot failed");
  for (auto _ : state) {
    if (!WriteCrashSnapshot(doc)) state.SkipWithError("snapshot failed");
  }
}
BENCHMARK(BM_WriteCrashSnapshot)
    ->Arg(kTenHours)
    ->Arg(kOneDay)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
