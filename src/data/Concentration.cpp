#include "Concentration.h"

#include <cmath>

#include "CKIVDoc.h"
#include "SignalUnits.h"

namespace {
struct ScaleRow {
  float from;
  float scale;
  const char* label;
  const char* label2;
};

// Compared in single precision.
constexpr ScaleRow kUpperRows[] = {
    {100000.0f, 0.0001f, "*10^6", "*10^10"}, {10000.0f, 0.001f, "*10^5", "*10^9"},
    {1000.0f, 0.01f, "*10000", "*10^8"},     {100.0f, 0.1f, "*1000", "*10^7"},
    {10.0f, 1.0f, "*100", "*10^6"},          {1.0f, 10.0f, "*10", "*10^5"},
};

// Compared in double: a float such as 0.01f lies just below 0.01.
struct LowerRow {
  double from;
  float scale;
  const char* label;
  const char* label2;
};
constexpr LowerRow kLowerRows[] = {
    {0.1, 100.0f, "", "*10000"},
    {0.01, 1000.0f, "*0.1", "*1000"},
    {0.001, 10000.0f, "*0.01", "*100"},
};
constexpr ScaleRow kSmallest = {0.0f, 100000.0f, "*0.001", "*10"};

template <typename Row>
ConcentrationScale ScaleOf(const Row& row) {
  return {row.scale, QString::fromUtf8(row.label), QString::fromUtf8(row.label2)};
}
}  // namespace

ConcentrationScale ConcentrationScaleFor(std::span<const float> curve) {
  float largest = 0.0f;
  for (float c : curve)
    if (c > largest) largest = c;  // a NaN never compares greater
  for (const ScaleRow& row : kUpperRows)
    if (largest >= row.from) return ScaleOf(row);
  for (const LowerRow& row : kLowerRows)
    if (static_cast<double>(largest) >= row.from) return ScaleOf(row);
  return ScaleOf(kSmallest);
}

bool HasConcentrationCalibration(const CKIVDoc& doc) {
  return doc.m_fitK != 0.0f && std::isfinite(doc.m_fitK) && std::isfinite(doc.m_fitB);
}

void DeriveConcentration(CKIVDoc& doc) {
  doc.m_concentration.clear();
  doc.m_concentration.reserve(doc.m_voltage.size());
  constexpr float kPerMv = static_cast<float>(kMicrovoltsPerMv);
  for (std::int32_t v : doc.m_voltage)
    doc.m_concentration.push_back(static_cast<float>(v) / kPerMv * doc.m_fitK + doc.m_fitB);
  const ConcentrationScale scale = ConcentrationScaleFor(doc.m_concentration);
  doc.m_concScale = scale.scale;
  doc.m_concScaleLabel = scale.label;
  doc.m_concScaleLabel2 = scale.label2;
}
