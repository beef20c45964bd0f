// kiv7000-tool analyze over 100 two-hour temperature-programmed runs (36,000
// samples each: a 10 K/min ramp to 950 ℃ and a half-hour hold, two
// overlapping reduction peaks on a drifting baseline), written once into a
// temporary folder, with a method file: the rising pass 100..900 ℃, an arPLS
// baseline and up to three Gaussians.
//
// Each iteration analyses the files one at a time (--threads 1) and then on
// every core, and reports both times, the speedup and its goal: at least
// 0.7 x the number of cores.
//
// The files lie in /dev/shm when there is one, so that the disk's speed
// does not hide the analysis's own.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "BinaryWriter.h"
#include "ToolCommands.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100;
constexpr int kSamples = 2 * 3600 * 5;
constexpr double kGoalPerCore = 0.7;

QString BenchRoot() {
  return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

double Gauss(double t, double height, double centre, double fwhm) {
  const double d = (t - centre) / fwhm;
  return height * std::exp(-4.0 * std::numbers::ln2 * d * d);
}

void WriteRun(const QString& path, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> noise(0.0, 5.0);
  std::uniform_real_distribution<double> vary(0.9, 1.1);
  const double h1 = 3000.0 * vary(engine), h2 = 1500.0 * vary(engine);
  const double c1 = 1500.0 * vary(engine), c2 = c1 + 300.0;
  std::vector<std::int32_t> voltage(kSamples);
  std::vector<float> temperature(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const double t = i * 0.2;
    temperature[i] = static_cast<float>(std::min(50.0 + t / 6.0, 950.0) + 0.01 * noise(engine));
    const double y = 2000.0 + 20.0 * t / 3600.0 + Gauss(t, h1, c1, 200.0) +
                     Gauss(t, h2, c2, 160.0) + noise(engine);
    voltage[i] = static_cast<std::int32_t>(std::lround(y));
  }
  BinaryWriter writer;
  writer.WriteInt32(kSamples);
  writer.WritePairs(voltage, temperature);
  writer.WriteToFile(path);
}

struct Runs {
  Runs() : dir(BenchRoot() + QStringLiteral("/kiv-analyze-bench-XXXXXX")) {
    for (int k = 0; k < kFiles; ++k) {
      files << dir.filePath(QStringLiteral("run%1.dat").arg(k, 3, 10, QChar(u'0')));
      WriteRun(files.back(), 1000 + static_cast<std::uint64_t>(k));
    }
    method = dir.filePath(QStringLiteral("tpr.json"));
    QFile file(method);
    file.open(QIODevice::WriteOnly);
    file.write(R"({"schema": "kiv7000-method", "version": 1,
      "cut": {"from_C": 100, "to_C": 900},
      "baseline": {"kind": "arpls", "lambda": 1e11},
      "peaks": {"max": 3, "model": "gauss"}})");
  }
  QTemporaryDir dir;
  QStringList files;
  QString method;
};

const Runs& TheRuns() {
  static const Runs runs;
  return runs;
}

// The seconds analyze took, or nothing (and its standard error in *output).
std::optional<double> AnalyzeSeconds(int threads, QByteArray* output) {
  const Runs& runs = TheRuns();
  ToolOutput out;
  const auto start = Clock::now();
  const int status =
      RunTool(QStringList{"analyze"} + runs.files +
                  QStringList{"--method", runs.method, "--threads", QString::number(threads)},
              out);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  *output = out.out;
  if (status != 0) {
    *output = out.err.toUtf8();
    for (const QByteArray& line : out.out.split('\n')) {
      if (line.contains("\"error\"")) *output += line + '\n';
    }
  }
  if (status != 0) return std::nullopt;
  return seconds;
}

void BM_AnalyzeAllCoresAgainstOneFileAtATime(benchmark::State& state) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  TheRuns();
  double serial = 0.0, parallel = 0.0;
  bool same = true;
  for (auto _ : state) {
    QByteArray one, all;
    const std::optional<double> s = AnalyzeSeconds(1, &one);
    const std::optional<double> p = AnalyzeSeconds(cores, &all);
    if (!s || !p) {
      state.SkipWithError((s ? all : one).constData());
      return;
    }
    same = same && one == all;
    serial += *s;
    parallel += *p;
    state.SetIterationTime(*p);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["cores"] = cores;
  state.counters["one_at_a_time_s"] = serial / iterations;
  state.counters["all_cores_s"] = parallel / iterations;
  state.counters["speedup"] = serial / parallel;
  state.counters["goal"] = kGoalPerCore * cores;
  state.counters["files_per_s"] = kFiles * iterations / parallel;
  state.counters["same_output"] = same ? 1 : 0;
}
BENCHMARK(BM_AnalyzeAllCoresAgainstOneFileAtATime)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
