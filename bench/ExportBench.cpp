// kiv7000-tool's area, CSV and text exports, inspect and spreadsheet on a
// four-week data file (12,096,000 samples, 96.8 MB), each beside the floor it
// is held to, timed in the same run:
//  - area against a plain read-and-sum: the file read in blocks and its
//    signal summed to the same area (goal: at most 2 x);
//  - CSV, text and inspect against a plain program that reads the file in
//    blocks and writes the same rows with std::to_chars into a file of the
//    same folder, synced as the tool syncs its output (goal: at most 3 x).
// Each tool benchmark reports its floor ("floor_ms") and the ratio
// ("x_floor"), and the peak resident memory of a child process that runs
// the command once ("peak_rss_MB", against "file_MB"): a streamed command
// stays far below the file's size.
//
// The files lie in /dev/shm when there is one, so that the disk's speed
// does not hide the programs' own.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ToolCommands.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kFourWeeks = 4LL * 7 * 24 * 3600 * 5;
constexpr std::size_t kBlockPairs = 64 * 1024;
constexpr std::size_t kOutBytes = 1 << 20;
// The spreadsheet holds at most 1,048,575 rows: every twelfth sample.
constexpr int kSheetInterval = 11;

QString BenchRoot() {
  return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// The data file, written once a block at a time: a noisy baseline with a
// pulse every ten minutes and a temperature ramp in steps of 0.025 ℃ that
// repeats every two hours.
struct Files {
  Files() : dir(BenchRoot() + QStringLiteral("/kiv-export-bench-XXXXXX")) {
    data = dir.filePath(QStringLiteral("four-weeks.dat"));
    std::FILE* f = std::fopen(QFile::encodeName(data).constData(), "wb");
    const auto count = static_cast<std::int32_t>(kFourWeeks);
    std::fwrite(&count, 4, 1, f);
    std::vector<char> block(kBlockPairs * 8);
    for (std::int64_t i = 0; i < kFourWeeks;) {
      std::size_t n = 0;
      for (; n < kBlockPairs && i < kFourWeeks; ++n, ++i) {
        const double pulse = static_cast<double>(i % 3000) / 40.0 - 30.0;
        const auto uv = static_cast<std::int32_t>(400.0 * std::sin(static_cast<double>(i) * 0.37) +
                                                  35'000.0 * std::exp(-pulse * pulse));
        const float temperature = 30.0f + static_cast<float>(i % 36'000) * 0.025f;
        std::memcpy(&block[n * 8], &uv, 4);
        std::memcpy(&block[n * 8 + 4], &temperature, 4);
      }
      std::fwrite(block.data(), 8, n, f);
    }
    std::fclose(f);
  }
  QString Out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  QString data;
};

const Files& TheFiles() {
  static const Files files;
  return files;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The tool's standard output goes to a file, as a shell would redirect it.
int RunToolTo(const QStringList& args, const QString& stdoutPath) {
  std::FILE* sink = std::fopen(QFile::encodeName(stdoutPath).constData(), "wb");
  ToolOutput out;
  out.stream = sink;
  const int status = RunTool(args, out);
  std::fwrite(out.out.constData(), 1, static_cast<std::size_t>(out.out.size()), sink);
  std::fclose(sink);
  return status;
}

// The floors' reading: the file a block of pairs at a time.
class BlockReader {
 public:
  explicit BlockReader(const QString& path)
      : m_file(std::fopen(QFile::encodeName(path).constData(), "rb")), m_block(kBlockPairs * 8) {
    std::int32_t count = 0;
    if (std::fread(&count, 4, 1, m_file) != 1) count = 0;
    m_count = count;
  }
  ~BlockReader() { std::fclose(m_file); }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  std::int64_t Count() const { return m_count; }
  void Rewind() { std::fseek(m_file, 4, SEEK_SET); }
  // Calls each(index, signal, temperature) for every pair.
  template <typename Each>
  void ForEach(Each each) {
    Rewind();
    std::int64_t index = 0;
    std::size_t n = 0;
    while ((n = std::fread(m_block.data(), 8, kBlockPairs, m_file)) > 0) {
      for (std::size_t k = 0; k < n; ++k, ++index) {
        std::int32_t volt = 0;
        float temp = 0;
        std::memcpy(&volt, &m_block[k * 8], 4);
        std::memcpy(&temp, &m_block[k * 8 + 4], 4);
        each(index, volt, temp);
      }
    }
  }

 private:
  std::FILE* m_file;
  std::vector<char> m_block;
  std::int64_t m_count = 0;
};

// The floors' writing: a buffer that goes to the file when full, the file
// synced at the end as the tool's safe writer syncs.
class BlockWriter {
 public:
  explicit BlockWriter(const QString& path)
      : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644)),
        m_buffer(kOutBytes + 256) {}
  ~BlockWriter() {
    Flush();
    ::fsync(m_fd);
    ::close(m_fd);
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  char* At() { return m_buffer.data() + m_used; }
  void Advance(char* end) {
    m_used = static_cast<std::size_t>(end - m_buffer.data());
    if (m_used >= kOutBytes) Flush();
  }
  void Put(const char* text) { Advance(std::strcpy(At(), text) + std::strlen(text)); }

 private:
  void Flush() {
    if (m_used > 0 && ::write(m_fd, m_buffer.data(), m_used) < 0) std::perror("write");
    m_used = 0;
  }
  int m_fd;
  std::vector<char> m_buffer;
  std::size_t m_used = 0;
};

char* Time(char* at, std::int64_t i) {
  return std::to_chars(at, at + 32, static_cast<double>(i) * 0.2, std::chars_format::fixed, 1).ptr;
}

float FloorArea(const QString& path) {
  BlockReader reader(path);
  float sum = 0.0f;
  reader.ForEach([&sum](std::int64_t, std::int32_t volt, float) {
    sum = static_cast<float>(static_cast<double>(sum) + volt / 1000.0);
  });
  return std::fabs(sum);
}

void FloorCsv(const QString& path, const QString& out) {
  BlockReader reader(path);
  BlockWriter writer(out);
  writer.Put("time_s,signal_uV,temperature_C\n");
  reader.ForEach([&writer](std::int64_t i, std::int32_t volt, float temp) {
    char* at = Time(writer.At(), i);
    *at++ = ',';
    at = std::to_chars(at, at + 16, volt).ptr;
    *at++ = ',';
    at = std::to_chars(at, at + 32, temp).ptr;
    *at++ = '\n';
    writer.Advance(at);
  });
}

// UTF-16LE: each ASCII character and a zero byte.
char* Widen(char* at, const char* text, const char* end) {
  for (; text != end; ++text) {
    *at++ = *text;
    *at++ = 0;
  }
  return at;
}

void FloorText(const QString& path, const QString& out) {
  BlockReader reader(path);
  BlockWriter writer(out);
  writer.Put("\xff\xfe");
  reader.ForEach([&writer](std::int64_t i, std::int32_t volt, float temp) {
    char row[96];
    char* at = Time(row, i);
    at = std::strcpy(at, "\t\t") + 2;
    at = std::to_chars(at, at + 16, volt).ptr;
    at = std::strcpy(at, "\t        ") + 9;
    at = std::to_chars(at, at + 32, static_cast<double>(temp), std::chars_format::fixed, 1).ptr;
    at = std::strcpy(at, "\r\n") + 2;
    writer.Advance(Widen(writer.At(), row, at));
  });
}

void FloorInspect(const QString& path, const QString& out) {
  BlockReader reader(path);
  BlockWriter writer(out);
  writer.Put("{\"complete\":true,\"kind\":\"data\",\"nonFiniteTemperatures\":0,\"samples\":");
  writer.Advance(std::to_chars(writer.At(), writer.At() + 32, reader.Count()).ptr);
  writer.Put(",\"temperature\":[");
  reader.ForEach([&writer](std::int64_t i, std::int32_t, float temp) {
    char* at = writer.At();
    if (i > 0) *at++ = ',';
    writer.Advance(std::to_chars(at, at + 32, temp).ptr);
  });
  writer.Put("],\"voltage\":[");
  reader.ForEach([&writer](std::int64_t i, std::int32_t volt, float) {
    char* at = writer.At();
    if (i > 0) *at++ = ',';
    writer.Advance(std::to_chars(at, at + 16, volt).ptr);
  });
  writer.Put("]}\n");
}

// The peak resident size of a child that runs the command once.
double PeakRssMegabytes(const std::function<void()>& run) {
  const pid_t child = ::fork();
  if (child == 0) {
    run();
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB
}

double FileMegabytes() {
  return static_cast<double>(QFileInfo(TheFiles().data).size()) / 1e6;
}

// The tool's command, timed, with its floor timed in the same iterations.
void CompareWithFloor(benchmark::State& state, const QStringList& args, const char* stdoutName,
                      const std::function<void()>& floor) {
  const Files& files = TheFiles();
  double toolMs = 0;
  double floorMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const int status = RunToolTo(args, files.Out(stdoutName));
    const double ms = Ms(Clock::now() - start);
    if (status != kExitOk) state.SkipWithError("the command failed");
    state.SetIterationTime(ms / 1000.0);
    toolMs += ms;
    if (floor) {
      start = Clock::now();
      floor();
      floorMs += Ms(Clock::now() - start);
    }
  }
  const auto n = static_cast<double>(state.iterations());
  if (floor) {
    state.counters["floor_ms"] = floorMs / n;
    state.counters["x_floor"] = toolMs / floorMs;
  }
  state.counters["peak_rss_MB"] = PeakRssMegabytes([&] { RunToolTo(args, files.Out(stdoutName)); });
  state.counters["file_MB"] = FileMegabytes();
}

QString Range() {
  return QStringLiteral("0:%1").arg(kFourWeeks - 1);
}

void BM_AreaOfFourWeeks(benchmark::State& state) {
  const Files& f = TheFiles();
  CompareWithFloor(state, {"area", f.data, "--range", Range()}, "area.json",
                   [&f] { benchmark::DoNotOptimize(FloorArea(f.data)); });
}
BENCHMARK(BM_AreaOfFourWeeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_CsvOfFourWeeks(benchmark::State& state) {
  const Files& f = TheFiles();
  CompareWithFloor(state, {"export", f.data, "--to", "csv", f.Out("tool.csv")}, "csv.json",
                   [&f] { FloorCsv(f.data, f.Out("floor.csv")); });
}
BENCHMARK(BM_CsvOfFourWeeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_TextOfFourWeeks(benchmark::State& state) {
  const Files& f = TheFiles();
  CompareWithFloor(state, {"export", f.data, "--to", "txt", f.Out("tool.txt")}, "txt.json",
                   [&f] { FloorText(f.data, f.Out("floor.txt")); });
}
BENCHMARK(BM_TextOfFourWeeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_InspectFourWeeks(benchmark::State& state) {
  const Files& f = TheFiles();
  CompareWithFloor(state, {"inspect", f.data}, "inspect.json",
                   [&f] { FloorInspect(f.data, f.Out("floor.json")); });
}
BENCHMARK(BM_InspectFourWeeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The one-curve spreadsheet at its most rows, the workbook's check included.
void BM_SpreadsheetOfFourWeeks(benchmark::State& state) {
  const Files& f = TheFiles();
  CompareWithFloor(state,
                   {"export", f.data, "--to", "xlsx", f.Out("tool.xlsx"), "--interval",
                    QString::number(kSheetInterval)},
                   "xlsx.json", {});
}
BENCHMARK(BM_SpreadsheetOfFourWeeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
