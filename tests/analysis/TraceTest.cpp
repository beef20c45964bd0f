/*
 * Checks how raw series become a trace, either by cutting a range out of a longer recording or by
 * wrapping whole series. Good input is compared sample by sample, including times that count from
 * the start of the recording and not from the cut. Bad input must come back as an outcome that
 * carries the matching reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Reasons.h"
#include "Trace.h"

using namespace analysis;

TEST(CutTrace, TakesBothEndsWithTimeFromTheFileStart) {
  const std::vector<std::int32_t> voltage{5, 6, -7, 8, 9};
  const std::vector<float> temperature{20.0f, 20.5f, 21.0f, 21.5f, 22.0f};
  const Outcome<Trace> cut = CutTrace(voltage, temperature, 1, 3);
  ASSERT_TRUE(cut.ok()) << cut.reason();
  EXPECT_EQ(cut->firstSample, 1);
  EXPECT_EQ(cut->signal, Eigen::Vector3d(6, -7, 8));
  // These temperatures are exact in both float and double, so plain equality holds after widening.
  EXPECT_EQ(cut->temperature, Eigen::Vector3d(20.5, 21.0, 21.5));
  EXPECT_DOUBLE_EQ(cut->time[0], 0.2);
  // Sample 3 at 0.2 s per sample, although it is the third of the cut.
  EXPECT_DOUBLE_EQ(cut->time[2], 0.6);
}

TEST(CutTrace, TakesAnEndBeyondTheLastSampleAsTheLast) {
  const std::vector<std::int32_t> voltage{1, 2, 3};
  const std::vector<float> temperature{1, 2, 3};
  const Outcome<Trace> cut = CutTrace(voltage, temperature, 1, 99);
  ASSERT_TRUE(cut.ok());
  // The end 99 becomes index 2, which leaves samples 1 and 2.
  EXPECT_EQ(cut->size(), 2);
}

TEST(CutTrace, RefusesBadCutsWithTheirReason) {
  const std::vector<std::int32_t> voltage{1, 2, 3, 4};
  const std::vector<float> temperature{1, 2, 3, 4};
  const std::vector<float> shorter{1, 2, 3};
  const std::vector<float> broken{1, std::numeric_limits<float>::quiet_NaN(), 3, 4};
  // Each row has one fault. A start of 4 lies past the last index 3 and would also give an empty
  // cut, but it must be reported as starting after the data.
  struct Case {
    std::span<const float> temperature;
    int start, end;
    const char* reason;
  } cases[] = {
      {shorter, 0, 2, reason::kSeriesLengthsDiffer},
      {temperature, 2, 2, reason::kCutEmpty},
      {temperature, 3, 1, reason::kCutEmpty},
      {temperature, 3, 9, reason::kCutEmpty},  // one sample once the end is clamped
      {temperature, -1, 2, reason::kCutStartsBeforeData},
      {temperature, 4, 9, reason::kCutStartsAfterData},
      {broken, 0, 3, reason::kTemperatureNotFinite},
  };
  for (const Case& c : cases) {
    const Outcome<Trace> cut = CutTrace(voltage, c.temperature, c.start, c.end);
    EXPECT_FALSE(cut.ok()) << c.start << ".." << c.end;
    EXPECT_EQ(cut.reason(), c.reason) << c.start << ".." << c.end;
  }
}

TEST(MakeTrace, RefusesUnequalLengthsAndNonNumbers) {
  const std::vector<double> signal{1, 2, 3};
  const std::vector<double> two{1, 2};
  const std::vector<double> bad{1, std::nan(""), 3};
  EXPECT_EQ(MakeTrace(signal, two).reason(), reason::kSeriesLengthsDiffer);
  EXPECT_EQ(MakeTrace(bad, signal).reason(), reason::kSignalNotFinite);
  EXPECT_EQ(MakeTrace(signal, bad).reason(), reason::kTemperatureNotFinite);
  const Outcome<Trace> made = MakeTrace(signal, signal, 10);
  ASSERT_TRUE(made.ok());
  // The third argument is the index of the first sample, so the time starts at 10 * 0.2 s.
  EXPECT_DOUBLE_EQ(made->time[0], 2.0);
}
