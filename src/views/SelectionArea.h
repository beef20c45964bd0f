#pragma once
// The area of the selected range that a waiting quantification fit receives
// when the chart completes a cut.

#include <cstdint>

class CKIVDoc;

// Plain sum of the signal in mV over samples m_cutStart..m_cutEnd, both ends
// included and the end held to the last sample, in single precision in index
// order, as an absolute value (mV × samples). -1 when no range is selected,
// 0 when the start is not below the end.
float SelectionPeakArea(const CKIVDoc& doc);
// What the fit receives: the area / 1000, truncated.
std::int32_t CutToFitValue(const CKIVDoc& doc);
