// A repaint of a report page's plot over ten hours of acquisition (180,000
// samples): signal and temperature per pixel column, three Tm marks, and the
// bitmap put inside the frame. Goal: within 15 ms. Wall time. The same
// picture drawn segment by segment for every sample is measured beside it.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

#include "InstrumentFigures.h"
#include "ReportPlot.h"

namespace {

constexpr int kTenHours = 10 * kSamplesPerHour;
const QSize kPlot(860, 446);  // the report pages' plot frame in pixels

ReportCurve TenHours() {
  ReportCurve curve;
  for (int i = 0; i < kTenHours; ++i) {
    const double peak = 40000.0 * std::exp(-std::pow((i - 60000.0) / 9000.0, 2));
    curve.voltage.push_back(static_cast<std::int32_t>(peak) + (i * 37) % 5000 - 2500);
    curve.temperature.push_back(50.0f + static_cast<float>(i) / 400.0f);
  }
  return curve;
}

void Repaint(benchmark::State& state, CurveDrawing drawing) {
  const ReportCurve curve = TenHours();
  const std::vector<TmMark> marks{{200, 40}, {400, 80}, {600, 120}};
  PlotStyle style;
  style.temperature = true;
  style.marks = &marks;
  style.drawing = drawing;
  QImage screen(kPlot, QImage::Format_RGB32);
  for (auto _ : state) {
    const RenderedPlot plot = RenderReportPlot(curve, kPlot, style);
    QPainter painter(&screen);
    PresentPlot(painter, plot.bitmap);
    benchmark::DoNotOptimize(screen.constBits());
  }
}

void BM_ReportPlotTenHours(benchmark::State& state) {
  Repaint(state, CurveDrawing::PerColumn);
}
BENCHMARK(BM_ReportPlotTenHours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportPlotTenHoursEverySample(benchmark::State& state) {
  Repaint(state, CurveDrawing::EverySample);
}
BENCHMARK(BM_ReportPlotTenHoursEverySample)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
