// Speed of the live chart at 1600 x 900 px with ten hours of acquisition
// (180,000 samples): the full drawing, the tick's append of the newest
// sample (goal 0.2 ms), and what per-column spans save over plain segments
// for a dense curve. The full drawing with ten hours in view is to take at
// most a tenth of BM_DenseCurvePlainSegments, which draws one such curve
// segment by segment; compare the two figures of one run.
//
// The QApplication lives in main, so that it is gone before Qt's own
// globals are torn down at exit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <vector>

#include "CKIVDoc.h"
#include "CKIVView.h"
#include "CurvePainter.h"

namespace {

constexpr int kTenHours = 180'000;  // samples at 5 per second
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// A baseline with noise, pulses every ten minutes and a temperature ramp.
void FillRun(CKIVDoc& doc, int samples) {
  doc.m_voltage.resize(samples);
  doc.m_temperature.resize(samples);
  for (int i = 0; i < samples; ++i) {
    const double pulse = (i % 3000) / 40.0 - 30.0;
    const double mv = 0.4 * std::sin(i * 0.37) + 35.0 * std::exp(-pulse * pulse);
    doc.m_voltage[i] = static_cast<std::int32_t>(mv * 1000);
    doc.m_temperature[i] = 30.0f + static_cast<float>(i % 36000) * 0.025f;
  }
}

struct Chart {
  explicit Chart(int samples, float timeStep) {
    FillRun(doc, samples);
    view.resize(kWidth, kHeight);
    view.SetTimeStep(timeStep);
    view.LayoutChart();
  }
  CKIVDoc doc;
  CKIVView view{doc};
};

// All ten hours in view: one grid step of an hour puts 180,000 samples on
// 1000 columns.
void BM_FullDrawingTenHoursInView(benchmark::State& state) {
  Chart chart(kTenHours, 3600);
  for (auto _ : state) chart.view.DrawChart();
}
BENCHMARK(BM_FullDrawingTenHoursInView)->Unit(benchmark::kMillisecond);

// The default scale, scrolled to the last hour of the run.
void BM_FullDrawingDefaultScaleAtTheEnd(benchmark::State& state) {
  Chart chart(kTenHours, 300);
  chart.view.TimeScrollBar()->setValue(chart.view.TimeScrollBar()->maximum());
  for (auto _ : state) chart.view.DrawChart();
}
BENCHMARK(BM_FullDrawingDefaultScaleAtTheEnd)->Unit(benchmark::kMillisecond);

// Axes, grid and labels alone: what every full drawing costs before curves.
void BM_FullDrawingWithoutData(benchmark::State& state) {
  Chart chart(0, 3600);
  for (auto _ : state) chart.view.DrawChart();
}
BENCHMARK(BM_FullDrawingWithoutData)->Unit(benchmark::kMillisecond);

// The tick's append, with short and long series: the work must not grow.
void BM_AppendLast(benchmark::State& state) {
  Chart chart(static_cast<int>(state.range(0)), 3600);
  for (auto _ : state) chart.view.AppendLast();
}
BENCHMARK(BM_AppendLast)
    ->Arg(1'000)
    ->Arg(kTenHours / 2)
    ->Arg(kTenHours)
    ->Unit(benchmark::kMicrosecond);

// One dense curve of ten hours across the plot, plain segments against
// per-column spans (the same picture).
void DrawDenseCurve(benchmark::State& state, bool spans) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  CurvePainter painter;
  // Points made beforehand, so that only the drawing is measured.
  std::vector<QPoint> points(kTenHours);
  const double pixelsPerSample = 1465.0 / kTenHours;
  for (int i = 0; i < kTenHours; ++i) {
    const double d = (i % 3000) / 40.0 - 30.0;
    points[i] =
        QPoint(70 + static_cast<int>(std::lround(i * pixelsPerSample)),
               450 - static_cast<int>(std::lround(200 * std::exp(-d * d) + 3 * std::sin(i))));
  }
  const auto pointOf = [&](std::int64_t i) { return points[static_cast<std::size_t>(i)]; };
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    if (spans) {
      painter.DrawSpans(p, 0, kTenHours - 1, pointOf);
    } else {
      painter.DrawSegments(p, 0, kTenHours - 1, pointOf);
    }
  }
}
void BM_DenseCurvePlainSegments(benchmark::State& state) {
  DrawDenseCurve(state, false);
}
void BM_DenseCurveColumnSpans(benchmark::State& state) {
  DrawDenseCurve(state, true);
}
BENCHMARK(BM_DenseCurvePlainSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseCurveColumnSpans)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
