/*
 * Copies the selected range of samples out of the document and labels sample indexes with their
 * time.
 */
#include "ReportCurve.h"

#include <algorithm>

#include "CKIVDoc.h"
#include "InstrumentFigures.h"
#include "TimeLabel.h"

namespace {
template <typename T>
std::vector<T> Slice(const std::vector<T>& all, std::int64_t first, std::int64_t end) {
  end = std::min<std::int64_t>(end, static_cast<std::int64_t>(all.size()));
  // Also covers a start past the recorded samples: with 30 samples, a range of 10 to 50 yields 20
  // values and one of 40 to 50 none.
  if (first >= end) return {};
  return std::vector<T>(all.begin() + first, all.begin() + end);
}
}  // namespace

bool HasSelectedRange(const CKIVDoc& doc) {
  return doc.m_cutEnd >= 1;
}

ReportCurve CopyReportCurve(const CKIVDoc& doc) {
  ReportCurve curve;
  if (!HasSelectedRange(doc)) return curve;
  const std::int64_t first = std::max(doc.m_cutStart, 0);
  curve.voltage = Slice(doc.m_voltage, first, doc.m_cutEnd);
  curve.temperature = Slice(doc.m_temperature, first, doc.m_cutEnd);
  return curve;
}

QString SampleTimeLabel(std::int64_t index) {
  return TimeLabel(index / kSamplesPerSecond);
}
