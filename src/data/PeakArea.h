#pragma once
// The peak area of a document's selected range (the peak cut on the chart),
// which every report and the quantification fit share; the sum itself is
// RangePeakArea (PeakAreaSum.h).
//
// Threads: any; plain functions of the document.

#include <cstdint>

class CKIVDoc;

// The area of samples m_cutStart..m_cutEnd of m_voltage (mV × samples). -1
// when no range is selected, 0 when the start is not below the end.
float SelectionPeakArea(const CKIVDoc& doc);
// What a waiting quantification fit receives when the chart completes a cut:
// the area / 1000, truncated.
std::int32_t CutToFitValue(const CKIVDoc& doc);
