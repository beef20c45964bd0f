#include "Concentration.h"

#include "CKIVDoc.h"

void DeriveConcentration(CKIVDoc& doc) {
  if (!doc.m_concentration.empty()) return;
  doc.m_concentration.reserve(doc.m_voltage.size());
  for (std::int32_t v : doc.m_voltage)
    doc.m_concentration.push_back(static_cast<float>(v) / 1000.0f * doc.m_fitK + doc.m_fitB);
}
