#pragma once
// The peak area of a document's selected range (the peak cut on the chart),
// which every report and the quantification fit share. The signal is summed
// as recorded: no baseline, drift correction or smoothing.
//
// Threads: any; plain functions of the document.

#include <cstdint>

class CKIVDoc;

// Plain sum of the signal in mV over samples m_cutStart..m_cutEnd, both ends
// included and the end held to the last sample, in single precision in index
// order, as an absolute value (mV × samples). -1 when no range is selected,
// 0 when the start is not below the end.
float SelectionPeakArea(const CKIVDoc& doc);
// What a waiting quantification fit receives when the chart completes a cut:
// the area / 1000, truncated.
std::int32_t CutToFitValue(const CKIVDoc& doc);
