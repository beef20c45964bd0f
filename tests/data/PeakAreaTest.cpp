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

}  // namespace
