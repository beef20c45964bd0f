#include "CCompareDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A curve from `first` to `last` ℃ in steps of 1 ℃, its voltage in µV the
// temperature times 10, so that every sample can be recognised after a cut.
void AddRamp(CCompareDoc& doc, int first, int last) {
  std::vector<std::int32_t> v;
  std::vector<float> t;
  for (int c = first; c <= last; ++c) {
    v.push_back(c * 10);
    t.push_back(static_cast<float>(c));
  }
  doc.AddCurve(std::move(v), std::move(t));
}

// Three styled curves; marks as given, [curve] = {Tm, ...}.
CCompareDoc ThreeCurves(const std::vector<std::vector<float>>& marks) {
  CCompareDoc doc;
  for (int i = 0; i < 3; ++i) {
    AddRamp(doc, 0, 10 + i);
    doc.SetCurveStyle(i, QString("c%1").arg(i), 0x100000 * (i + 1));
  }
  for (int i = 0; i < 3; ++i) {
    doc.m_selCurve = i;
    for (float tm : marks[static_cast<std::size_t>(i)]) {
      doc.AddTm(tm, static_cast<int>(tm), -i);
    }
  }
  doc.m_selCurve = CCompareDoc::kNoCurve;
  return doc;
}

}  // namespace

TEST(CCompareDocTest, NewDocumentIsEmptyWithNoCurveChosen) {
  CCompareDoc doc;
  EXPECT_EQ(doc.CurveCount(), 0);
  EXPECT_EQ(doc.m_docKind, 2);
  EXPECT_EQ(doc.m_selCurve, -1);
  EXPECT_EQ(doc.m_exportStep, 0);
  EXPECT_EQ(doc.m_cutEnd, 0);
  EXPECT_FALSE(doc.GetRanges().any);
}

TEST(CCompareDocTest, CurveKeepsVoltagesAndTemperaturesParallelAndTakesItsStyle) {
  CCompareDoc doc;
  doc.AddCurve({1, 2, 3}, {10.0f, 20.0f});
  ASSERT_EQ(doc.CurveCount(), 1);
  EXPECT_EQ(doc.m_curveVolt[0], (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(doc.m_curveTemp[0].size(), 2u);
  // Unstyled: empty name and black, never a read past the lists.
  EXPECT_EQ(doc.CurveName(0), QString());
  EXPECT_EQ(doc.CurveColour(0), QColor(Qt::black));
  doc.SetCurveStyle(0, "CuO 5", 0x12AB34);
  EXPECT_EQ(doc.CurveName(0), QStringLiteral("CuO 5"));
  EXPECT_EQ(doc.CurveColour(0), QColor(0x12, 0xAB, 0x34));
  EXPECT_EQ(doc.m_curveColor[0], 0x12AB34);
}

TEST(CCompareDocTest, AddTmStartsAListWithTheCurveNumberThenAppends) {
  CCompareDoc doc = ThreeCurves({{}, {}, {}});
  doc.m_selCurve = 1;
  doc.AddTm(301.5f, 250, -40);
  doc.AddTm(420.0f, 310, -12);
  ASSERT_EQ(doc.m_tmLists.size(), 1u);
  EXPECT_EQ(doc.m_tmLists[0], (std::vector<float>{1.0f, 301.5f, 420.0f}));
  EXPECT_EQ(doc.m_tmPos[0], (std::vector<QPoint>{{250, -40}, {310, -12}}));
  // Without a chosen curve nothing is marked.
  doc.m_selCurve = CCompareDoc::kNoCurve;
  doc.AddTm(100.0f, 1, 1);
  EXPECT_EQ(doc.m_tmLists.size(), 1u);
}

TEST(CCompareDocTest, DeletingCurveZeroMovesTheMarksOfCurveTwoToCurveOne) {
  CCompareDoc doc = ThreeCurves({{}, {}, {350.0f, 410.0f}});
  doc.m_selCurve = 0;
  doc.DeleteCurve(0);
  ASSERT_EQ(doc.CurveCount(), 2);
  EXPECT_EQ(doc.m_curveName, (std::vector<QString>{"c1", "c2"}));
  EXPECT_EQ(doc.m_curveColor, (std::vector<std::int32_t>{0x200000, 0x300000}));
  EXPECT_EQ(doc.m_curveTemp[1].size(), 13u);  // the old curve 2: 0..12 ℃
  ASSERT_EQ(doc.m_tmLists.size(), 1u);
  EXPECT_EQ(doc.m_tmLists[0], (std::vector<float>{1.0f, 350.0f, 410.0f}));
  EXPECT_EQ(doc.TmListOf(1), 0);
  EXPECT_EQ(doc.m_tmPos[0].size(), 2u);
  EXPECT_EQ(doc.m_selCurve, -1);
}

TEST(CCompareDocTest, DeletingAMarkedCurveTakesItsMarksAndLeavesThoseBelowIt) {
  CCompareDoc doc = ThreeCurves({{100.0f}, {200.0f}, {300.0f}});
  doc.DeleteCurve(1);
  ASSERT_EQ(doc.m_tmLists.size(), 2u);
  ASSERT_EQ(doc.m_tmPos.size(), 2u);
  EXPECT_EQ(doc.m_tmLists[0], (std::vector<float>{0.0f, 100.0f}));
  EXPECT_EQ(doc.m_tmLists[1], (std::vector<float>{1.0f, 300.0f}));
  EXPECT_EQ(doc.m_tmPos[1], (std::vector<QPoint>{{300, -2}}));
  // A number that is no curve changes nothing.
  doc.DeleteCurve(5);
  doc.DeleteCurve(-1);
  EXPECT_EQ(doc.CurveCount(), 2);
}

TEST(CCompareDocTest, ClearingTheMarksOfCurveOneKeepsThoseOfCurveTwo) {
  CCompareDoc doc = ThreeCurves({{}, {220.0f}, {330.0f, 340.0f}});
  doc.m_selCurve = 1;
  doc.ClearTm();
  ASSERT_EQ(doc.m_tmLists.size(), 1u);
  EXPECT_EQ(doc.m_tmLists[0], (std::vector<float>{2.0f, 330.0f, 340.0f}));
  EXPECT_EQ(doc.m_tmPos.size(), 1u);
  EXPECT_EQ(doc.m_selCurve, -1);
  // No curve chosen: nothing is cleared.
  doc.ClearTm();
  EXPECT_EQ(doc.m_tmLists.size(), 1u);
}

TEST(CCompareDocTest, RangeAboveACurvesLastTemperatureLeavesItWholeWhileOthersAreCut) {
  CCompareDoc doc;
  AddRamp(doc, 0, 100);
  AddRamp(doc, 0, 50);
  doc.m_selLow = 80.0f;  // markers in either order
  doc.m_selHigh = 60.0f;
  doc.DeleteSelection();
  // 60 ℃ up to, not including, the last sample at or below 80 ℃.
  ASSERT_EQ(doc.m_curveTemp[0].size(), 81u);
  EXPECT_FLOAT_EQ(doc.m_curveTemp[0][59], 59.0f);
  EXPECT_FLOAT_EQ(doc.m_curveTemp[0][60], 80.0f);
  EXPECT_EQ(doc.m_curveVolt[0][60], 800);
  EXPECT_EQ(doc.m_curveTemp[1].size(), 51u);
  EXPECT_EQ(doc.m_curveVolt[1].size(), 51u);
}

TEST(CCompareDocTest, RangeEdgesFollowTheFirstAndLastSamples) {
  struct Case {
    float low, high;
    std::vector<float> left;  // temperatures after the cut
  };
  const std::vector<Case> cases = {
      {-5.0f, 2.0f, {2, 3, 4, 5}},  // below the first sample: from the start
      {3.0f, 9.0f, {0, 1, 2, 5}},   // above the last sample: the last one stays
      {-5.0f, 9.0f, {5}},           // over the whole curve
      {1.5f, 3.0f, {0, 1, 3, 4, 5}},
      {2.2f, 2.8f, {0, 1, 2, 3, 4, 5}},  // between two samples: nothing
      {-9.0f, -1.0f, {0, 1, 2, 3, 4, 5}},
      {7.0f, 9.0f, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    CCompareDoc doc;
    AddRamp(doc, 0, 5);
    doc.m_selLow = c.low;
    doc.m_selHigh = c.high;
    doc.DeleteSelection();
    EXPECT_EQ(doc.m_curveTemp[0], c.left) << c.low << ".." << c.high;
    EXPECT_EQ(doc.m_curveVolt[0].size(), c.left.size());
  }
}

TEST(CCompareDocTest, RangesSpanAllCurvesAndSkipMissingTemperatures) {
  CCompareDoc doc;
  doc.AddCurve({-500, 1200}, {80.0f, std::numeric_limits<float>::quiet_NaN()});
  doc.AddCurve({300, 9000, 40}, {50.0f, 600.0f, 90.0f});
  const CompareRanges r = doc.GetRanges();
  EXPECT_TRUE(r.any);
  EXPECT_EQ(r.vmin, -500);
  EXPECT_EQ(r.vmax, 9000);
  EXPECT_FLOAT_EQ(r.tmin, 50.0f);
  EXPECT_FLOAT_EQ(r.tmax, 600.0f);
}
