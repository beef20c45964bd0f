// The exports print times and tenths from integers and round the
// spreadsheet's temperatures without text; each must give what printf's
// "%.1f" (FormatFixed) gives, for every float and every sample index.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "CompareSpreadsheet.h"
#include "QStringPrinter.h"
#include "TextExports.h"

namespace {

std::vector<float> AwkwardAndRandomFloats() {
  std::vector<float> values{0.0f,  -0.0f, 0.05f, -0.05f, 0.25f,  -0.25f,         25.25f, 25.35f,
                            0.15f, 0.45f, 1e17f, 1e18f,  -1e19f, 3.40282347e38f, 1e-45f};
  // Quarters are exact in binary, so every odd k is a true tie at one decimal: k = 1 gives 0.25,
  // halfway between 0.2 and 0.3.
  for (int k = -2000; k <= 2000; ++k) values.push_back(static_cast<float>(k) * 0.25f);
  std::mt19937 random(5);
  // Random bit patterns reach NaN, infinities and denormals too. The fixed seed gives the same
  // values on each run.
  for (int i = 0; i < 300'000; ++i) values.push_back(std::bit_cast<float>(std::uint32_t(random())));
  return values;
}

TEST(ExportFormatting, TenthsAreThoseOfPrintf) {
  for (const float value : AwkwardAndRandomFloats()) {
    // The formatter returns the end of what it wrote, which gives the length without a terminating
    // zero.
    char buffer[kRowNumberChars];
    const QString mine = QString::fromLatin1(buffer, FormatTenths(buffer, value) - buffer);
    ASSERT_EQ(mine, FormatFixed(value, 1)) << std::bit_cast<std::uint32_t>(value);
  }
}

TEST(ExportFormatting, SampleTimesAreThoseOfPrintf) {
  std::vector<std::int64_t> indices;
  for (std::int64_t i = 0; i < 200'000; ++i) indices.push_back(i);
  // The index is 64 bits wide, so the step past INT32_MAX that ends the loop does not overflow.
  for (std::int64_t i = INT32_MAX - 100'000LL; i <= INT32_MAX; ++i) indices.push_back(i);
  for (const std::int64_t i :
       {std::int64_t{1} << 40, (std::int64_t{1} << 40) - 1, std::int64_t{-3}})
    indices.push_back(i);
  for (const std::int64_t i : indices) {
    char buffer[kRowNumberChars];
    const QString mine = QString::fromLatin1(buffer, FormatSampleTime(buffer, i) - buffer);
    ASSERT_EQ(mine, FormatFixed(static_cast<double>(i) * kSampleSeconds, 1)) << i;
  }
}

TEST(ExportFormatting, SpreadsheetTenthsAreWhatTheTextReadsBackAs) {
  for (const float value : AwkwardAndRandomFloats()) {
    // NaN and infinities have no tenths to compare.
    if (!std::isfinite(value)) continue;
    const double expected = FormatFixed(value, 1).toDouble();
    // Bits are compared because 0.0 == -0.0 would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundedToTenths(value)),
              std::bit_cast<std::uint64_t>(expected))
        << std::bit_cast<std::uint32_t>(value);
  }
}

}  // namespace
