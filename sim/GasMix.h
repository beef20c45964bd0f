#pragma once
// Gas compositions inside the simulated instrument.
//
// The flow module knows a gas only by its instrument gas code, and several
// gases share a code, so each code stands for one representative gas:
// 1 N2 (also air, CO, HCl, HBr), 2 Ar (also He, Ne, Kr, Xe), 3 NH3 (also
// CH4), 4 H2, 5 CO2, 6 NO, 7 NO2, 8 O2, 9 SO2, 10 C3H4, 11 C2H6, 12 C3H8.
// Code 2 stands for the inert gas the simulator is told the instrument uses
// (Ar unless told He); any other code reads as that inert gas too. He has no
// code of its own, so it comes after the coded gases.
//
// A GasMix holds one number per gas: amounts in ml (at 0 ℃ and 1 atm, the
// conditions the reports assume) or, for a stream, amounts per ml of stream
// (mole fractions).

#include <array>

#include "GasConstants.h"

namespace kivsim {

enum class Gas { N2, Ar, NH3, H2, CO2, NO, NO2, O2, SO2, C3H4, C2H6, C3H8, He };
inline constexpr int kGasCount = 13;
inline constexpr int kCodedGases = 12;  // codes 1..12 name the first twelve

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

// inert: what code 2 (and any unknown code) stands for, Ar or He.
Gas GasOfCode(int code, Gas inert = Gas::Ar);
const char* GasName(Gas g);
// Mole fractions of a flow channel's two-gas mixture, gas A at percentA and
// gas B at percentB; gas A alone when the shares add up to nothing.
GasMix ChannelMix(int gasA, int percentA, int gasB, int percentB, Gas inert = Gas::Ar);
// Thermal conductivity of a stream in mW/(m·K), from its normalised
// composition, near room temperature. Real mixtures follow Wassiljewa's rule
// with Mason and Saxena's coefficients (from each gas's viscosity and molar
// mass): a light gas in a heavy one adds less than its share, so the
// detector's answer bends (H2 in Ar: the slope at 10 % is 10 % above the
// slope at 0 %). LinearConductivity is the plain weighted mean.
double Conductivity(const GasMix& mix);
double LinearConductivity(const GasMix& mix);
inline double Conductivity(const GasMix& mix, bool nonlinear) {
  return nonlinear ? Conductivity(mix) : LinearConductivity(mix);
}

}  // namespace kivsim
