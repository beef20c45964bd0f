#include "Concentration.h"

#include "CKIVDoc.h"
#include "SignalUnits.h"

void DeriveConcentration(CKIVDoc& doc) {
  if (!doc.m_concentration.empty()) return;
  doc.m_concentration.reserve(doc.m_voltage.size());
  constexpr float kPerMv = static_cast<float>(kMicrovoltsPerMv);
  for (std::int32_t v : doc.m_voltage)
    doc.m_concentration.push_back(static_cast<float>(v) / kPerMv * doc.m_fitK + doc.m_fitB);
}
