/*
 * Settles the document's unit once, in the constructor, as a pointer, a count and a factor, so
 * that reading a value is one multiplication. The pointers lead into the document's own arrays, so
 * a curve must not be used after those are resized or destroyed.
 */
#include "SignalCurve.h"

#include "CKIVDoc.h"

SignalCurve::SignalCurve(const CKIVDoc& doc, float molarMass, float concScale) {
  switch (doc.m_concUnit) {
    case 1:
    case 2:
      m_concentration = doc.m_concentration.data();
      m_count = static_cast<std::int64_t>(doc.m_concentration.size());
      m_factor = concScale;
      break;
    case 3:
      m_concentration = doc.m_concentration.data();
      m_count = static_cast<std::int64_t>(doc.m_concentration.size());
      m_factor = static_cast<double>(molarMass) / kConcentrationMolarVolume * concScale;
      break;
    default:  // voltage
      m_voltage = doc.m_voltage.data();
      m_count = static_cast<std::int64_t>(doc.m_voltage.size());
      m_factor = 1.0 / kMicrovoltsPerMv;
      break;
  }
}

double SignalCurve::Value(std::int64_t i) const {
  // Only the voltage unit sets this pointer.
  if (m_voltage) return m_voltage[i] * m_factor;
  return m_concentration[i] * m_factor;
}
