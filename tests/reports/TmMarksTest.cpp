/*
 * Covers the list of temperature marks a user sets on a report plot: how a click position finds
 * its sample, which clicks are accepted, and what texts the list shows. Marks are kept as plot
 * positions, and their temperature is looked up from the curve and the horizontal scale when the
 * texts are made.
 */
#include "TmMarks.h"

#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "ReportCurve.h"

namespace {

ReportCurve Ramp(int n) {
  ReportCurve curve;
  for (int i = 0; i < n; ++i) {
    curve.voltage.push_back(i);
    // Steps of a quarter degree are exact in float, and each temperature belongs to one sample
    // only.
    curve.temperature.push_back(100.0f + static_cast<float>(i) * 0.25f);
  }
  return curve;
}

TEST(TmMarks, TemperatureOfTheSampleUnderX) {
  const ReportCurve curve = Ramp(100);  // on a 400 px plot: 4 px a sample
  const double xs = 4.0;
  EXPECT_FLOAT_EQ(TmFromX(curve, 0, xs), 100.0f);
  EXPECT_FLOAT_EQ(TmFromX(curve, 7, xs), 100.25f);  // (int)(7 / 4) = 1
  EXPECT_FLOAT_EQ(TmFromX(curve, 399, xs), 124.75f);
  EXPECT_FLOAT_EQ(TmFromX(curve, 4000, xs), 124.75f);  // held to the curve
  EXPECT_FLOAT_EQ(TmFromX(ReportCurve{}, 10, xs), 0.0f);
  // A plot without a scale (no width yet) points at the first sample.
  EXPECT_FLOAT_EQ(TmFromX(curve, 10, 0.0), 100.0f);
  ReportCurve signalOnly = curve;
  signalOnly.temperature.clear();
  EXPECT_FLOAT_EQ(TmFromX(signalOnly, 10, xs), 0.0f);
}

TEST(TmMarks, Texts) {
  EXPECT_EQ(TmLabel(352.26f), QStringLiteral("352.3"));
  EXPECT_EQ(TmListText(352.26f), QStringLiteral("Tm = 352.3℃"));
  EXPECT_EQ(TmListText(-5.0f), QStringLiteral("Tm = -5.0℃"));
}

TEST(TmMarks, ClickMarksOnlyStrictlyInsideAndWithACurve) {
  const ReportCurve curve = Ramp(100);
  const QSize plot(400, 200);
  TmMarks marks;
  for (QPoint outside :
       {QPoint(0, 50), QPoint(50, 0), QPoint(400, 50), QPoint(50, 200), QPoint(-3, 50)}) {
    // The edges count as outside: on a 400 × 200 plot x must be 1 to 399 and y 1 to 199.
    EXPECT_FALSE(marks.AddByClick(outside, plot, curve)) << outside.x() << "," << outside.y();
  }
  EXPECT_FALSE(marks.AddByClick({50, 50}, plot, ReportCurve{}));
  EXPECT_TRUE(marks.Marks().empty());

  EXPECT_TRUE(marks.AddByClick({8, 30}, plot, curve));
  EXPECT_TRUE(marks.AddByClick({399, 199}, plot, curve));
  // Add takes the position without a plot or curve to check it against.
  marks.Add({40, 60});  // as read from a report file
  EXPECT_EQ(marks.Marks(), (std::vector<TmMark>{{8, 30}, {399, 199}, {40, 60}}));
  // Texts follow the order of adding, not of x. For x = 399, (int)(399 / 4) = 99 gives 124.75,
  // shown as 124.8.
  EXPECT_EQ(marks.ListTexts(curve, 4.0),
            (QStringList{"Tm = 100.5℃", "Tm = 124.8℃", "Tm = 102.5℃"}));
}

TEST(TmMarks, DeleteTheSelectedAndClear) {
  TmMarks marks;
  for (int x : {10, 20, 30}) marks.Add({x, 5});
  EXPECT_FALSE(marks.Delete(-1));  // no selection
  EXPECT_FALSE(marks.Delete(3));
  EXPECT_EQ(marks.Marks().size(), 3u);
  EXPECT_TRUE(marks.Delete(1));
  // The later mark moves up and the order stays, so list rows and marks keep the same index.
  EXPECT_EQ(marks.Marks(), (std::vector<TmMark>{{10, 5}, {30, 5}}));
  marks.Clear();
  EXPECT_TRUE(marks.Marks().empty());
  EXPECT_FALSE(marks.Delete(0));
}

}  // namespace
