#pragma once
// The physical constants the reports and the analysis compute with, each with its unit and in
// the figures the results are defined with: a stored or printed result
// depends on the exact value, so none is to be refined on its own.

// Standard conditions of a gas volume: 0 ℃ and one atmosphere.
inline constexpr double kKelvinOffset = 273.15;        // K at 0 ℃
inline constexpr double kNormalPressureKPa = 101.325;  // kPa
inline constexpr double kMolarVolumeLitres = 22.414;   // l/mol (= ml/mmol) at those conditions
inline constexpr double kMlPerLitre = 1000.0;
// The detector signal is recorded in microvolts and computed with in millivolts.
inline constexpr double kMicrovoltsPerMv = 1000.0;
// The rounded molar volume by which a volume concentration becomes a mass
// concentration: ppm × g/mol ÷ 22.4 = mg/m³ (charts, exports, concentration
// report).
inline constexpr double kConcentrationMolarVolume = 22.4;  // l/mol

inline constexpr double kAvogadro = 6.02e23;         // 1/mol, to the figures the surface area uses
inline constexpr double kGasConstant = 8.314462618;  // J/(mol·K)
