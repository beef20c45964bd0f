/*
 * Checks the chart of an opened file against the live chart it is linked to. Ranges are shared in
 * both directions: layout takes them from the live view, and setting them here passes them on to
 * it. Steps, scrolling and curves stay the opened chart's own, while the molar mass comes from the
 * live document. The remaining tests cover what this chart leaves alone or leaves out, and how it
 * copes when the live view is gone or a temperature is not a number.
 */
#include "CKIVOpenView.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <cmath>

#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "ViewEvents.h"

namespace {

const QColor kRed(255, 0, 0);

// The live chart and the opened-file chart, both 1600 x 900 px.
class OpenedChart : public ::testing::Test {
 protected:
  // The links are set before the first layout, because the opened chart reads the live ranges
  // while it lays itself out.
  void SetUp() override {
    opened.SetLiveView(&live);
    opened.SetLiveDocument(&liveDoc);
    for (CKIVView* view : {static_cast<CKIVView*>(&live), static_cast<CKIVView*>(&opened)}) {
      view->resize(1600, 900);
      view->LayoutChart();
    }
  }

  // The documents are declared before the views built on them, so they are also destroyed after
  // them.
  CKIVDoc liveDoc;
  CKIVOpenDoc doc;
  CKIVView live{liveDoc};
  CKIVOpenView opened{doc};
};

}  // namespace

TEST_F(OpenedChart, LayoutTakesTheLiveRangesOver) {
  live.SetSignalRange(1000);
  live.SetTimeRange(20 * 3600);
  // The getter already answers with the live range, while the scales and scroll bars follow only
  // with the next layout.
  EXPECT_FLOAT_EQ(opened.SignalRange(), 1000);
  opened.LayoutChart();
  EXPECT_FLOAT_EQ(opened.Scales().signalRange, 1000);
  EXPECT_FLOAT_EQ(opened.Scales().timeRange, 72000);
  EXPECT_EQ(opened.SignalScrollBar()->maximum(), 185);  // 1000 / 10 × 2 − 15
  EXPECT_EQ(opened.TimeScrollBar()->maximum(), 226);    // 72000 / 300 − 14
  // Its own steps stay its own.
  opened.ZoomIn(ZoomAxis::Signal);
  EXPECT_FLOAT_EQ(opened.SignalStep(), 9.5f);
  EXPECT_FLOAT_EQ(live.SignalStep(), 10.0f);
}

TEST_F(OpenedChart, RangesSetThroughItGoToTheLiveChart) {
  opened.SetSignalRange(800);
  opened.SetTimeRange(15 * 3600);
  opened.Relayout();
  EXPECT_FLOAT_EQ(live.SignalRange(), 800);
  EXPECT_FLOAT_EQ(live.TimeRange(), 54000);
  EXPECT_EQ(live.TimeScrollBar()->maximum(), 166);  // laid out at once: 54000 / 300 − 14
  EXPECT_EQ(opened.TimeScrollBar()->maximum(), 166);
}

TEST_F(OpenedChart, ZeroRequestIsLeftForTheLiveChart) {
  // 70 is well off 42, the middle of the bar's 85 steps (500 / 10 × 2 − 15), so a layout that
  // acted on the request by centring the thumb would be noticed.
  opened.SignalScrollBar()->setValue(70);
  doc.m_zeroRequest = 1;
  opened.LayoutChart();
  EXPECT_EQ(doc.m_zeroRequest, 1);
  EXPECT_NE(opened.SignalScrollBar()->value(), 42);
}

TEST_F(OpenedChart, ConcentrationUsesItsScaleAndTheLiveMolarMass) {
  doc.m_voltage = {0, 0, 0};
  doc.m_temperature = {20, 20, 20};
  doc.m_concentration = {2.24f, 2.24f, 2.24f};
  doc.m_concUnit = kUnitMgPerM3;
  doc.m_concScale = 2;
  // Used by mistake, this would give 2.24 × 1000 / 22.4 × 2 = 200 units instead of 2, far from the
  // pixel checked below.
  doc.m_molarMass = 1000;  // not the one to use
  liveDoc.m_molarMass = 10;
  opened.SetTimeStep(1);
  opened.LayoutChart();
  const ChartGeometry g = opened.Geometry();
  // 2.24 × 10 / 22.4 × 2 = 2 units of 5 px.
  EXPECT_EQ(opened.BackBuffer().pixelColor(g.XOfSample(1), g.ZeroLine() - 10), kRed);
  EXPECT_EQ(opened.SignalAxisCaption(), "浓度(mg/m3)");
  doc.m_concScaleLabel2 = "*100";
  EXPECT_EQ(opened.SignalAxisCaption(), "*100浓度(mg/m3)");
  // Each unit has its own label: mg/m3 takes the second one, percent the first. The second is
  // still set here and must not appear.
  doc.m_concScaleLabel = "*10";
  doc.m_concUnit = kUnitPercent;
  EXPECT_EQ(opened.SignalAxisCaption(), "*10浓度(%)");
  EXPECT_EQ(live.SignalAxisCaption(), "电压(mv)");
}

TEST_F(OpenedChart, PeakSelectionShowsNoDuration) {
  // Both documents get the same samples and mode, so a difference in the pictures comes from the
  // views alone.
  for (CKIVDoc* d : {&liveDoc, static_cast<CKIVDoc*>(&doc)}) {
    d->m_voltage.assign(3000, 0);
    d->m_temperature.assign(3000, 20.0f);
    d->m_peakMode = 1;
  }
  const QRect durationBox(1535 - 240, 20, 100, 20);
  for (CKIVView* view : {static_cast<CKIVView*>(&live), static_cast<CKIVView*>(&opened)}) {
    // At 300 s a step one pixel covers 15 samples. The plot starts at x 70, so x 170 is sample
    // 1500 and x 180 is sample 1650.
    Click(*view, {170, 300});
    Click(*view, {180, 300});
  }
  EXPECT_EQ(doc.m_cutStart, 1500);
  EXPECT_EQ(doc.m_cutEnd, 1650);
  // The live chart is the counter-check: it proves that the box lies where a duration is written.
  EXPECT_GT(NonWhitePixels(live.BackBuffer(), durationBox), 0);
  EXPECT_EQ(NonWhitePixels(opened.BackBuffer(), durationBox), 0);
}

TEST(OpenedChartAlone, WorksWithoutTheLiveChart) {
  CKIVOpenDoc doc;
  doc.m_molarMass = 22.4f;
  auto live = std::make_unique<CKIVView>(doc);
  CKIVOpenView opened(doc);
  opened.SetLiveView(live.get());
  live->SetSignalRange(2000);
  live.reset();  // the live chart went away first
  opened.resize(1600, 900);
  opened.LayoutChart();
  // Back to its own 500, not the 2000 set on the view that is gone; a range set from now on stays
  // here.
  EXPECT_FLOAT_EQ(opened.SignalRange(), 500);
  opened.SetTimeRange(36000 * 2);
  EXPECT_FLOAT_EQ(opened.TimeRange(), 72000);
}

// A temperature that is not a number (a damaged or foreign file) is a hole
// in the curve: nothing is drawn towards it, sparse or dense.
TEST_F(OpenedChart, TemperatureThatIsNotANumberLeavesAGap) {
  const QColor kBlue(0, 0, 255);
  struct Case {
    const char* name;
    float timeStep;
    int samples;
    int gapFirst, gapLast;  // samples without a temperature
  };
  // The two densities are drawn in different ways, as segments between samples and as one span per
  // pixel column. Both gaps come to 20 px: 10 samples of 2 px, and 3600 samples at 180 per px.
  const Case cases[] = {
      {"segments", 10, 400, 100, 109},              // 2 px per sample
      {"column spans", 3600, 36000, 10000, 13599},  // 180 samples per px
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.m_voltage.assign(c.samples, 0);
    doc.m_temperature.assign(c.samples, 300.0f);
    for (int i = c.gapFirst; i <= c.gapLast; ++i) doc.m_temperature[i] = NAN;
    // An infinite value inside the gap has to be left out just like the NaNs around it.
    doc.m_temperature[c.gapFirst + 2] = INFINITY;
    opened.SetTimeStep(c.timeStep);
    opened.LayoutChart();
    const ChartGeometry g = opened.Geometry();
    const QImage& image = opened.BackBuffer();
    const int y = g.TemperatureY(300);
    // The two areas searched stop at y − 2 and begin at y + 2, which leaves three rows for the
    // flat curve itself.
    const int plotWidth = g.PlotRight() - g.PlotLeft() - 1;
    // No spike: nothing blue above or below the flat curve.
    EXPECT_EQ(
        PixelsOf(image, QRect(g.PlotLeft() + 1, g.PlotTop() + 1, plotWidth, y - 2 - g.PlotTop()),
                 kBlue),
        0);
    EXPECT_EQ(
        PixelsOf(image, QRect(g.PlotLeft() + 1, y + 2, plotWidth, g.PlotBottom() - y - 3), kBlue),
        0);
    // The hole, and the curve on both sides of it.
    const int left = g.XOfSample(c.gapFirst - 1);
    const int right = g.XOfSample(c.gapLast + 1);
    // Covers left + 2 to right − 2, keeping clear of the ends of the curve on both sides.
    EXPECT_EQ(PixelsOf(image, QRect(left + 2, y - 1, right - left - 3, 3), kBlue), 0);
    EXPECT_EQ(image.pixelColor(left - 2, y), kBlue);
    EXPECT_EQ(image.pixelColor(right + 2, y), kBlue);
  }
}
