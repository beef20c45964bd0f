// Speed of the live chart at 1600 x 900 px with ten hours of acquisition
// (180,000 samples): the full drawing, the tick's append of the newest
// sample (goal 0.2 ms), and what per-column spans save over plain segments
// for a dense curve. The full drawing with ten hours in view is to take at
// most a tenth of BM_DenseCurvePlainSegments, which draws one such curve
// segment by segment; compare the two figures of one run.
//
// The comparison page at the same size: ten curves of 24 hours redrawn
// (goal 10 ms), a zoom click with ten curves of 10 hours, and a click that
// only places a range marker over ten curves of 24 hours (the drawn curves
// are kept). Long curves are walked on several threads: these report the
// time that passes and, as CPU, that of all threads of the process.
//
// The QApplication lives in main, so that it is gone before Qt's own
// globals are torn down at exit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "CCompareDoc.h"
#include "CCompareView.h"
#include "CKIVDoc.h"
#include "CKIVView.h"
#include "CurvePainter.h"

namespace {

constexpr int kTenHours = 180'000;  // samples at 5 per second
constexpr int kDay = 432'000;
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

// A programmed heating as the comparison page receives it: 30 to 930 ℃ over
// the first three quarters of the run, then held; the signal a wavy
// baseline with a broad desorption peak, each curve a little apart from the
// others. The bed temperature wavers as the simulated instrument reads it
// (0.03 ℃ of white noise), or, in the harder case, by a tenth of a degree
// every seven samples, which sends the curve back and forth between
// neighbouring pixel columns far more often.
enum class Bed { Simulated, Wavering };

void FillCompare(CCompareDoc& doc, int curves, int samples, Bed bed) {
  for (int c = 0; c < curves; ++c) {
    std::mt19937 random(static_cast<unsigned>(c + 1));
    std::normal_distribution<double> noise(0.0, 0.03);
    std::vector<std::int32_t> v(static_cast<std::size_t>(samples));
    std::vector<float> t(static_cast<std::size_t>(samples));
    const double ramp = samples * 0.75;
    for (int i = 0; i < samples; ++i) {
      const double wavering = bed == Bed::Simulated ? noise(random) : 0.1 * std::sin(i * 0.9);
      const double celsius = 30.0 + 900.0 * std::min(1.0, i / ramp) + wavering;
      const double d = (celsius - 400.0 - 20.0 * c) / 60.0;
      const double mv = 2.0 * c + 0.3 * std::sin(i * 0.37) + 60.0 * std::exp(-d * d);
      v[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(mv * 1000);
      t[static_cast<std::size_t>(i)] = static_cast<float>(celsius);
    }
    doc.AddCurve(std::move(v), std::move(t));
    doc.SetCurveStyle(c, QString("curve %1").arg(c), 0x102030 * (c + 1) & 0xFFFFFF);
  }
}

struct CompareChart {
  explicit CompareChart(int samples, Bed bed = Bed::Simulated) {
    FillCompare(doc, 10, samples, bed);
    view.resize(kWidth, kHeight);
    view.LayoutChart();
  }
  CCompareDoc doc;
  CCompareView view{doc};
};

void BM_CompareRedrawTenDays(benchmark::State& state) {
  CompareChart chart(kDay);
  for (auto _ : state) chart.view.DrawChart();
}
BENCHMARK(BM_CompareRedrawTenDays)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_CompareRedrawTenDaysWavering(benchmark::State& state) {
  CompareChart chart(kDay, Bed::Wavering);
  for (auto _ : state) chart.view.DrawChart();
}
BENCHMARK(BM_CompareRedrawTenDaysWavering)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Zoom in and out by turns (the menu's zoom commands, both axes): each
// iteration is one click.
void BM_CompareZoomClickTenHours(benchmark::State& state) {
  CompareChart chart(kTenHours);
  bool in = true;
  for (auto _ : state) {
    if (in) {
      chart.view.ZoomIn(ZoomAxis::Both);
    } else {
      chart.view.ZoomOut(ZoomAxis::Both);
    }
    in = !in;
  }
}
BENCHMARK(BM_CompareZoomClickTenHours)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Peak-cut mode: each click places a range marker, the curves stay.
void BM_CompareMarkerClickTenDays(benchmark::State& state) {
  CompareChart chart(kDay);
  chart.doc.m_peakMode = 1;
  int x = 300;
  for (auto _ : state) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 400), QPointF(x, 400), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart.view, &press);
    x = x == 300 ? 900 : 300;
  }
}
BENCHMARK(BM_CompareMarkerClickTenDays)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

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
