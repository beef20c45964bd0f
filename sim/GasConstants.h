#pragma once
// The physical constants of the simulator's gases and samples, each once.
//
// The simulator keeps its own rather than the program's: it stands for the
// real instrument and chemistry and shares no code with the program (only
// the default ports), so that a figure the program gets wrong shows up as a
// difference against it instead of being repeated by it.

namespace kivsim {

// Gas amounts are counted at 0 ℃ and 1 atm, the conditions the reports assume.
inline constexpr double kKelvinOffset = 273.15;  // K at 0 ℃
inline constexpr double kNormalKPa = 101.325;    // kPa, 1 atm
inline constexpr double kMlPerMmol = 22.414;     // molar volume at 0 ℃, 1 atm
inline constexpr double kGasConstant = 8.314;    // J/(mol·K)

}  // namespace kivsim
