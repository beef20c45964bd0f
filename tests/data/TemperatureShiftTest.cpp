#include "TemperatureShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CKIVDoc.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(TemperatureShiftTest, MovesEverySampleAndStopsAtTheChartsRange) {
  struct Case {
    const char* name;
    ShiftDirection direction;
    float degrees;
    std::vector<float> before;
    std::vector<float> after;
  };
  const Case cases[] = {
      {"right caps at 1200",
       ShiftDirection::Right,
       10.0f,
       {25.0f, 1195.0f, 1190.0f},
       {35.0f, 1200.0f, 1200.0f}},
      // A run that starts in the cold trap's range keeps its shape below 0 ℃.
      {"right below 0",
       ShiftDirection::Right,
       5.0f,
       {-80.0f, -2.0f, 3.0f, 100.0f},
       {-75.0f, 3.0f, 8.0f, 105.0f}},
      {"left below 0",
       ShiftDirection::Left,
       5.0f,
       {-80.0f, -2.0f, 3.0f, 100.0f},
       {-85.0f, -7.0f, -2.0f, 95.0f}},
      {"left stops at -200", ShiftDirection::Left, 10.0f, {-195.0f, 5.0f}, {-200.0f, -5.0f}},
      {"zero changes nothing",
       ShiftDirection::Right,
       0.0f,
       {0.0f, 25.5f, 1200.0f},
       {0.0f, 25.5f, 1200.0f}},
      {"largest shift", ShiftDirection::Left, 50.0f, {100.0f}, {50.0f}},
      {"a tenth", ShiftDirection::Right, 0.1f, {25.0f}, {25.0f + 0.1f}},
      // A sample already beyond the bound it moves towards is not pulled back.
      {"above 1200 stays", ShiftDirection::Right, 10.0f, {1250.0f}, {1250.0f}},
      {"below -200 stays", ShiftDirection::Left, 10.0f, {-250.0f}, {-250.0f}},
      {"below -200 rises", ShiftDirection::Right, 10.0f, {-250.0f}, {-240.0f}},
      {"empty", ShiftDirection::Left, 10.0f, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKIVDoc doc;
    doc.m_temperature = c.before;
    doc.m_voltage.assign(c.before.size(), 1500);
    ShiftTemperatures(doc, c.direction, c.degrees);
    EXPECT_EQ(doc.m_temperature, c.after);
    EXPECT_EQ(doc.m_voltage, std::vector<std::int32_t>(c.before.size(), 1500));
  }
}

// A damaged file may hold non-finite temperatures: they stay as they are and
// the shift does not spread them to their neighbours.
TEST(TemperatureShiftTest, LeavesNonFiniteSamplesAsTheyAre) {
  for (ShiftDirection direction : {ShiftDirection::Left, ShiftDirection::Right}) {
    CKIVDoc doc;
    doc.m_temperature = {kNaN, 100.0f, kInf, -kInf};
    ShiftTemperatures(doc, direction, 10.0f);
    EXPECT_TRUE(std::isnan(doc.m_temperature[0]));
    EXPECT_EQ(doc.m_temperature[1], direction == ShiftDirection::Left ? 90.0f : 110.0f);
    EXPECT_EQ(doc.m_temperature[2], kInf);
    EXPECT_EQ(doc.m_temperature[3], -kInf);
  }
}

TEST(TemperatureShiftTest, AcceptsZeroToFiftyDegreesOnly) {
  struct Case {
    float degrees;
    bool valid;
  };
  const Case cases[] = {{0.0f, true},   {50.0f, true},  {0.1f, true},   {-0.1f, false},
                        {-1.0f, false}, {50.1f, false}, {60.0f, false}, {kNaN, false},
                        {kInf, false},  {-kInf, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(IsValidTemperatureShift(c.degrees), c.valid);
  }
  // Whatever the caller passes, an invalid shift never reaches the samples.
  CKIVDoc doc;
  doc.m_temperature = {100.0f};
  for (float degrees : {60.0f, -1.0f, kNaN, kInf}) {
    ShiftTemperatures(doc, ShiftDirection::Right, degrees);
    ShiftTemperatures(doc, ShiftDirection::Left, degrees);
  }
  EXPECT_EQ(doc.m_temperature, std::vector<float>{100.0f});
}

// The samples kept for "恢复" are shifted too, so restoring them after a
// shift puts back a curve without a step at the restored range.
TEST(TemperatureShiftTest, ShiftsTheSamplesKeptForRestore) {
  CKIVDoc doc;
  doc.m_voltage = {1, 2, 3, 4, 5};
  doc.m_temperature = {100.0f, 110.0f, 120.0f, 130.0f, 140.0f};
  doc.m_cutStart = 1;
  doc.m_cutEnd = 3;
  doc.DeleteSelection();
  ShiftTemperatures(doc, ShiftDirection::Right, 5.0f);
  doc.RestoreDeleted();
  EXPECT_EQ(doc.m_temperature, (std::vector<float>{105.0f, 115.0f, 125.0f, 135.0f, 145.0f}));
  EXPECT_EQ(doc.m_voltage, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

}  // namespace
