#include "PeakArea.h"

#include <algorithm>
#include <cmath>

#include "CKIVDoc.h"
#include "SignalUnits.h"

namespace {
constexpr float kFitAreaDivisor = 1000.0f;
}  // namespace

float SelectionPeakArea(const CKIVDoc& doc) {
  if (doc.m_cutEnd == 0) return -1.0f;
  if (doc.m_cutStart >= doc.m_cutEnd) return 0.0f;
  const std::int64_t first = std::max(doc.m_cutStart, 0);
  const std::int64_t last =
      std::min<std::int64_t>(doc.m_cutEnd, static_cast<std::int64_t>(doc.m_voltage.size()) - 1);
  float sum = 0.0f;
  for (std::int64_t i = first; i <= last; ++i) {
    sum = static_cast<float>(static_cast<double>(sum) +
                             doc.m_voltage[static_cast<std::size_t>(i)] / kMicrovoltsPerMv);
  }
  return std::fabs(sum);
}

std::int32_t CutToFitValue(const CKIVDoc& doc) {
  // Truncated toward zero, and held inside int32 for absurd curves.
  const double value = std::trunc(SelectionPeakArea(doc) / kFitAreaDivisor);
  return static_cast<std::int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}
