/*
 * Applies the shared area sum to the document's voltages and cut bounds, keeping no state.
 */
#include "PeakArea.h"

#include "CKIVDoc.h"
#include "PeakAreaSum.h"

float SelectionPeakArea(const CKIVDoc& doc) {
  return analysis::RangePeakArea(doc.m_voltage, doc.m_cutStart, doc.m_cutEnd);
}

std::int32_t CutToFitValue(const CKIVDoc& doc) {
  return analysis::FitValueOfArea(SelectionPeakArea(doc));
}
