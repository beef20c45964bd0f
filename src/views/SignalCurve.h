#pragma once
// The values that the chart's signal curve shows, by the document's unit:
// the detector signal in mV, or the derived concentration (%, ppm, or mg/m3
// through the molar mass). Reads the document; holds no copy.

#include <cstdint>

class CKIVDoc;

inline constexpr double kMolarVolume = 22.4;  // l/mol, converts ppm to mg/m3
inline constexpr double kMicrovoltsPerMv = 1000.0;

class SignalCurve {
 public:
  // concScale multiplies the concentration units (the opened-file chart's
  // display factor; 1 on the live chart).
  SignalCurve(const CKIVDoc& doc, float molarMass, float concScale);

  std::int64_t Count() const { return m_count; }
  double Value(std::int64_t i) const;

 private:
  const std::int32_t* m_voltage = nullptr;
  const float* m_concentration = nullptr;
  std::int64_t m_count = 0;
  double m_factor = 1.0;
};
