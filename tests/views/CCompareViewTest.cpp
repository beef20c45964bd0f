#include "CCompareView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <vector>

#include "CCompareDoc.h"
#include "ViewEvents.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 160, 0);
const QColor kBlue(0, 0, 255);

// A comparison chart of 1600 x 900 px: a drawing area of 1585 x 885 beside
// the scroll bars, the plot from x 70 to 1535 and y 50 to 835, the zero line
// at y 442, 2 px per ℃ from -200 ℃ at x 70 and 5 px per mV.
class CompareChart : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(1600, 900);
    view.LayoutChart();
    view.runMenu = [this](QMenu& menu, QPoint) -> QAction* {
      ++menusShown;
      menuTexts.clear();
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        menuTexts.push_back(a->text());
        if (a->text() == choice) chosen = a;
      }
      return chosen;
    };
  }

  // Three curves from 0 to 600 ℃ at 1 ℃ a sample, flat at 0, 20 and 40 mV.
  void AddThreeCurves() {
    const QColor colours[] = {kRed, kGreen, kBlue};
    for (int c = 0; c < 3; ++c) {
      std::vector<std::int32_t> v;
      std::vector<float> t;
      for (int i = 0; i <= 600; ++i) {
        v.push_back(c * 20000);
        t.push_back(static_cast<float>(i));
      }
      doc.AddCurve(std::move(v), std::move(t));
      doc.SetCurveStyle(c, QString("curve %1").arg(c),
                        static_cast<std::int32_t>(colours[c].rgb() & 0xFFFFFF));
    }
    view.DrawChart();
  }

  static int XOf(double celsius) { return 70 + static_cast<int>(2 * (celsius + 200)); }
  // The middle of a legend row.
  static QPoint LegendRow(int row) { return QPoint(1585 - 100, 15 + 16 * row + 8); }

  QImage Screen() { return view.grab().toImage(); }

  CCompareDoc doc;
  CCompareView view{doc};
  QString choice;  // the menu entry the user picks; none when empty
  int menusShown = 0;
  std::vector<QString> menuTexts;
};

const QRect kPlot(QPoint(70, 50), QPoint(1535, 835));

}  // namespace

TEST_F(CompareChart, NewChartShowsTenMillivoltsAndFiftyDegreesPerStepFromMinus200) {
  EXPECT_FLOAT_EQ(view.SignalScale().step, 10.0f);
  EXPECT_EQ(view.SignalScale().grid, 50);
  EXPECT_FLOAT_EQ(view.SignalScale().range, 500.0f);
  EXPECT_FLOAT_EQ(view.TemperatureStep(), 50.0f);
  EXPECT_EQ(view.SignalAxisCaption(), QStringLiteral("电压(mv)"));
  // 85 signal steps beyond the 15 shown, thumb in the middle; 24 temperature
  // steps less the 14 shown, thumb at 0.
  QScrollBar* v = view.SignalScrollBar();
  QScrollBar* h = view.XScrollBar();
  EXPECT_EQ(v->maximum(), 85);
  EXPECT_EQ(v->value(), 42);
  EXPECT_EQ(h->maximum(), 10);
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(h->singleStep(), 2);
  const PlotFrame f = view.Frame();
  EXPECT_EQ(f.XOrigin(), 70);
  EXPECT_EQ(f.ZeroLine(), 442);
  EXPECT_EQ(f.XOf(TemperatureAxis::PointOf(300)), XOf(300));
  TemperatureAxis axis;
  EXPECT_EQ(axis.Label(0), QStringLiteral("-200"));
  EXPECT_EQ(axis.Label(3), QStringLiteral("-50"));
  EXPECT_EQ(axis.Caption(), QStringLiteral("温度(℃)"));
}

TEST_F(CompareChart, WithoutCurvesTheChartShowsOnlyAxesAndNoLegendMenu) {
  EXPECT_EQ(NonWhitePixels(view.BackBuffer(), QRect(1385, 15, 200, 32)), 0);  // no legend
  Click(view, LegendRow(0), Qt::RightButton);
  EXPECT_EQ(menusShown, 0);
  EXPECT_EQ(doc.m_selCurve, -1);
}

TEST(ClipToPlotTest, SegmentsAreCutAtThePlotEdges) {
  const QRectF plot(QPointF(70, 50), QPointF(1535, 835));
  struct Case {
    QPointF a, b;
    std::optional<QLineF> clipped;
  };
  const std::vector<Case> cases = {
      {{100, 100}, {200, 300}, QLineF(100, 100, 200, 300)},  // inside
      {{20, 100}, {120, 200}, QLineF(70, 150, 120, 200)},    // over the left edge
      {{1500, 800}, {1600, 900}, QLineF(1500, 800, 1535, 835)},
      {{100, 0}, {200, 100}, QLineF(150, 50, 200, 100)},      // over the top
      {{0, 400}, {2000, 400}, QLineF(70, 400, 1535, 400)},    // both ends out, across
      {{300, -100}, {300, 2000}, QLineF(300, 50, 300, 835)},  // vertical: clamped
      {{0, 0}, {60, 900}, std::nullopt},                      // left of the plot
      {{10, 100}, {100, 10}, std::nullopt},                   // past the corner
      {{100, 900}, {1600, 860}, std::nullopt},                // below
      {{qQNaN(), 100}, {200, 100}, std::nullopt},             // a sample without temperature
  };
  for (const Case& c : cases) {
    const std::optional<QLineF> got = ClipToPlot(c.a, c.b, plot);
    ASSERT_EQ(got.has_value(), c.clipped.has_value()) << c.a.x() << "," << c.a.y();
    if (!got) continue;
    EXPECT_NEAR(got->x1(), c.clipped->x1(), 1e-9);
    EXPECT_NEAR(got->y1(), c.clipped->y1(), 1e-9);
    EXPECT_NEAR(got->x2(), c.clipped->x2(), 1e-9);
    EXPECT_NEAR(got->y2(), c.clipped->y2(), 1e-9);
  }
}

TEST_F(CompareChart, CurvesAreDrawnInTheirColoursAndNeverOutsideThePlot) {
  // A curve rising from 0 to 300 mV between 0 and 400 ℃ leaves the plot at
  // the top (78.4 mV, 104.5 ℃); one long segment from -300 to 1200 ℃ crosses the
  // whole plot at 0 mV with both ends outside.
  std::vector<std::int32_t> v;
  std::vector<float> t;
  for (int i = 0; i <= 400; ++i) {
    v.push_back(i * 750);
    t.push_back(static_cast<float>(i));
  }
  doc.AddCurve(v, t);
  doc.SetCurveStyle(0, "rise", 0xFF0000);
  doc.AddCurve({0, 0}, {-300.0f, 1200.0f});
  doc.SetCurveStyle(1, "across", 0x0000FF);
  view.DrawChart();
  const QImage& image = view.BackBuffer();
  // Outside the plot, apart from the legend at the top right.
  const QRect outside[] = {QRect(0, 0, 1355, 50), QRect(0, 836, 1585, 49), QRect(0, 0, 70, 885),
                           QRect(1536, 50, 49, 835)};
  for (const QRect& r : outside) {
    EXPECT_EQ(PixelsOf(image, r, kRed), 0) << r.x() << "," << r.y();
    EXPECT_EQ(PixelsOf(image, r, kBlue), 0) << r.x() << "," << r.y();
  }
  // 100 ℃ at 75 mV: 375 px above the zero line.
  EXPECT_GT(PixelsOf(image, QRect(XOf(100) - 1, 442 - 375 - 1, 3, 3), kRed), 0);
  EXPECT_GT(PixelsOf(image, QRect(XOf(104) - 3, 51, 6, 3), kRed), 0);  // runs up to the top
  EXPECT_EQ(PixelsOf(image, QRect(XOf(106), 51, 600, 784), kRed), 0);
  EXPECT_EQ(image.pixelColor(800, 442), kBlue);
  EXPECT_EQ(image.pixelColor(1500, 442), kBlue);
}

TEST_F(CompareChart, LegendShowsEachCurvesColourAndName) {
  AddThreeCurves();
  const QImage& image = view.BackBuffer();
  const QColor colours[] = {kRed, kGreen, kBlue};
  for (int c = 0; c < 3; ++c) {
    const int y = 23 + 16 * c;
    EXPECT_EQ(image.pixelColor(1585 - 215, y), colours[c]) << c;
    EXPECT_GT(NonWhitePixels(image, LegendNameBox(1585, c)), 10) << c;
  }
}

TEST(LegendRowAtTest, RowsOfSixteenPixelsInTheRightColumn) {
  struct Case {
    QPoint pos;
    int row;
  };
  const std::vector<Case> cases = {
      {{1400, 15}, 0},  {{1400, 30}, 0},  {{1400, 31}, 1},
      {{1584, 62}, 2},  {{1400, 63}, -1},  // below the last curve
      {{1380, 20}, -1},                    // left of the column
      {{1400, 14}, -1},                    // above the first row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LegendRowAt(c.pos, 1585, 3), c.row) << c.pos.x() << "," << c.pos.y();
  }
}

TEST_F(CompareChart, RightClickOnALegendRowChoosesTheCurveAndOpensItsMenu) {
  AddThreeCurves();
  Click(view, LegendRow(1), Qt::RightButton);
  EXPECT_EQ(menusShown, 1);
  EXPECT_EQ(doc.m_selCurve, 1);
  EXPECT_EQ(menuTexts, (std::vector<QString>{"删除", "标记Tm值", "清除Tm值"}));
  // Outside the rows: no menu.
  Click(view, QPoint(1400, 15 + 16 * 3 + 2), Qt::RightButton);
  Click(view, QPoint(1300, 20), Qt::RightButton);
  EXPECT_EQ(menusShown, 1);
}

TEST_F(CompareChart, KissingerEntryIsOfferedOnlyWithItsHookAndChangesNoData) {
  AddThreeCurves();
  int analyses = 0;
  view.onKissinger = [&] { ++analyses; };
  choice = QStringLiteral("Kissinger 分析");
  Click(view, LegendRow(2), Qt::RightButton);
  EXPECT_EQ(menuTexts.back(), QStringLiteral("Kissinger 分析"));
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(doc.CurveCount(), 3);
}

TEST_F(CompareChart, LegendMenuDeletesACurveAndClearsItsMarks) {
  AddThreeCurves();
  doc.m_selCurve = 2;
  doc.AddTm(300.0f, 1000, -200);
  doc.m_selCurve = 1;
  doc.AddTm(250.0f, 900, -100);
  choice = QStringLiteral("清除Tm值");
  Click(view, LegendRow(1), Qt::RightButton);
  ASSERT_EQ(doc.m_tmLists.size(), 1u);
  EXPECT_EQ(doc.m_tmLists[0][0], 2.0f);
  EXPECT_EQ(doc.m_selCurve, -1);

  choice = QStringLiteral("删除");
  Click(view, LegendRow(0), Qt::RightButton);
  EXPECT_EQ(doc.CurveCount(), 2);
  EXPECT_EQ(doc.m_tmLists[0][0], 1.0f);
  // The legend has lost its last row; the blue curve is now on row 1.
  EXPECT_EQ(view.BackBuffer().pixelColor(1585 - 215, 23 + 16), kBlue);
  const QRect row2Swatch(1585 - 230, 23 + 32, 31, 1);
  for (const QColor& c : {kRed, kGreen, kBlue}) {
    EXPECT_EQ(PixelsOf(view.BackBuffer(), row2Swatch, c), 0);
  }
}

TEST_F(CompareChart, TmModeMarksTheChosenCurveWhereItIsClicked) {
  AddThreeCurves();
  choice = QStringLiteral("标记Tm值");
  Click(view, LegendRow(1), Qt::RightButton);
  EXPECT_EQ(doc.m_tmMode, 1);
  // The rubber line follows the pointer in the curve's colour.
  Move(view, QPoint(XOf(300), 300));
  ASSERT_EQ(view.RubberLineX(), XOf(300));
  EXPECT_EQ(Screen().pixelColor(XOf(300), 600), kGreen);

  Click(view, QPoint(XOf(300), 300));
  ASSERT_EQ(doc.m_tmLists.size(), 1u);
  EXPECT_EQ(doc.m_tmLists[0], (std::vector<float>{1.0f, 300.0f}));
  EXPECT_EQ(doc.m_tmPos[0], (std::vector<QPoint>{{1000, 300 - 442}}));
  EXPECT_EQ(view.BackBuffer().pixelColor(XOf(300), 60), kGreen);
  // The value is written beside the line, at the height clicked.
  EXPECT_GT(NonWhitePixels(view.BackBuffer(), QRect(XOf(300) + 2, 293, 40, 16)), 10);

  // Zoomed, the mark stays on 300 ℃: 500 points at 100 / 45 px each.
  view.ZoomIn(ZoomAxis::Time);
  const int zoomed = 70 + static_cast<int>(500 * 100 / 45.0 + 0.5);
  EXPECT_EQ(view.BackBuffer().pixelColor(zoomed, 60), kGreen);
  EXPECT_NE(view.BackBuffer().pixelColor(XOf(300), 60), kGreen);

  // A right click ends the mode: clicks mark nothing more.
  Click(view, QPoint(200, 400), Qt::RightButton);
  Click(view, QPoint(XOf(100), 300));
  EXPECT_EQ(doc.m_tmLists[0].size(), 2u);
}

TEST_F(CompareChart, RangeMarkersGiveTemperaturesAndFlagTheCompleteRange) {
  AddThreeCurves();
  doc.m_deleteMode = 1;
  Click(view, QPoint(XOf(300), 20));  // above the plot: no marker
  EXPECT_EQ(doc.m_cutStart, 0);
  Move(view, QPoint(XOf(250), 400));
  EXPECT_EQ(view.RubberLineX(), XOf(250));
  Click(view, QPoint(XOf(300), 400));
  EXPECT_FLOAT_EQ(doc.m_selLow, 300.0f);
  EXPECT_EQ(doc.m_cutStart, 1000);
  EXPECT_EQ(doc.m_cutEnd, 0);
  Click(view, QPoint(XOf(200), 400));
  EXPECT_FLOAT_EQ(doc.m_selHigh, 200.0f);
  EXPECT_EQ(doc.m_cutEnd, 800);
  EXPECT_EQ(view.BackBuffer().pixelColor(XOf(200), 100), QColor(0, 128, 0));  // marker
  Move(view, QPoint(XOf(250), 400));
  EXPECT_FALSE(view.RubberLineX());  // both markers placed

  // What the deletion timer does with a complete range.
  doc.DeleteSelection();
  view.ClearSelection();
  EXPECT_EQ(doc.m_curveTemp[0].size(), 501u);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_EQ(doc.m_deleteMode, 1);  // on for the next range
  EXPECT_TRUE(view.RubberLineX());

  Click(view, QPoint(800, 400), Qt::RightButton);
  EXPECT_EQ(doc.m_deleteMode, 0);
  EXPECT_FALSE(view.RubberLineX());
}

TEST_F(CompareChart, RightClickEndsEveryModeAndClearsTheRange) {
  AddThreeCurves();
  doc.m_peakMode = 1;
  Click(view, QPoint(XOf(100), 400));
  Click(view, QPoint(XOf(200), 400));
  doc.m_readoutMode = 1;
  doc.m_tmMode = 1;
  doc.m_selCurve = 0;
  Click(view, QPoint(800, 400), Qt::RightButton);
  EXPECT_EQ(doc.m_peakMode, 0);
  EXPECT_EQ(doc.m_readoutMode, 0);
  EXPECT_EQ(doc.m_tmMode, 0);
  EXPECT_EQ(doc.m_cutStart, 0);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_NE(view.BackBuffer().pixelColor(XOf(200), 100), QColor(0, 128, 0));
  EXPECT_EQ(menusShown, 0);
}

TEST_F(CompareChart, ReadoutShowsVoltageAndTemperatureUnderThePointer) {
  const CompareReadout r = CompareReadoutAt(view.Frame(), QPoint(XOf(300), 442 - 100));
  EXPECT_EQ(r.voltage, QStringLiteral("20.000"));
  EXPECT_EQ(r.temperature, QStringLiteral("300.0"));
  EXPECT_EQ(CompareReadoutAt(view.Frame(), QPoint(71, 447)).voltage, QStringLiteral("-1.000"));

  doc.m_readoutMode = 1;
  const QRect boxes = CompareReadoutBox(1585, 0) | CompareReadoutBox(1585, 1);
  EXPECT_EQ(boxes, QRect(1205, 15, 100, 32));
  Move(view, QPoint(XOf(300), 342));
  EXPECT_TRUE(view.ShowsPointerReadout());
  EXPECT_FALSE(view.RubberLineX());
  EXPECT_GT(NonWhitePixels(Screen(), boxes), 20);
  Move(view, QPoint(XOf(300), 20));  // above the plot
  EXPECT_FALSE(view.ShowsPointerReadout());
  EXPECT_EQ(NonWhitePixels(Screen(), boxes), 0);
}

TEST(TemperatureZoomTest, StepsOfFiveOrOneWithinFiveAndEighty) {
  const std::vector<std::pair<float, float>> out = {{50, 55}, {10, 15}, {9, 10},
                                                    {5, 6},   {78, 80}, {80, 80}};
  for (auto [from, to] : out) EXPECT_FLOAT_EQ(TemperatureStepZoomedOut(from), to) << from;
  const std::vector<std::pair<float, float>> in = {{50, 45}, {15, 10}, {11, 6},
                                                   {10, 9},  {6, 5},   {5, 5}};
  for (auto [from, to] : in) EXPECT_FLOAT_EQ(TemperatureStepZoomedIn(from), to) << from;
}

TEST_F(CompareChart, ZoomTypesActOnTheirAxesAndStopAtOneMillivolt) {
  view.SetSignalScaleStep(1.5f);
  view.ZoomIn(ZoomAxis::Signal);
  EXPECT_FLOAT_EQ(view.SignalScale().step, 1.0f);
  view.ZoomIn(ZoomAxis::Signal);
  EXPECT_FLOAT_EQ(view.SignalScale().step, 1.0f);
  EXPECT_FLOAT_EQ(view.TemperatureStep(), 50.0f);

  view.ZoomIn(ZoomAxis::Time);
  EXPECT_FLOAT_EQ(view.TemperatureStep(), 45.0f);
  EXPECT_FLOAT_EQ(view.SignalScale().step, 1.0f);
  EXPECT_EQ(view.XScrollBar()->maximum(), 12);  // 1200 / 45 - 14 steps

  view.ZoomOut(ZoomAxis::Both);
  EXPECT_FLOAT_EQ(view.TemperatureStep(), 50.0f);
  EXPECT_FLOAT_EQ(view.SignalScale().step, 1.5f);
}

TEST_F(CompareChart, ScrollingMovesTheOriginByWholeSteps) {
  view.XScrollBar()->setValue(1);
  EXPECT_EQ(view.Frame().XOrigin(), -30);  // -150 ℃ on the signal axis
  Wheel(view, QPoint(800, 400), 1);
  EXPECT_EQ(view.SignalScrollBar()->value(), 42 - 5);
  EXPECT_EQ(view.Frame().ZeroLine(), 442 + 5 * 50);
}
