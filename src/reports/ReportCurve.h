#pragma once
// The report curve: a report page's own copy of the samples of the range cut
// on the chart. Later cuts do not change it.
//
// Threads: any; plain data and functions.

#include <QString>
#include <cstdint>
#include <vector>

class CKIVDoc;

struct ReportCurve {
  std::vector<std::int32_t> voltage;  // µV
  std::vector<float> temperature;     // ℃, same index as voltage
  bool Empty() const { return voltage.empty(); }
  int Size() const { return static_cast<int>(voltage.size()); }
};

// Samples m_cutStart up to, not including, m_cutEnd, held to the recorded
// samples. Empty when no range is selected or the start is not below the end.
ReportCurve CopyReportCurve(const CKIVDoc& doc);
// Whether a report page opened on this document may save: a range exists.
bool HasSelectedRange(const CKIVDoc& doc);
// The time axis label of a sample index, five samples to the second.
QString SampleTimeLabel(std::int64_t index);
