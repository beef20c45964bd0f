#include "CKIVView.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <cmath>
#include <vector>

#include "CKIVDoc.h"
#include "ChartLabels.h"
#include "ViewEvents.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kMarker(0, 128, 0);  // the view's marker green

// A live chart of 1600 x 900 px: a drawing area of 1585 x 885 beside the
// scroll bars, the plot from x 70 to 1535 and y 50 to 835.
class LiveChart : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(1600, 900);
    view.LayoutChart();
  }

  // A baseline at `mv` with a temperature ramp.
  void Fill(int count, double mv = 0.0) {
    for (int i = 0; i < count; ++i) {
      doc.m_voltage.push_back(static_cast<std::int32_t>(mv * 1000));
      doc.m_temperature.push_back(50.0f + i * 0.01f);
    }
  }

  int XOf(std::int64_t sample) const { return view.Geometry().XOfSample(sample); }

  CKIVDoc doc;
  CKIVView view{doc};
};

}  // namespace

TEST(LiveChartStart, FirstDrawingMarksTheChartReady) {
  CKIVDoc doc;
  CKIVView view(doc);
  EXPECT_EQ(doc.m_chartReady, 0);
  view.resize(1600, 900);
  view.LayoutChart();
  EXPECT_EQ(doc.m_chartReady, 1);
  EXPECT_EQ(view.BackBuffer().size(), QSize(1585, 885));
}

TEST_F(LiveChart, NewChartShowsTenMillivoltsAndFiveMinutesPerStepZeroInTheMiddle) {
  EXPECT_FLOAT_EQ(view.SignalStep(), 10.0f);
  EXPECT_FLOAT_EQ(view.TimeStep(), 300.0f);
  EXPECT_EQ(view.Geometry().ZeroLine(), 885 / 2);
  QScrollBar* v = view.SignalScrollBar();
  QScrollBar* h = view.TimeScrollBar();
  EXPECT_EQ(v->geometry(), QRect(1585, 0, 15, 885));
  EXPECT_EQ(h->geometry(), QRect(0, 885, 1585, 15));
  EXPECT_EQ(v->maximum(), 85);
  EXPECT_EQ(v->pageStep(), 5);
  EXPECT_EQ(v->value(), 42);
  EXPECT_EQ(h->maximum(), 106);
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->singleStep(), 2);
  // The blue temperature ticks of -200 .. 1200 ℃ from the bottom to the top.
  const ChartGeometry g = view.Geometry();
  for (int k = 0; k <= kTemperatureIntervals; ++k) {
    EXPECT_EQ(view.BackBuffer().pixelColor(g.PlotRight() + 3, g.TemperatureLabelY(k)), kBlue)
        << "label " << k;
  }
}

TEST_F(LiveChart, CurvesAreDrawnWhereTheScalesPutThem) {
  doc.m_voltage = {20000, 20000, 20000};  // 20 mV: 100 px above zero
  doc.m_temperature = {300, 300, 300};
  view.TimeScrollBar()->setValue(0);
  view.SetTimeStep(1);  // 20 px per sample
  view.LayoutChart();
  const ChartGeometry g = view.Geometry();
  const int x = g.XOfSample(1);
  EXPECT_EQ(view.BackBuffer().pixelColor(x, g.ZeroLine() - 100), kRed);
  EXPECT_EQ(view.BackBuffer().pixelColor(x, g.TemperatureY(300)), kBlue);
  // A concentration unit draws the concentration and no temperature.
  doc.m_concUnit = kUnitPercent;
  doc.m_concentration = {4, 4, 4};
  view.DrawChart();
  EXPECT_EQ(view.BackBuffer().pixelColor(x, g.ZeroLine() - 20), kRed);
  const QRect interior(g.PlotLeft() + 1, g.PlotTop() + 1, g.PlotRight() - g.PlotLeft() - 1,
                       g.PlotBottom() - g.PlotTop() - 1);
  EXPECT_EQ(PixelsOf(view.BackBuffer(), interior, kBlue), 0);
}

TEST_F(LiveChart, LayoutKeepsEachBarAtItsRelativePlace) {
  view.SignalScrollBar()->setValue(10);
  view.TimeScrollBar()->setValue(53);
  view.SetSignalStep(1);  // 985 signal steps instead of 85
  view.SetTimeStep(30);   // 1186 time steps instead of 106
  view.Relayout();
  EXPECT_EQ(view.SignalScrollBar()->maximum(), 985);
  EXPECT_EQ(view.SignalScrollBar()->value(), 116);  // 10 / 85 × 985 = 115.9
  EXPECT_EQ(view.TimeScrollBar()->maximum(), 1186);
  EXPECT_EQ(view.TimeScrollBar()->value(), 593);  // 53 / 106 × 1186
}

TEST_F(LiveChart, ZeroRequestCentresTheZeroLineAndIsCleared) {
  view.SignalScrollBar()->setValue(70);
  EXPECT_NE(view.Geometry().ZeroLine(), 885 / 2);
  doc.m_zeroRequest = 1;
  view.LayoutChart();
  EXPECT_EQ(doc.m_zeroRequest, 0);
  EXPECT_EQ(view.SignalScrollBar()->value(), 42);
  EXPECT_EQ(view.Geometry().ZeroLine(), 885 / 2);
  // A centred zero line stays centred through zooming, odd extents included.
  view.ZoomIn(ZoomAxis::Signal);  // 9.5 mV: 90 steps
  EXPECT_EQ(view.Geometry().ZeroLine(), 885 / 2);
  view.SetSignalStep(3.3f);  // 288 steps
  view.Relayout();
  EXPECT_EQ(view.Geometry().ZeroLine(), 885 / 2);
}

TEST_F(LiveChart, ZoomCommandsChangeTheStepsAndLayOut) {
  view.ZoomIn(ZoomAxis::Signal);
  EXPECT_FLOAT_EQ(view.SignalStep(), 9.5f);
  EXPECT_EQ(view.SignalScrollBar()->maximum(), 90);  // 500 / 9.5 × 2 − 15
  view.ZoomOut(ZoomAxis::Time);
  EXPECT_FLOAT_EQ(view.TimeStep(), 330.0f);
  EXPECT_EQ(view.TimeScrollBar()->maximum(), 95);  // 36000 / 330 − 14
  view.ZoomOut(ZoomAxis::BothDoubled);
  EXPECT_FLOAT_EQ(view.SignalStep(), 19.0f);
  EXPECT_FLOAT_EQ(view.TimeStep(), 660.0f);
}

TEST_F(LiveChart, ZoomAxisSelectorPicksTheAxes) {
  struct Case {
    ZoomAxis axis;
    bool in;
    float signal, time;
  };
  const std::vector<Case> cases = {
      {ZoomAxis::Both, false, 15, 330},        {ZoomAxis::Both, true, 9.5f, 270},
      {ZoomAxis::Signal, false, 15, 300},      {ZoomAxis::Signal, true, 9.5f, 300},
      {ZoomAxis::Time, false, 10, 330},        {ZoomAxis::Time, true, 10, 270},
      {ZoomAxis::BothDoubled, false, 20, 600}, {ZoomAxis::BothDoubled, true, 5, 150},
  };
  for (const Case& c : cases) {
    view.SetSignalStep(10);
    view.SetTimeStep(300);
    if (c.in) {
      view.ZoomIn(c.axis);
    } else {
      view.ZoomOut(c.axis);
    }
    EXPECT_FLOAT_EQ(view.SignalStep(), c.signal)
        << static_cast<int>(c.axis) << (c.in ? " in" : " out");
    EXPECT_FLOAT_EQ(view.TimeStep(), c.time) << static_cast<int>(c.axis) << (c.in ? " in" : " out");
  }
}

TEST_F(LiveChart, ValueDialogNonsenseLeavesTheScalesAlone) {
  for (float bad : {0.0f, -5.0f, NAN, INFINITY}) {
    view.SetSignalStep(bad);
    view.SetTimeStep(bad);
    view.SetSignalRange(bad);
    view.SetTimeRange(bad);
  }
  EXPECT_FLOAT_EQ(view.SignalStep(), 10.0f);
  EXPECT_FLOAT_EQ(view.TimeStep(), 300.0f);
  EXPECT_FLOAT_EQ(view.SignalRange(), 500.0f);
  EXPECT_FLOAT_EQ(view.TimeRange(), 36000.0f);
  view.SetSignalStep(0.5f);  // below the zoom limit, as the dialog allows
  EXPECT_FLOAT_EQ(view.SignalStep(), 0.5f);
  view.SetSignalStep(0.0001f);
  EXPECT_FLOAT_EQ(view.SignalStep(), kMinSignalStep);
  view.SetTimeStep(5000);
  EXPECT_FLOAT_EQ(view.TimeStep(), 3600.0f);
  view.SetTimeStep(300);
  view.SetTimeRange(40.0f * 3600);
  view.Relayout();
  EXPECT_EQ(view.TimeScrollBar()->maximum(), 480 - 14);
}

TEST_F(LiveChart, TwoClicksInASelectionModeSetTheRange) {
  Fill(3000);
  for (int mode = 0; mode < 3; ++mode) {
    doc.m_peakMode = mode == 0;
    doc.m_deleteMode = mode == 1;
    doc.m_denoiseMode = mode == 2;
    view.ClearSelection();
    // At 15 samples per pixel: 100 px right of the origin is sample 1500.
    Click(view, {170, 300});
    EXPECT_EQ(doc.m_cutStart, 1500) << mode;
    EXPECT_EQ(doc.m_cutEnd, 0) << mode;
    Click(view, {180, 700});
    EXPECT_EQ(doc.m_cutEnd, 1650) << mode;
    EXPECT_EQ(*view.SelectionStart(), 1500);
    EXPECT_EQ(*view.SelectionEnd(), 1650);
  }
  // Clicks left or right of the plot set nothing; only x is looked at.
  view.ClearSelection();
  Click(view, {60, 300});
  Click(view, {1540, 300});
  EXPECT_FALSE(view.SelectionStart());
  // A click after a complete range begins a new one.
  Click(view, {400, 300});
  Click(view, {300, 300});
  Click(view, {500, 300});
  EXPECT_EQ(doc.m_cutStart, (500 - 70) * 15);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_FALSE(view.SelectionEnd());
}

TEST_F(LiveChart, PeakSelectionShowsBaselineMarkersAndDuration) {
  Fill(3000);
  doc.m_peakMode = 1;
  view.DrawChart();
  const ChartGeometry g = view.Geometry();
  const QRect durationBox(g.PlotRight() - 240, 20, 100, 20);
  const QRect zeroRow(g.PlotLeft() + 1, g.ZeroLine(), g.PlotRight() - g.PlotLeft() - 1, 1);
  EXPECT_GT(PixelsOf(view.BackBuffer(), zeroRow, kMarker), 600);  // the dashed baseline
  Click(view, {170, 300});
  EXPECT_EQ(NonWhitePixels(view.BackBuffer(), durationBox), 0);  // one marker: no duration
  Click(view, {180, 300});                                       // 150 samples: 0:30
  EXPECT_EQ(DurationText(*view.SelectionEnd() - *view.SelectionStart()), "0:30");
  EXPECT_EQ(view.BackBuffer().pixelColor(170, 200), kMarker);
  EXPECT_EQ(view.BackBuffer().pixelColor(180, 200), kMarker);
  EXPECT_GT(NonWhitePixels(view.BackBuffer(), durationBox), 0);
  // The markers stay on their samples when the time axis zooms.
  view.ZoomIn(ZoomAxis::Time);
  EXPECT_EQ(view.BackBuffer().pixelColor(XOf(1500), 200), kMarker);
  EXPECT_EQ(view.BackBuffer().pixelColor(XOf(1650), 200), kMarker);
}

TEST_F(LiveChart, CompletedCutHandsTheAreaToAWaitingFit) {
  Fill(3000, 2000.0);  // 2000 mV a sample
  std::vector<int> areas;
  view.onCutToFit = [&](int area) { areas.push_back(area); };
  doc.m_peakMode = 1;
  Click(view, {170, 300});
  Click(view, {180, 300});
  EXPECT_TRUE(areas.empty());  // nobody waiting
  doc.m_cutToFit = 1;
  Click(view, {170, 300});
  Click(view, {180, 300});
  // 151 samples of 2000 mV, / 1000.
  EXPECT_EQ(areas, std::vector<int>{302});
  EXPECT_EQ(doc.m_cutToFit, 0);
  // Ending the mode with a right click instead tells the waiting fit.
  int cancelled = 0;
  view.onCutToFitCancelled = [&] { ++cancelled; };
  doc.m_cutToFit = 1;
  Click(view, {170, 300});
  Click(view, {170, 300}, Qt::RightButton);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(doc.m_cutToFit, 0);
  EXPECT_EQ(areas.size(), 1u);
}

struct RightClickCase {
  const char* name;
  std::uint8_t peak, del, denoise, readout;
  std::uint8_t readoutAfter;
  float signalStepAfter;
};

TEST_F(LiveChart, RightClickEndsSelectionModesThenReadoutThenZoomsOut) {
  Fill(3000);
  const std::vector<RightClickCase> cases = {
      {"peak", 1, 0, 0, 1, 1, 10},       {"delete", 0, 1, 0, 0, 0, 10},
      {"denoise", 0, 0, 1, 0, 0, 10},    {"readout", 0, 0, 0, 1, 0, 10},
      {"nothing on", 0, 0, 0, 0, 0, 20},
  };
  for (const RightClickCase& c : cases) {
    view.SetSignalStep(10);
    view.Relayout();
    doc.m_peakMode = c.peak;
    doc.m_deleteMode = c.del;
    doc.m_denoiseMode = c.denoise;
    doc.m_readoutMode = c.readout;
    if (c.peak || c.del || c.denoise) {
      Click(view, {170, 300});
      Click(view, {180, 300});
    }
    Move(view, {600, 300});
    Click(view, {600, 300}, Qt::RightButton);
    EXPECT_EQ(doc.m_peakMode + doc.m_deleteMode + doc.m_denoiseMode, 0) << c.name;
    EXPECT_EQ(doc.m_cutStart, 0) << c.name;
    EXPECT_EQ(doc.m_cutEnd, 0) << c.name;
    EXPECT_FALSE(view.SelectionStart()) << c.name;
    EXPECT_EQ(doc.m_readoutMode, c.readoutAfter) << c.name;
    EXPECT_FLOAT_EQ(view.SignalStep(), c.signalStepAfter) << c.name;
    if (c.signalStepAfter == 10) {
      EXPECT_EQ(view.CursorX(), 0) << c.name;
    }
  }
}

TEST_F(LiveChart, AxisClicksAskForTheValueDialogInOrder) {
  std::vector<int> modes;
  view.onAxisDialog = [&](ValueMode mode) {
    modes.push_back(static_cast<int>(mode));
    if (mode == ValueMode::SignalStep) view.SetSignalStep(20);  // as the dialog would
    view.Relayout();
  };
  Click(view, {30, 400});
  Click(view, {500, 870});
  Click(view, {100, 30});
  Click(view, {1560, 875});
  Click(view, {800, 400});  // inside the plot: none
  EXPECT_EQ(modes, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(view.SignalStep(), 20.0f);
  EXPECT_EQ(view.SignalScrollBar()->maximum(), 35);
  // In a selection mode a click below the time axis sets a marker first and
  // then asks for the time step.
  Fill(3000);
  modes.clear();
  doc.m_deleteMode = 1;
  Click(view, {170, 870});
  EXPECT_EQ(doc.m_cutStart, 1500);
  EXPECT_EQ(modes, std::vector<int>{3});
}

TEST_F(LiveChart, ReadoutFollowsThePointerAndSelectionModesShowOnlyTheLine) {
  Fill(3000);
  doc.m_readoutMode = 1;
  Move(view, {200, 300});
  EXPECT_EQ(view.CursorX(), 200);
  EXPECT_TRUE(view.ShowsReadout());
  EXPECT_EQ(ReadoutAt(doc, view.Geometry().SampleAtX(200)).temperature, "69.5");  // sample 1950
  Move(view, {1000, 300});  // beyond the last sample
  EXPECT_EQ(ReadoutAt(doc, view.Geometry().SampleAtX(view.CursorX())).signal, "无效");
  Move(view, {20, 300});  // outside the plot: the cursor stays
  EXPECT_EQ(view.CursorX(), 1000);
  doc.m_peakMode = 1;
  Move(view, {300, 300});
  EXPECT_EQ(view.CursorX(), 300);
  EXPECT_FALSE(view.ShowsReadout());
  Click(view, {170, 300});
  Click(view, {180, 300});
  Move(view, {310, 300});  // both markers set: the read-out is back
  EXPECT_TRUE(view.ShowsReadout());
}

TEST_F(LiveChart, CursorShapeShowsTheSelectionMode) {
  struct Case {
    std::uint8_t peak, del, denoise;
    Qt::CursorShape shape;
  };
  const Case cases[] = {{1, 0, 0, Qt::CrossCursor},
                        {0, 1, 0, Qt::PointingHandCursor},
                        {1, 1, 0, Qt::CrossCursor},
                        {0, 0, 1, Qt::ArrowCursor},
                        {0, 0, 0, Qt::ArrowCursor}};
  for (const Case& c : cases) {
    doc.m_peakMode = c.peak;
    doc.m_deleteMode = c.del;
    doc.m_denoiseMode = c.denoise;
    Move(view, {400, 300});
    EXPECT_EQ(view.cursor().shape(), c.shape) << int(c.peak) << int(c.del) << int(c.denoise);
  }
  doc.m_peakMode = 1;
  Click(view, {170, 300});
  Click(view, {180, 300});
  Move(view, {400, 300});
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);  // second marker set
}

TEST_F(LiveChart, WheelAndScrollBarsMoveTheChart) {
  Wheel(view, {400, 300}, 1);  // away from the user: up by a page
  EXPECT_EQ(view.SignalScrollBar()->value(), 37);
  EXPECT_EQ(view.Geometry().ZeroLine(), 885 / 2 + 5 * 50);
  Wheel(view, {400, 300}, -2);
  EXPECT_EQ(view.SignalScrollBar()->value(), 47);
  const QImage before = view.BackBuffer().copy();
  view.TimeScrollBar()->setValue(3);  // dragging redraws
  EXPECT_EQ(view.Geometry().TimeOrigin(), 70 - 300);
  EXPECT_GT(Difference(before, view.BackBuffer()).count, 0);
}

TEST_F(LiveChart, DraggingABoxZoomsInTowardsIt) {
  view.TimeScrollBar()->setValue(4);
  Press(view, {1200, 700});
  Move(view, {1203, 702}, Qt::LeftButton);
  Release(view, {1203, 702});  // too small: nothing
  EXPECT_FLOAT_EQ(view.SignalStep(), 10.0f);
  Press(view, {1200, 700});
  Move(view, {1300, 800}, Qt::LeftButton);
  Release(view, {1300, 800});
  EXPECT_FLOAT_EQ(view.SignalStep(), 5.0f);
  EXPECT_FLOAT_EQ(view.TimeStep(), 150.0f);
  // Scrolled first by (700 − 354) / 50 = 6 and (1200 − 792) / 100 = 4 grid
  // steps, then laid out on the finer scales.
  EXPECT_EQ(view.SignalScrollBar()->value(), 104);  // 48 / 85 × 185
  EXPECT_EQ(view.TimeScrollBar()->value(), 17);     // 8 / 106 × 226
  // With the read-out on no box is drawn and nothing zooms.
  doc.m_readoutMode = 1;
  Press(view, {1200, 700});
  Move(view, {1300, 800}, Qt::LeftButton);
  Release(view, {1300, 800});
  EXPECT_FLOAT_EQ(view.SignalStep(), 5.0f);
}

// The tick's append must leave the same picture as a full drawing while
// touching only the pixels of the newest segments. (The curves are kept
// apart: a new temperature segment is drawn over older signal pixels that a
// full drawing would put on top.)
TEST_F(LiveChart, AppendLastDrawsOnlyTheNewestSegmentsAsAFullDrawingWould) {
  struct Case {
    const char* name;
    int samples;
    float timeStep;
  };
  const Case cases[] = {{"sparse", 200, 10}, {"dense", 100000, 3600}};
  for (const Case& c : cases) {
    doc.m_voltage.clear();
    doc.m_temperature.clear();
    for (int i = 0; i < c.samples; ++i) {
      doc.m_voltage.push_back(static_cast<std::int32_t>(20000 * std::sin(i / 40.0)));
      doc.m_temperature.push_back(-150.0f + i % 300);
    }
    view.SetTimeStep(c.timeStep);
    view.Relayout();
    const QImage before = view.BackBuffer().copy();
    doc.m_voltage.push_back(-30000);
    doc.m_temperature.push_back(100);
    view.AppendLast();
    const ChartGeometry g = view.Geometry();
    const auto n = static_cast<std::int64_t>(doc.m_voltage.size());
    QRect segments = QRect(QPoint(g.XOfSample(n - 2), g.SignalY(doc.m_voltage[n - 2] / 1000.0)),
                           QPoint(g.XOfSample(n - 1), g.SignalY(-30.0)))
                         .normalized();
    segments |= QRect(QPoint(g.XOfSample(n - 2), g.TemperatureY(doc.m_temperature[n - 2])),
                      QPoint(g.XOfSample(n - 1), g.TemperatureY(100)))
                    .normalized();
    const ImageDifference appended = Difference(before, view.BackBuffer());
    EXPECT_GT(appended.count, 0) << c.name;
    EXPECT_TRUE(segments.contains(appended.box)) << c.name;
    const QImage afterAppend = view.BackBuffer().copy();
    view.DrawChart();
    EXPECT_EQ(Difference(afterAppend, view.BackBuffer()).count, 0) << c.name;

    // Older samples are not drawn again: changed behind the view's back,
    // they keep their old picture until the next full drawing.
    for (int i = 0; i < c.samples / 2; ++i) doc.m_voltage[i] = 0;
    const QImage drawn = view.BackBuffer().copy();
    doc.m_voltage.push_back(30000);
    doc.m_temperature.push_back(100);
    view.AppendLast();
    const ImageDifference again = Difference(drawn, view.BackBuffer());
    EXPECT_GT(again.count, 0) << c.name;
    EXPECT_LE(again.box.width(), 3) << c.name;
    EXPECT_GE(again.box.left(), g.XOfSample(n - 1) - 1) << c.name;
  }
}

TEST_F(LiveChart, AppendLastLeavesAGapAtATemperatureThatIsNotANumber) {
  Fill(200);
  view.SetTimeStep(10);  // 2 px per sample
  view.Relayout();
  const ChartGeometry g = view.Geometry();
  const QRect interior(g.PlotLeft() + 1, g.PlotTop() + 1, g.PlotRight() - g.PlotLeft() - 1,
                       g.PlotBottom() - g.PlotTop() - 1);
  const int blueBefore = PixelsOf(view.BackBuffer(), interior, kBlue);
  for (float missing : {NAN, 52.0f}) {  // into the gap, then out of it
    doc.m_voltage.push_back(0);
    doc.m_temperature.push_back(missing);
    view.AppendLast();
  }
  EXPECT_EQ(PixelsOf(view.BackBuffer(), interior, kBlue), blueBefore);
  // The signal goes on without a gap.
  EXPECT_EQ(view.BackBuffer().pixelColor(g.XOfSample(201), g.ZeroLine()), kRed);
}

TEST_F(LiveChart, AppendLastBeyondTheRightEdgeDrawsNothing) {
  Fill(30000);  // 2000 px of samples at the default scale
  view.DrawChart();
  const QImage before = view.BackBuffer().copy();
  doc.m_voltage.push_back(90000);
  doc.m_temperature.push_back(1000);
  view.AppendLast();
  EXPECT_EQ(Difference(before, view.BackBuffer()).count, 0);
  // Nor does a chart scrolled past the end of a short series.
  view.TimeScrollBar()->setValue(20);
  const QImage scrolled = view.BackBuffer().copy();
  view.AppendLast();
  EXPECT_EQ(Difference(scrolled, view.BackBuffer()).count, 0);
}

TEST_F(LiveChart, ClearSelectionDropsMarkersAndTheRange) {
  Fill(3000);
  doc.m_deleteMode = 1;
  Click(view, {170, 300});
  Click(view, {180, 300});
  view.ClearSelection();
  EXPECT_FALSE(view.SelectionStart());
  EXPECT_FALSE(view.SelectionEnd());
  EXPECT_EQ(doc.m_cutStart, 0);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_EQ(doc.m_deleteMode, 1);  // the mode stays for the next range
}

TEST(LiveChartWindow, ResizingLaysTheChartOut) {
  CKIVDoc doc;
  CKIVView view(doc);
  view.resize(800, 600);
  view.show();
  view.resize(1600, 900);
  EXPECT_EQ(view.SignalScrollBar()->geometry(), QRect(1585, 0, 15, 885));
  EXPECT_EQ(view.SignalScrollBar()->maximum(), 85);
  EXPECT_EQ(view.BackBuffer().size(), QSize(1585, 885));
  // A window smaller than its margins draws nothing and does not fail.
  view.setMinimumSize(0, 0);
  view.resize(60, 40);
  view.AppendLast();
  view.DrawChart();
  EXPECT_EQ(doc.m_chartReady, 1);
}
