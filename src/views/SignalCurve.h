#pragma once
// The values that the chart's signal curve shows, by the document's unit:
// the detector signal in mV, or the derived concentration (%, ppm, or mg/m3
// through the molar mass). Reads the document; holds no copy.

#include <cstdint>

#include "SignalUnits.h"

class CKIVDoc;

class SignalCurve {
 public:
  // concScale multiplies the concentration units (the opened-file chart's
  // display factor; 1 on the live chart).
  SignalCurve(const CKIVDoc& doc, float molarMass, float concScale);

  std::int64_t Count() const { return m_count; }
  double Value(std::int64_t i) const;
  // Calls f with the series the curve reads (µV as int32 or concentrations
  // as float, Count() of them); ValueOf turns one of its values into the
  // value shown, so that a caller can look at the stored values first.
  template <class F>
  void WithValues(F f) const {
    if (m_voltage) {
      f(m_voltage);
    } else {
      f(m_concentration);
    }
  }
  template <class T>
  double ValueOf(T stored) const {
    return stored * m_factor;
  }

 private:
  const std::int32_t* m_voltage = nullptr;
  const float* m_concentration = nullptr;
  std::int64_t m_count = 0;
  double m_factor = 1.0;
};
