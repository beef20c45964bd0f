/*
 * Pins down the text that chart labels, captions and the read-out show, and the values a signal
 * curve yields. The last two tests fill the vectors of a CKIVDoc directly, with voltages in
 * microvolts, and read back what ReadoutAt and SignalCurve make of them. A curve takes the voltage
 * or the concentration according to the document's unit, and ChartGeometry then maps its values to
 * pixel rows.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CKIVDoc.h"
#include "ChartLabels.h"
#include "ChartScale.h"
#include "SignalCurve.h"

TEST(ChartLabels, TimesReadAsMinutesAndSecondsWithALeadingZero) {
  EXPECT_EQ(TimeLabel(0), "0:00");
  EXPECT_EQ(TimeLabel(65), "1:05");
  EXPECT_EQ(TimeLabel(75), "1:15");
  EXPECT_EQ(TimeLabel(600), "10:00");
  EXPECT_EQ(TimeLabel(36000), "600:00");
  // Two markers 150 samples apart span 30 seconds.
  EXPECT_EQ(DurationText(150), "0:30");
  // Five samples make a second and the fraction is dropped: 149 samples are 29.8 s and read 0:29,
  // 1549 are 309.8 s and read 5:09.
  EXPECT_EQ(DurationText(149), "0:29");
  EXPECT_EQ(DurationText(1549), "5:09");
}

TEST(ChartLabels, SignalLabelsCountGridStepsFromZero) {
  EXPECT_EQ(SignalLabel(0, 10), "0.00");
  EXPECT_EQ(SignalLabel(2, 9.5f), "19.00");
  EXPECT_EQ(SignalLabel(-3, 10), "-30.00");
  EXPECT_EQ(SignalLabel(1, 0.05f), "0.05");
}

TEST(ChartLabels, CaptionsFollowTheUnit) {
  EXPECT_EQ(SignalCaption(0), "电压(mv)");
  EXPECT_EQ(SignalCaption(1), "浓度(%)");
  EXPECT_EQ(SignalCaption(2), "*10000浓度(ppm)");
  EXPECT_EQ(SignalCaption(3), "*10000浓度(mg/m3)");
  EXPECT_EQ(ScaledSignalCaption(0, "x10", "x1000"), "电压(mv)");
  EXPECT_EQ(ScaledSignalCaption(1, "x10", "x1000"), "x10浓度(%)");
  EXPECT_EQ(ScaledSignalCaption(2, "x10", "x1000"), "x1000浓度(ppm)");
  EXPECT_EQ(ScaledSignalCaption(3, "x10", "x1000"), "x1000浓度(mg/m3)");
}

TEST(ChartLabels, ReadoutShowsMillivoltsAndDegreesOrInvalid) {
  CKIVDoc doc;
  doc.m_voltage = {12345, -500};
  doc.m_temperature = {251.26f, 30.0f};
  EXPECT_EQ(ReadoutAt(doc, 0).signal, "12.345");
  EXPECT_EQ(ReadoutAt(doc, 0).temperature, "251.3");
  EXPECT_EQ(ReadoutAt(doc, 1).signal, "-0.500");
  doc.m_temperature[1] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ReadoutAt(doc, 1).temperature, "无效");
  EXPECT_EQ(ReadoutAt(doc, 1).signal, "-0.500");
  // 2 is one past the end. 1 << 40 cut down to 32 bits would be 0, a valid sample, so the index
  // has to stay 64 bits wide up to the range check.
  for (std::int64_t beyond : {std::int64_t{2}, std::int64_t{-1}, std::int64_t{1} << 40}) {
    EXPECT_EQ(ReadoutAt(doc, beyond).signal, "无效") << beyond;
    EXPECT_EQ(ReadoutAt(doc, beyond).temperature, "无效") << beyond;
  }
}

TEST(SignalCurve, ValuesFollowTheUnitMolarMassAndScale) {
  CKIVDoc doc;
  doc.m_voltage = {10000, -2500};
  doc.m_temperature = {20, 20};
  doc.m_concentration = {2.24f, 4.48f};
  struct Case {
    int unit;
    float molarMass, scale;
    double first, second;
  };
  const Case cases[] = {
      {0, 44, 2, 10.0, -2.5},  // mV; molar mass and scale do not apply
      {1, 44, 1, 2.24, 4.48}, {2, 44, 2, 4.48, 8.96},
      {3, 10, 1, 1.0, 2.0},  // × 10 g/mol / 22.4 l/mol
      {3, 10, 3, 3.0, 6.0},
  };
  const ChartGeometry g(ChartScales{}, 1585, 885, 42, 42, 0);  // 5 px per unit
  for (const Case& c : cases) {
    doc.m_concUnit = static_cast<ConcUnit>(c.unit);
    const SignalCurve curve(doc, c.molarMass, c.scale);
    ASSERT_EQ(curve.Count(), 2);
    EXPECT_NEAR(curve.Value(0), c.first, 1e-5) << "unit " << c.unit;
    EXPECT_NEAR(curve.Value(1), c.second, 1e-5) << "unit " << c.unit;
    // Rows count downwards, so a positive value lies above the zero line: 2.24 at 5 pixels per
    // unit is 11.2, hence 11 rows up.
    EXPECT_EQ(g.SignalY(curve.Value(0)), g.ZeroLine() - static_cast<int>(std::lround(c.first * 5)))
        << "unit " << c.unit;
  }
  // A concentration curve not derived yet draws nothing rather than reading
  // past its end.
  doc.m_concentration.clear();
  // The voltages are still there, so the count must come from the concentration vector.
  doc.m_concUnit = kUnitPpm;
  EXPECT_EQ(SignalCurve(doc, 1, 1).Count(), 0);
}
