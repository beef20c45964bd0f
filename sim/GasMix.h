#pragma once
// Gas compositions inside the simulated instrument.
//
// The flow module knows a gas only by its instrument gas code, and several
// gases share a code, so each code stands for one representative gas:
// 1 N2 (also air, CO, HCl, HBr), 2 Ar (also He, Ne, Kr, Xe), 3 NH3 (also
// CH4), 4 H2, 5 CO2, 6 NO, 7 NO2, 8 O2, 9 SO2, 10 C3H4, 11 C2H6, 12 C3H8.
// Any other code reads as Ar, the instrument's inert gas.
//
// A GasMix holds one number per gas: amounts in ml (at 0 ℃ and 1 atm, the
// conditions the reports assume) or, for a stream, amounts per ml of stream
// (mole fractions).

#include <array>

namespace kivsim {

enum class Gas { N2, Ar, NH3, H2, CO2, NO, NO2, O2, SO2, C3H4, C2H6, C3H8 };
inline constexpr int kGasCount = 12;
inline constexpr double kMlPerMmol = 22.414;  // molar volume at 0 ℃, 1 atm

struct GasMix {
  std::array<double, kGasCount> amount{};

  double& operator[](Gas g) { return amount[static_cast<int>(g)]; }
  double operator[](Gas g) const { return amount[static_cast<int>(g)]; }
  double Total() const;
  GasMix Scaled(double factor) const;
  GasMix& operator+=(const GasMix& other);
  // The same mix with amounts that add up to 1; all Ar when empty.
  GasMix Normalized() const;
  static GasMix Pure(Gas g, double amount = 1.0);
};

Gas GasOfCode(int code);
const char* GasName(Gas g);
// Mole fractions of a flow channel's two-gas mixture, gas A at percentA and
// gas B at percentB; gas A alone when the shares add up to nothing.
GasMix ChannelMix(int gasA, int percentA, int gasB, int percentB);
// Thermal conductivity of a stream in mW/(m·K), from its normalised
// composition with a linear mixing rule (so the detector answers linearly
// to the small concentrations of a pulse or a peak).
double Conductivity(const GasMix& mix);

}  // namespace kivsim
