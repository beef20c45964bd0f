// A day of live acquisition (432,000 samples) driven tick by tick through the
// main window's main tick, with the live chart appending and the readings
// arriving as decoded frames, as the receive threads deliver them.
//
// BM_DayOfLiveTicks runs the whole day once and reports, as counters: the
// main tick in the last hour (mean, 99th percentile, worst; goal 1 ms), the
// same with the paint that the chart's append asks for, the snapshot ticks
// apart, how often a probed append drew, and the memory against the bytes the
// two series hold, so that growth beyond the samples shows. The snapshot tick
// only encodes the series and hands them to the frame's writer thread; the
// writes that thread made in the last hour are timed apart. The benchmarks
// after it work on the day it left: the crash snapshot's encoding (the tick's
// part) and its write (the writer's part), and full redraws at 24 h (compare
// SnapshotBench and ChartBench, which measure ten hours).
//
// The QApplication lives in main, so that it is gone before Qt's own globals
// are torn down at exit.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CKIVView.h"
#include "CMainFrame.h"
#include "CommandSender.h"
#include "CrashSnapshot.h"
#include "FakeLink.h"
#include "FixedClock.h"
#include "FrameDecoder.h"
#include "InstrumentFigures.h"
#include "ScriptedPrompts.h"
#include "TimerIds.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTicksPerHour = kSamplesPerHour;  // a sample per tick
constexpr int kDayTicks = 24 * kTicksPerHour;
// Detector frames that reach the ring between two ticks.
constexpr int kSamplesPerTick = 10;
// The chart's size, as in ChartBench; the frame around it is larger by its
// menus, bars and panels.
constexpr QSize kChartSize{1600, 900};
// The chart shows the most a grid step allows (an hour per 100 px), over a
// scroll range a little longer than the day, scrolled to its end: the newest
// samples then land inside the plot. Some 36 samples share a pixel column
// there, so many appends find nothing new to draw.
constexpr float kHourStep = 3600.0f;
constexpr float kScrollRange = 26.0f * 3600.0f;
constexpr int kProbeEvery = 100;

// The frames go nowhere, but are counted: a recorder would grow with the day.
class CountingWire final : public FrameSink, public Pause {
 public:
  void Send(Peer, std::span<const std::uint8_t>) override { ++frames; }
  void Wait(std::chrono::milliseconds) override {}
  std::int64_t frames = 0;
};

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Bytes the program holds on the heap, the large blocks (the series among
// them) included; unlike the resident size it does not keep freed memory.
double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// The frame's snapshot writes, timed on the writer's thread.
class TimedSnapshotWrites {
 public:
  SnapshotWrite Function() {
    return [this](const SnapshotJob& job) {
      const auto start = Clock::now();
      const bool ok = WriteSnapshotJob(job);
      const double us = Microseconds(Clock::now() - start);
      std::lock_guard lock(m_mutex);
      if (m_recording) m_us.push_back(us);
      return ok;
    };
  }
  void Record() {
    std::lock_guard lock(m_mutex);
    m_recording = true;
  }
  std::vector<double> Times() const {
    std::lock_guard lock(m_mutex);
    return m_us;
  }

 private:
  mutable std::mutex m_mutex;
  bool m_recording = false;
  std::vector<double> m_us;
};

struct TickFigures {
  double mean = 0;
  double p99 = 0;
  double worst = 0;
};

TickFigures Figures(std::vector<double> us) {
  TickFigures f;
  if (us.empty()) return f;
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double v : us) sum += v;
  f.mean = sum / static_cast<double>(us.size());
  f.p99 = us[us.size() * 99 / 100];
  f.worst = us.back();
  return f;
}

// The frames an instrument sends: detector samples (raw counts, big-endian)
// and the bed temperature in signed tenths of a degree.
std::array<std::uint8_t, 7> SampleFrame(std::int32_t raw) {
  const auto bits = static_cast<std::uint32_t>(raw);
  return {0x60,
          static_cast<std::uint8_t>(bits >> 24),
          static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits),
          0xFF,
          0xFC};
}

std::array<std::uint8_t, 6> BedFrame(float celsius) {
  const int tenths = static_cast<int>(std::lround(std::abs(celsius) * 10.0f));
  const int word = celsius < 0 ? 0x8000 + tenths : tenths;
  return {'a',  0x00, static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word),
          0xFF, 0xFC};
}

// The live page of a running program, its link alive for the whole day.
struct Day {
  Day() {
    settings = std::make_unique<QSettings>(dir.filePath("profile.ini"), QSettings::IniFormat);
    liveDoc.m_dataFolder = dir.path();
    link.alive = true;
    frame = std::make_unique<CMainFrame>(
        FrameServices{link, commands, wire, prompts, clock, readings, *settings},
        FrameDocuments{liveDoc, openDoc, compareDoc});
    frame->SnapshotWriter().SetWrite(writes.Function());
    frame->OpenLivePage();
    frame->show();
    QApplication::processEvents();
    CKIVView& chart = *frame->LiveChart();
    // Panels beside the page take part of any width given, so a few rounds.
    for (int round = 0; round < 5 && chart.size() != kChartSize; ++round) {
      frame->resize(frame->size() + kChartSize - chart.size());
      QApplication::processEvents();
    }
    chart.SetTimeStep(kHourStep);
    chart.SetTimeRange(kScrollRange);
    chart.LayoutChart();
    ScrollToEnd();
  }

  CKIVView& Chart() const { return *frame->LiveChart(); }
  void ScrollToEnd() const {
    Chart().TimeScrollBar()->setValue(Chart().TimeScrollBar()->maximum());
    Chart().DrawChart();
  }

  // What reaches the live readings before tick n: a baseline with noise, a
  // pulse every ten minutes and a temperature ramp that repeats every two
  // hours.
  void FeedReadings(std::int64_t n) {
    for (int k = 0; k < kSamplesPerTick; ++k) {
      const double i = static_cast<double>(n * kSamplesPerTick + k);
      const double pulse = static_cast<double>(n % 3000) / 40.0 - 30.0;
      const double uv = 400.0 * std::sin(i * 0.37) + 35'000.0 * std::exp(-pulse * pulse);
      // A raw count is 2 x 10 V / (2^31 - 1) per step, about 0.0047 µV.
      DecodeFrame(readings, SampleFrame(static_cast<std::int32_t>(uv / 0.0046566)));
    }
    DecodeFrame(readings, BedFrame(30.0f + static_cast<float>(n % 36'000) * 0.025f));
  }

  // One tick, and separately the events it leaves (the chart's paint).
  void Tick(Clock::duration& tick, Clock::duration& events) {
    FeedReadings(static_cast<std::int64_t>(liveDoc.m_voltage.size()));
    const auto start = Clock::now();
    frame->OnTimer(timer_id::kMainTick);
    const auto ticked = Clock::now();
    QApplication::processEvents();
    tick = ticked - start;
    events = Clock::now() - ticked;
  }

  std::size_t SeriesBytes() const {
    return liveDoc.m_voltage.capacity() * sizeof(std::int32_t) +
           liveDoc.m_temperature.capacity() * sizeof(float);
  }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  FakeLink link;
  CountingWire wire;
  CommandSender commands{wire, wire};
  ScriptedPrompts prompts;
  FixedClock clock;
  LiveReadings readings;
  CKIVDoc liveDoc;
  CKIVOpenDoc openDoc;
  CCompareDoc compareDoc;
  TimedSnapshotWrites writes;  // outlives the frame, whose writer calls it
  std::unique_ptr<CMainFrame> frame;
};

// Made on first use and gone before the QApplication (see main).
std::unique_ptr<Day> g_day;

Day& TheDay() {
  if (!g_day) g_day = std::make_unique<Day>();
  return *g_day;
}

// The day, its ticks run unmeasured when BM_DayOfLiveTicks was left out.
Day& FullDay() {
  Day& day = TheDay();
  Clock::duration tick{};
  Clock::duration events{};
  while (day.liveDoc.m_voltage.size() < static_cast<std::size_t>(kDayTicks)) day.Tick(tick, events);
  return day;
}

// What the day leaves to report.
struct DayFigures {
  DayFigures() {
    // Room made now, so that the figures' own memory is there from the start.
    lastHourTicks.reserve(kTicksPerHour);
    lastHourWithPaint.reserve(kTicksPerHour);
    snapshotTicks.reserve(kTicksPerHour);
  }
  std::vector<double> lastHourTicks;
  std::vector<double> lastHourWithPaint;
  std::vector<double> snapshotTicks;
  double rss1h = 0;
  double heapBesidesSeries1h = 0;
  double heapBesidesSeries12h = 0;
  double series1h = 0;
  int probes = 0;
  int probesDrawn = 0;
};

double SeriesMegabytes(const Day& day) {
  return static_cast<double>(day.SeriesBytes()) / 1e6;
}

// Tick n of the day, timed, and whatever figure falls due with it.
void DayTick(Day& day, int n, DayFigures& f) {
  const std::int32_t snapshotCount = day.frame->m_snapshotTicks;
  const bool lastHour = n > kDayTicks - kTicksPerHour;
  if (n == kDayTicks - kTicksPerHour + 1) day.writes.Record();
  // Now and then, whether the append drew anything (untimed).
  const bool probe = lastHour && n % kProbeEvery == 0;
  const QImage before = probe ? day.Chart().BackBuffer().copy() : QImage();
  Clock::duration tick{};
  Clock::duration events{};
  day.Tick(tick, events);
  if (probe) {
    ++f.probes;
    if (day.Chart().BackBuffer() != before) ++f.probesDrawn;
  }
  // The counter starts again on the tick that writes the snapshot.
  if (day.frame->m_snapshotTicks < snapshotCount) {
    if (lastHour) f.snapshotTicks.push_back(Microseconds(tick));
  } else if (lastHour) {
    f.lastHourTicks.push_back(Microseconds(tick));
    f.lastHourWithPaint.push_back(Microseconds(tick + events));
  }
  const bool measuresHeap = n == kTicksPerHour || n == kDayTicks / 2 || n == kDayTicks;
  // A snapshot still being written holds its bytes; the heap figures are of
  // the program at rest.
  if (measuresHeap) day.frame->SnapshotWriter().WaitIdle();
  if (n == kTicksPerHour) {
    f.rss1h = ResidentMegabytes();
    f.series1h = SeriesMegabytes(day);
    f.heapBesidesSeries1h = HeapMegabytes() - f.series1h;
  }
  if (n == kDayTicks / 2) f.heapBesidesSeries12h = HeapMegabytes() - SeriesMegabytes(day);
}

void ReportDay(benchmark::State& state, const Day& day, const DayFigures& f) {
  const TickFigures plain = Figures(f.lastHourTicks);
  const TickFigures painted = Figures(f.lastHourWithPaint);
  const TickFigures snapshot = Figures(f.snapshotTicks);
  state.counters["samples"] = static_cast<double>(day.liveDoc.m_voltage.size());
  state.counters["tick_mean_us"] = plain.mean;
  state.counters["tick_p99_us"] = plain.p99;
  state.counters["tick_max_us"] = plain.worst;
  state.counters["tick_paint_mean_us"] = painted.mean;
  state.counters["tick_paint_p99_us"] = painted.p99;
  state.counters["tick_paint_max_us"] = painted.worst;
  const TickFigures write = Figures(day.writes.Times());
  state.counters["snapshot_ticks"] = static_cast<double>(f.snapshotTicks.size());
  state.counters["snapshot_tick_mean_ms"] = snapshot.mean / 1000.0;
  state.counters["snapshot_tick_max_ms"] = snapshot.worst / 1000.0;
  // On the writer's thread, while the ticks go on.
  state.counters["snapshot_write_mean_ms"] = write.mean / 1000.0;
  state.counters["snapshot_write_max_ms"] = write.worst / 1000.0;
  state.counters["appends_drawing_pct"] = 100.0 * f.probesDrawn / std::max(f.probes, 1);
  state.counters["rss_1h_MB"] = f.rss1h;
  state.counters["rss_24h_MB"] = ResidentMegabytes();
  state.counters["series_1h_MB"] = f.series1h;
  state.counters["series_24h_MB"] = SeriesMegabytes(day);
  // What the heap holds besides the series: flat when memory grows only with
  // the samples.
  state.counters["heap_besides_series_1h_MB"] = f.heapBesidesSeries1h;
  state.counters["heap_besides_series_12h_MB"] = f.heapBesidesSeries12h;
  state.counters["heap_besides_series_24h_MB"] = HeapMegabytes() - SeriesMegabytes(day);
  state.counters["frames_sent"] = static_cast<double>(day.wire.frames);
}

// Each repetition lives its own day from the first sample: the one before
// is closed first, so that two windows never share the process.
void BM_DayOfLiveTicks(benchmark::State& state) {
  g_day.reset();
  Day& day = TheDay();
  DayFigures figures;
  for (auto _ : state) {
    for (int n = 1; n <= kDayTicks; ++n) DayTick(day, n, figures);
  }
  if (day.liveDoc.m_voltage.size() != static_cast<std::size_t>(kDayTicks) ||
      day.liveDoc.m_temperature.size() != static_cast<std::size_t>(kDayTicks))
    state.SkipWithError("a tick did not take its sample");
  if (!day.prompts.shown.empty()) state.SkipWithError("a box was shown during the day");
  ReportDay(state, day, figures);
}
BENCHMARK(BM_DayOfLiveTicks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The tick's part of the snapshot of the whole day: the encoding, which the
// tick then hands over.
void BM_CrashSnapshotEncodeAt24Hours(benchmark::State& state) {
  Day& day = FullDay();
  for (auto _ : state) {
    std::optional<SnapshotJob> job = EncodeCrashSnapshot(day.liveDoc);
    if (!job) state.SkipWithError("no snapshot");
    benchmark::DoNotOptimize(job);
  }
  state.counters["samples"] = static_cast<double>(day.liveDoc.m_voltage.size());
}
BENCHMARK(BM_CrashSnapshotEncodeAt24Hours)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer thread's part: the bytes through the safe writer, syncs
// included (wall time).
void BM_CrashSnapshotWriteAt24Hours(benchmark::State& state) {
  Day& day = FullDay();
  day.frame->SnapshotWriter().WaitIdle();
  const std::optional<SnapshotJob> job = EncodeCrashSnapshot(day.liveDoc);
  if (!job) return state.SkipWithError("no snapshot");
  const double heapBefore = HeapMegabytes();
  for (auto _ : state) {
    if (!WriteSnapshotJob(*job)) state.SkipWithError("snapshot failed");
  }
  state.counters["bytes"] = static_cast<double>(job->bytes.size());
  state.counters["heap_growth_per_snapshot_B"] =
      (HeapMegabytes() - heapBefore) * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrashSnapshotWriteAt24Hours)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full redraw with the last 14.8 hours in view (the densest the chart
// can be: an hour per grid step), and at the default scale at the end.
void BM_FullRedrawAt24HoursHourSteps(benchmark::State& state) {
  Day& day = FullDay();
  // The default-scale redraw may have run before and changed the scale.
  day.Chart().SetTimeStep(kHourStep);
  day.Chart().SetTimeRange(kScrollRange);
  day.Chart().LayoutChart();
  day.ScrollToEnd();
  for (auto _ : state) day.Chart().DrawChart();
  state.counters["width"] = day.Chart().width();
  state.counters["height"] = day.Chart().height();
}
BENCHMARK(BM_FullRedrawAt24HoursHourSteps)->Unit(benchmark::kMillisecond);

void BM_FullRedrawAt24HoursDefaultScale(benchmark::State& state) {
  Day& day = FullDay();
  day.Chart().SetTimeStep(300.0f);
  day.Chart().SetTimeRange(kScrollRange);
  day.Chart().LayoutChart();
  day.ScrollToEnd();
  for (auto _ : state) day.Chart().DrawChart();
}
BENCHMARK(BM_FullRedrawAt24HoursDefaultScale)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_day.reset();
  return 0;
}
