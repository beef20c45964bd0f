/*
 * Checks the arithmetic of a pulse chemisorption report, from peak areas to volumes, amount
 * adsorbed, dispersion, metal surface and particle size. The results form a chain of optional
 * values: an unusable input leaves unset the results that depend on it, while the others are still
 * given. Most tests start from one platinum example and change a single input, so a difference can
 * be traced to that input. The rest cover the metal table and the conversions between text fields,
 * areas and numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "PulseReport.h"
#include "QStringPrinter.h"
#include "ReportText.h"

namespace {

// The platinum sample of the worked example: five pulses of 0.5 ml on 0.1 g,
// 3000 area units left over from 1000 per pulse.
PulseInputs PlatinumExample() {
  const MetalRow platinum = MetalTableRow(0);
  PulseInputs in;
  in.stdPeakArea = 1000;
  in.stdPeakVolume = 0.5f;
  in.residualArea = 3000;
  in.pulseCount = QStringLiteral("5");
  // Passed as text, as the other fields are; this becomes "0.100000".
  in.weight = WeightText(0.1f);
  in.massFraction = QStringLiteral("1");
  in.stoichiometry = QStringLiteral("0.6667");
  in.atomicMass = platinum.atomicMass;
  in.crossSection = platinum.crossSection;
  in.density = platinum.density;
  return in;
}

// The chain in numbers: 3000 / 1000 × 0.5 ml = 1.5 ml left over, 5 × 0.5 − 1.5 = 1.0 ml adsorbed,
// and 1.0 / 0.1 g = 10 ml per gram.
TEST(PulseReportTest, WorkedPlatinumExample) {
  const PulseResults r = ComputePulseResults(PlatinumExample(), 0.0f);
  // The fallback of -1 makes an unset result fail the comparison instead of reading an empty
  // optional.
  EXPECT_FLOAT_EQ(r.residualVolume.value_or(-1), 1.5f);
  EXPECT_FLOAT_EQ(r.adsorbedVolume.value_or(-1), 1.0f);
  EXPECT_FLOAT_EQ(r.amountMl.value_or(-1), 10.0f);
  // The division by the molar volume is in double, then rounded once.
  EXPECT_EQ(r.amountMmol.value_or(-1), static_cast<float>(10.0 / 22.414));
  EXPECT_NEAR(r.amountMmol.value_or(-1), 0.44615f, 1e-5);
  EXPECT_NEAR(r.dispersion.value_or(-1), 0.058f, 5e-4);
  // The surface counts the atoms that F gives, as D does.
  EXPECT_NEAR(r.surfaceArea.value_or(-1), 15.94f, 0.005);
  // 50000 / (15.94 × 21.45) is about 146.3, with the surface from the line above and platinum's
  // density.
  EXPECT_NEAR(r.particleSize.value_or(-1), 146.3f, 0.05);
}

// D and S count the same surface atoms, so S / D is N_A × sigma / M for any
// F, and d follows S: twice the atoms, half the particle.
TEST(PulseReportTest, SurfaceAreaAndParticleSizeAgreeWithTheDispersion) {
  // About 274.6, the surface per gram of metal if all its atoms were exposed. The factor 602000 is
  // 6.02e23 atoms per mole times 1e-18 square metres per square nanometre.
  const double perDispersion = 602000.0 * 0.089 / 195.08;
  const struct {
    const char* factor;
    float surface;
  } cases[] = {{"0.5", 11.9519f}, {"0.6667", 15.9367f}, {"1", 23.9038f}, {"2", 47.8076f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    PulseInputs in = PlatinumExample();
    in.stoichiometry = QString::fromUtf8(c.factor);
    const PulseResults r = ComputePulseResults(in, 0.0f);
    // The values are dereferenced below, which is undefined for an empty optional, so the test
    // must stop here if one is unset.
    ASSERT_TRUE(r.dispersion && r.surfaceArea && r.particleSize);
    EXPECT_NEAR(*r.surfaceArea, c.surface, 0.001);
    EXPECT_NEAR(*r.surfaceArea / *r.dispersion, perDispersion, 1e-3 * perDispersion);
    // The product stays at 50000 for each factor: with F = 1, 97.52 × 23.9038 × 21.45 gives that
    // again.
    EXPECT_NEAR(*r.particleSize * *r.surfaceArea * 21.45f, 50000.0f, 1.0f);
  }
}

// 6000 area units are 3.0 ml, more than the 2.5 ml dosed. The result of -0.5 ml is kept, not
// clamped to 0 or left unset.
TEST(PulseReportTest, ResidualAboveAllPulsesGivesNegativeAdsorbedVolume) {
  PulseInputs in = PlatinumExample();
  in.residualArea = 6000;
  const PulseResults r = ComputePulseResults(in, 0.0f);
  EXPECT_FLOAT_EQ(r.adsorbedVolume.value_or(0), -0.5f);
  EXPECT_FLOAT_EQ(r.amountMl.value_or(0), -5.0f);
}

// The flags say which results must still be set after the change. The first two each stand for a
// pair: both volumes, and the amount in ml and in mmol.
struct SkipCase {
  const char* name;
  std::function<void(PulseInputs&)> change;
  bool volumes, amounts, dispersion, surface, size;
};

TEST(PulseReportTest, SkippedStepsLeaveTheirResultsUnset) {
  // The rows follow the chain. Without volumes nothing follows, and without a weight only the
  // volumes remain. The atomic mass enters the dispersion alone, so surface and size survive its
  // loss, and the density enters the size alone.
  const SkipCase cases[] = {
      {"no calibration area", [](PulseInputs& in) { in.stdPeakArea = 0; }, false, false, false,
       false, false},
      {"no calibration volume", [](PulseInputs& in) { in.stdPeakVolume = -0.5f; }, false, false,
       false, false, false},
      {"no pulses", [](PulseInputs& in) { in.pulseCount = QStringLiteral("none"); }, false, false,
       false, false, false},
      {"no residual area", [](PulseInputs& in) { in.residualArea = -1; }, false, false, false,
       false, false},
      {"weight 0", [](PulseInputs& in) { in.weight = QStringLiteral("0.000000"); }, true, false,
       false, false, false},
      {"mass fraction 0", [](PulseInputs& in) { in.massFraction.clear(); }, true, true, false,
       false, false},
      // No surface atoms counted: no S, and no S shown yet for d.
      {"stoichiometry 0", [](PulseInputs& in) { in.stoichiometry = QStringLiteral("0"); }, true,
       true, false, false, false},
      {"atomic mass negative", [](PulseInputs& in) { in.atomicMass = QStringLiteral("-1"); }, true,
       true, false, true, true},
      {"density 0", [](PulseInputs& in) { in.density = QStringLiteral("x"); }, true, true, true,
       true, false},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    PulseInputs in = PlatinumExample();
    c.change(in);
    // A shown surface of 0 gives the particle size nothing to fall back on, so it depends on the
    // computed surface here.
    const PulseResults r = ComputePulseResults(in, 0.0f);
    EXPECT_EQ(r.residualVolume.has_value(), c.volumes);
    EXPECT_EQ(r.adsorbedVolume.has_value(), c.volumes);
    EXPECT_EQ(r.amountMl.has_value(), c.amounts);
    EXPECT_EQ(r.amountMmol.has_value(), c.amounts);
    EXPECT_EQ(r.dispersion.has_value(), c.dispersion);
    EXPECT_EQ(r.surfaceArea.has_value(), c.surface);
    EXPECT_EQ(r.particleSize.has_value(), c.size);
  }
}

// The second argument is the surface already shown, used when none can be computed. With 100 the
// size is 50000 / 100 / 21.45, about 23.31, while the surface itself stays unset.
TEST(PulseReportTest, ParticleSizeUsesTheShownSurfaceWhenNoCrossSection) {
  PulseInputs in = PlatinumExample();
  in.crossSection = QStringLiteral("0");
  EXPECT_FALSE(ComputePulseResults(in, 0.0f).particleSize.has_value());
  const PulseResults r = ComputePulseResults(in, 100.0f);
  EXPECT_FALSE(r.surfaceArea.has_value());
  EXPECT_FLOAT_EQ(r.particleSize.value_or(-1), 50000.0f / 100.0f / 21.45f);
}

TEST(PulseReportTest, MetalTableWithNickelForAnyOtherIndex) {
  EXPECT_EQ(MetalTableRow(0).name, QStringLiteral("铂"));
  EXPECT_EQ(MetalTableRow(1).atomicMass, QStringLiteral("106.420"));
  EXPECT_EQ(MetalTableRow(2).crossSection, QStringLiteral("0.091"));
  EXPECT_EQ(MetalTableRow(2).density, QStringLiteral("12.41"));
  // Index 3 is nickel's own row; indexes outside the table, negative ones included, give the same
  // row instead of failing.
  for (int index : {3, -1, 4, 99}) {
    const MetalRow row = MetalTableRow(index);
    EXPECT_EQ(row.name, QStringLiteral("镍"));
    EXPECT_EQ(row.atomicMass, QStringLiteral("58.690"));
    EXPECT_EQ(row.crossSection, QStringLiteral("0.0649"));
    EXPECT_EQ(row.density, QStringLiteral("8.9"));
  }
}

TEST(PulseReportTest, TextFieldsReadTheirLeadingNumber) {
  // Reading skips leading blanks and stops at the first character that does not fit, and text
  // without a number gives 0. So "-3.5e2x" is -3 as an integer, which ends at the point, but -350
  // as a number. An exponent counts only with digits, integers out of range stop at the limits,
  // and neither "inf" nor hexadecimal is read.
  const struct {
    const char* text;
    std::int32_t integer;
    double number;
  } cases[] = {
      {"5", 5, 5.0},
      {"  12abc", 12, 12.0},
      {"-3.5e2x", -3, -350.0},
      {"+7", 7, 7.0},
      {".5", 0, 0.5},
      {"1e", 1, 1.0},
      {"2.e+1g", 2, 20.0},
      {"abc", 0, 0.0},
      {"", 0, 0.0},
      {"-", 0, 0.0},
      {".", 0, 0.0},
      {"inf", 0, 0.0},
      {"0x10", 0, 0.0},
      {"99999999999", INT32_MAX, 99999999999.0},
      {"-99999999999", INT32_MIN, -99999999999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingInteger(QString::fromUtf8(c.text)), c.integer);
    EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.number);
  }
  EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("0.25克")), 0.25);
}

TEST(PulseReportTest, WeightTextAndAreaAsInteger) {
  EXPECT_EQ(WeightText(0.1f), QStringLiteral("0.100000"));
  EXPECT_EQ(WeightText(0.0f), QStringLiteral("0.000000"));
  // The fraction is cut off, not rounded. The last two cases need handling of their own, since
  // converting a float that is out of range or NaN to an integer is undefined in C++.
  EXPECT_EQ(AreaAsInteger(3000.9f), 3000);
  EXPECT_EQ(AreaAsInteger(-1.0f), -1);
  EXPECT_EQ(AreaAsInteger(1e20f), INT32_MAX);
  EXPECT_EQ(AreaAsInteger(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
