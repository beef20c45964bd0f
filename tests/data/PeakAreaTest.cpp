#include "PeakArea.h"

#include <gtest/gtest.h>

#include "CKIVDoc.h"

namespace {

TEST(PeakAreaTest, SumsTheSignalOverTheRangeBothEndsIncluded) {
  CKIVDoc doc;
  doc.m_voltage = {1'000'000, 2'000'000, 1'500'000, 3'000'000, -9'000'000};
  doc.m_temperature.assign(doc.m_voltage.size(), 20.0f);
  doc.m_cutEnd = 0;
  EXPECT_FLOAT_EQ(SelectionPeakArea(doc), -1.0f);
  doc.m_cutStart = 2;
  doc.m_cutEnd = 2;
  EXPECT_FLOAT_EQ(SelectionPeakArea(doc), 0.0f);
  doc.m_cutStart = 3;
  doc.m_cutEnd = 1;  // clicked right to left
  EXPECT_FLOAT_EQ(SelectionPeakArea(doc), 0.0f);
  doc.m_cutStart = 1;
  doc.m_cutEnd = 2;
  EXPECT_FLOAT_EQ(SelectionPeakArea(doc), 3500.0f);  // mV × samples
  EXPECT_EQ(CutToFitValue(doc), 3);
  doc.m_cutStart = 3;
  doc.m_cutEnd = 40;                                 // beyond the last sample: up to it
  EXPECT_FLOAT_EQ(SelectionPeakArea(doc), 6000.0f);  // |3000 − 9000|
  EXPECT_EQ(CutToFitValue(doc), 6);
}

// Every report was computed with a float running sum in index order; a
// double sum, or the small samples first, would give other areas for the
// same peak. After 2000 mV a float cannot hold another 0.001 mV.
TEST(PeakAreaTest, SumsInSinglePrecisionInIndexOrder) {
  CKIVDoc doc;
  doc.m_voltage.assign(1001, 1);  // 1 µV each
  doc.m_voltage[0] = 2'000'000'000;
  doc.m_temperature.assign(doc.m_voltage.size(), 20.0f);
  doc.m_cutStart = 0;
  doc.m_cutEnd = 1000;
  EXPECT_EQ(SelectionPeakArea(doc), 2'000'000.0f);  // a double sum gives 2000001
}

}  // namespace
