/*
 * Checks the path from recorded voltages to the reported amount per gram. DeriveConcentration
 * turns the voltages of a CKIVDoc into a concentration curve by the fitted line and picks a
 * display scale from the largest value. ConcentrationReportCurve then cuts out the chosen range
 * and scales it for the chosen unit. IntegratedConcentrationArea sums a range above its lowest
 * value, and ConcentrationPerGram makes an amount of that area with flow, weight and molar mass.
 * The report and area tests set their curves by hand, so they do not depend on the derivation.
 */
#include "ConcentrationReport.h"

#include <gtest/gtest.h>

#include <limits>

#include "CKIVDoc.h"
#include "Concentration.h"
#include "QStringPrinter.h"

namespace {

TEST(ConcentrationScaleTest, LargestValueChoosesTheRowAtItsBorders) {
  struct Case {
    std::vector<float> curve;
    float scale;
    const char* label;
    const char* label2;
  };
  const Case cases[] = {
      {{3.0f, 10.0f, -20.0f}, 1.0f, "*100", "*10^6"},
      {{9.99f}, 10.0f, "*10", "*10^5"},
      {{0.05f, 0.0f}, 1000.0f, "*0.1", "*1000"},
      {{100000.0f}, 0.0001f, "*10^6", "*10^10"},
      {{99999.0f}, 0.001f, "*10^5", "*10^9"},
      {{1.0f}, 10.0f, "*10", "*10^5"},
      {{0.1f}, 100.0f, "", "*10000"},
      // 0.01f lies just below 0.01, and the lower rows compare in double.
      {{0.01f}, 10000.0f, "*0.01", "*100"},
      {{0.0011f}, 10000.0f, "*0.01", "*100"},
      {{0.0009f}, 100000.0f, "*0.001", "*10"},
      {{-5.0f}, 100000.0f, "*0.001", "*10"},  // the largest value starts from 0
      {{}, 100000.0f, "*0.001", "*10"},
  };
  for (const Case& c : cases) {
    const ConcentrationScale s = ConcentrationScaleFor(c.curve);
    const float largest = c.curve.empty() ? 0.0f : c.curve.front();
    EXPECT_FLOAT_EQ(s.scale, c.scale) << largest;
    EXPECT_EQ(s.label, QString::fromUtf8(c.label)) << largest;
    EXPECT_EQ(s.label2, QString::fromUtf8(c.label2)) << largest;
  }
}

// The line is applied to thousandths of the stored voltage: with k = 2 and b = 1, a sample of 1500
// gives 2 × 1.5 + 1 = 4.
void SetVoltage(CKIVDoc& doc, std::vector<std::int32_t> voltage) {
  doc.m_voltage = std::move(voltage);
  doc.m_temperature.assign(doc.m_voltage.size(), 20.0f);
  doc.m_fitK = 2.0f;
  doc.m_fitB = 1.0f;
}

TEST(DeriveConcentrationTest, FollowsTheCalibrationLineAndSetsTheDisplayScale) {
  CKIVDoc doc;
  SetVoltage(doc, {0, 1500, 24500});
  DeriveConcentration(doc);
  EXPECT_EQ(doc.m_concentration, (std::vector<float>{1.0f, 4.0f, 50.0f}));
  EXPECT_FLOAT_EQ(doc.m_concScale, 1.0f);
  EXPECT_EQ(doc.m_concScaleLabel, "*100");
  EXPECT_EQ(doc.m_concScaleLabel2, "*10^6");

  // A calibration loaded since gives its own line to the same samples.
  doc.m_fitK = -1.0f;
  // The samples and their count are unchanged, so only the new line can show here: 1500 now gives
  // -1 × 1.5 + 1 = -0.5. A curve kept because its length still fits would fail.
  DeriveConcentration(doc);
  EXPECT_EQ(doc.m_concentration, (std::vector<float>{1.0f, -0.5f, -23.5f}));
}

TEST(DeriveConcentrationTest, CurveOfOtherSamplesIsComputedAgain) {
  CKIVDoc doc;
  SetVoltage(doc, {0, 1500});
  DeriveConcentration(doc);
  // The live document recorded on: the old curve stopped short of the range.
  doc.m_voltage.push_back(500);
  DeriveConcentration(doc);
  EXPECT_EQ(doc.m_concentration, (std::vector<float>{1.0f, 4.0f, 2.0f}));
  // Another file of as many samples: the old file's values must not stand
  // for it.
  doc.m_voltage = {-500, 0, 0};
  DeriveConcentration(doc);
  EXPECT_FLOAT_EQ(doc.m_concentration[0], 0.0f);
  // A new run began.
  doc.m_voltage = {-500};
  DeriveConcentration(doc);
  EXPECT_EQ(doc.m_concentration, (std::vector<float>{0.0f}));
  // The display scale has to follow the new curve too: its largest value is 0, which belongs to
  // the lowest row.
  EXPECT_FLOAT_EQ(doc.m_concScale, 100000.0f);
}

// A slope of 0 would give every voltage the same concentration, so it is no calibration even with
// an offset of 3, while an offset of 0 is fine. NaN has its own cases because it compares unequal
// to 0: a bare test of the slope against 0 would accept it.
TEST(DeriveConcentrationTest, ACalibrationIsALineWithASlope) {
  struct Case {
    float k;
    float b;
    bool calibrated;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{0.0f, 0.0f, false}, {0.0f, 3.0f, false}, {2.0f, 0.0f, true},
                        {-0.5f, 1.0f, true}, {nan, 0.0f, false},  {1.0f, nan, false}};
  for (const Case& c : cases) {
    CKIVDoc doc;
    doc.m_fitK = c.k;
    doc.m_fitB = c.b;
    EXPECT_EQ(HasConcentrationCalibration(doc), c.calibrated) << c.k << " " << c.b;
  }
}

void SetConcentration(CKIVDoc& doc, std::vector<float> c, ConcUnit unit, float scale) {
  doc.m_concentration = std::move(c);
  doc.m_concUnit = unit;
  doc.m_concScale = scale;
  // The two labels differ so that a test can tell which of them a unit takes.
  doc.m_concScaleLabel = QStringLiteral("*100");
  doc.m_concScaleLabel2 = QStringLiteral("*10^6");
  doc.m_cutStart = 0;
  // Both ends of the cut are indices inside the range, so the whole curve ends at its size less
  // one.
  doc.m_cutEnd = static_cast<std::int32_t>(doc.m_concentration.size()) - 1;
}

TEST(ConcentrationReportCurveTest, UnitChoosesLabelAndFactor) {
  struct Case {
    ConcUnit unit;
    const char* label;
    float shown;  // of a concentration of 22.4 at scale 10
  };
  const Case cases[] = {
      {kUnitPercent, "*100浓度(%)", 224.0f},
      {kUnitPpm, "*10^6浓度(ppm)", 224.0f},
      {kUnitMgPerM3, "*10^6浓度(mg/m3)", 440.0f},  // M = 44: 44 times the scale
      {kUnitVoltage, "", 0.0f},
  };
  for (const Case& c : cases) {
    CKIVDoc doc;
    // With 22.4 as the value the molar volume cancels out: mg/m3 shows 22.4 × 10 × 44 / 22.4 =
    // 440, while percent and ppm leave the molar mass out and show 22.4 × 10 = 224.
    SetConcentration(doc, {22.4f, 22.4f}, c.unit, 10.0f);
    const ConcentrationDisplay shown = ConcentrationReportCurve(doc, 44.0f);
    EXPECT_EQ(shown.unitLabel, QString::fromUtf8(c.label)) << c.unit;
    if (c.unit == kUnitVoltage) {
      EXPECT_TRUE(shown.curve.empty());
      continue;
    }
    ASSERT_EQ(shown.curve.size(), 2u) << c.unit;  // both ends of the range
    EXPECT_FLOAT_EQ(shown.curve[0], c.shown) << c.unit;
  }
}

TEST(ConcentrationReportCurveTest, RangeIsHeldToTheCurve) {
  CKIVDoc doc;
  SetConcentration(doc, {1.0f, 2.0f, 3.0f, 4.0f}, kUnitPercent, 1.0f);
  doc.m_cutStart = 2;
  doc.m_cutEnd = 90;
  // The end of 90 is pulled back to index 3, which leaves the values at 2 and 3. The molar mass of
  // 0 does no harm here, since percent does not use it.
  EXPECT_EQ(ConcentrationReportCurve(doc, 0.0f).curve, (std::vector<float>{3.0f, 4.0f}));
  doc.m_cutStart = 3;
  doc.m_cutEnd = 1;  // right to left: the label, no values
  EXPECT_TRUE(ConcentrationReportCurve(doc, 0.0f).curve.empty());
  EXPECT_FALSE(ConcentrationReportCurve(doc, 0.0f).unitLabel.isEmpty());
  doc.m_cutStart = 0;
  // Start and end both at 0 mean that no range was chosen, so even the label is empty, unlike the
  // reversed range above.
  doc.m_cutEnd = 0;  // no range
  EXPECT_TRUE(ConcentrationReportCurve(doc, 0.0f).unitLabel.isEmpty());
  EXPECT_TRUE(ConcentrationReportCurve(doc, 0.0f).curve.empty());
}

constexpr float kAirLike = 22.4f;  // M / 22.4 = 1: the sums read as they stand

TEST(IntegratedConcentrationAreaTest, SumAboveTheLowestValuePerMinute) {
  const std::vector<float> c = {2.0f, 5.0f, 3.0f, 4.0f};
  // (2 + 5 + 3 + 4) − 3 × 2, over 300 samples, × 10^6.
  EXPECT_NEAR(IntegratedConcentrationArea(c, 0, 3, kAirLike), 8.0f / 300 * 1e6, 0.05);
  // M / 22.4 = 2 doubles it.
  EXPECT_NEAR(IntegratedConcentrationArea(c, 0, 3, 44.8f), 16.0f / 300 * 1e6, 0.1);
  // The baseline counts one sample fewer than the sum: a flat range keeps one.
  const std::vector<float> flat = {1.0f, 1.0f, 1.0f};
  EXPECT_NEAR(IntegratedConcentrationArea(flat, 0, 2, kAirLike), 1.0f / 300 * 1e6, 0.01);
  // An end beyond the curve is its last value.
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 1, 40, kAirLike),
                  IntegratedConcentrationArea(c, 1, 3, kAirLike));
}

// % and ppm: the values are summed as they stand, with no molar mass.
TEST(IntegratedConcentrationAreaTest, VolumeFractionsNeedNoMolarMass) {
  const std::vector<float> c = {2.0f, 5.0f, 3.0f, 4.0f};
  EXPECT_NEAR(IntegratedConcentrationArea(c, 0, 3, std::nullopt), 8.0f / 300 * 1e6, 0.05);
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 0, 0, std::nullopt), -1.0f);
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 3, 1, std::nullopt), 0.0f);
  // Without a molar mass the amount divides by the molar volume: the same q
  // as the mass-weighed area gives.
  const auto byVolume =
      ConcentrationPerGram(26666, QStringLiteral("50"), QStringLiteral("0.5"), std::nullopt);
  // The mass-weighed area is 26666 × 44 / 22.4, rounded to 52380. Dividing by 44 instead of 22.4
  // then brings both ways to the same 0.119045.
  const auto byMass = ConcentrationPerGram(52380, QStringLiteral("50"), QStringLiteral("0.5"),
                                           44.0f);  // the same curve × 44 / 22.4
  ASSERT_TRUE(byVolume && byMass);
  EXPECT_NEAR(*byVolume, 0.119045f, 1e-6);
  EXPECT_NEAR(*byMass, *byVolume, 1e-5);
  EXPECT_FALSE(
      ConcentrationPerGram(26666, QStringLiteral("0"), QStringLiteral("0.5"), std::nullopt));

  // The label text alone tells whether an area was weighed by mass, so a change to the wording of
  // the unit also changes this answer.
  EXPECT_TRUE(AreaIsByMass(QStringLiteral("*10^6浓度(mg/m3)")));
  for (const char* label : {"*100浓度(%)", "*10^6浓度(ppm)", ""})
    EXPECT_FALSE(AreaIsByMass(QString::fromUtf8(label))) << label;
}

// Two results stand for "no area": -1 when no range was chosen or there is no curve, and 0 when
// the range is reversed, lies past the curve or holds a single sample. ConcentrationPerGram
// refuses both.
TEST(IntegratedConcentrationAreaTest, NoRangeNoCurveAndReversedRange) {
  const std::vector<float> c = {2.0f, 5.0f, 3.0f, 4.0f};
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 0, 0, kAirLike), -1.0f);
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea({}, 0, 3, kAirLike), -1.0f);
  // One sample is a case of its own: the sum less no baselines would leave 3, not 0.
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 2, 2, kAirLike), 0.0f);
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 3, 1, kAirLike), 0.0f);    // right to left
  EXPECT_FLOAT_EQ(IntegratedConcentrationArea(c, 10, 20, kAirLike), 0.0f);  // past the curve
}

TEST(ConcentrationPerGramTest, NeedsAreaFlowWeightAndMolarMassAboveZero) {
  // 26666 / 10^6 × 50 / 0.5 / 22.4
  const auto q =
      ConcentrationPerGram(26666, QStringLiteral("50"), QStringLiteral("0.500000"), kAirLike);
  ASSERT_TRUE(q.has_value());
  EXPECT_NEAR(*q, 0.119045f, 1e-6);
  // Text after the number and a space before it are accepted, so a unit typed into the field does
  // not stop the calculation.
  EXPECT_TRUE(
      ConcentrationPerGram(26666, QStringLiteral(" 50ml"), QStringLiteral("0.5g"), kAirLike));

  struct Case {
    std::int32_t area;
    const char* flow;
    const char* weight;
    float molarMass;
  };
  // Each row spoils one input and leaves the others good. A molar mass of 0 is refused, whereas a
  // missing one, std::nullopt, selects the division by the molar volume.
  const Case refused[] = {
      {-1, "50", "0.5", kAirLike},    {0, "50", "0.5", kAirLike},
      {26666, "0", "0.5", kAirLike},  {26666, "流量", "0.5", kAirLike},
      {26666, "-5", "0.5", kAirLike}, {26666, "50", "0", kAirLike},
      {26666, "50", "", kAirLike},    {26666, "50", "0.5", 0.0f},
  };
  for (const Case& c : refused)
    EXPECT_FALSE(ConcentrationPerGram(c.area, QString::fromUtf8(c.flow),
                                      QString::fromUtf8(c.weight), c.molarMass))
        << c.area << " " << c.flow << " " << c.weight << " " << c.molarMass;
}

}  // namespace
