/*
 * Turns the flow module's gas codes and percentages into amounts per gas, and estimates how well
 * such a mix conducts heat. ChannelMix resolves codes through GasOfCode; both conductivity
 * functions normalise their input first, so they accept amounts in ml as well as fractions. The
 * property tables are indexed by the Gas enum and have to keep its order.
 */
#include "GasMix.h"

#include <cmath>

namespace kivsim {
namespace {

constexpr int kFirstCode = 1;

// Near room temperature, mW/(m·K).
constexpr std::array<double, kGasCount> kConductivity = {
    25.8,   // N2
    17.7,   // Ar
    24.4,   // NH3
    180.5,  // H2
    16.6,   // CO2
    25.9,   // NO
    15.0,   // NO2
    26.3,   // O2
    9.6,    // SO2
    16.0,   // C3H4
    21.3,   // C2H6
    18.0,   // C3H8
    151.3,  // He
};

// Viscosity near room temperature, µPa·s, for the mixing rule.
constexpr std::array<double, kGasCount> kViscosity = {
    17.8, 22.6, 10.1, 8.9, 14.9, 19.0, 14.0, 20.6, 12.8, 8.6, 9.4, 8.2, 19.8,
};

// Molar mass, g/mol.
constexpr std::array<double, kGasCount> kMolarMass = {
    28.01, 39.95, 17.03, 2.016, 44.01, 30.01, 46.01, 32.00, 64.07, 40.06, 30.07, 44.10, 4.003,
};

constexpr std::array<const char*, kGasCount> kNames = {
    "N2", "Ar", "NH3", "H2", "CO2", "NO", "NO2", "O2", "SO2", "C3H4", "C2H6", "C3H8", "He"};

// Mason and Saxena's coefficient: how much gas j hinders conduction by gas i.
double Phi(int i, int j) {
  // For i equal to j both ratios are 1 and the result is 2 × 2 / sqrt(16) = 1, so a pure gas keeps
  // its table conductivity.
  const double viscosities = std::sqrt(kViscosity[i] / kViscosity[j]);
  const double masses = std::pow(kMolarMass[j] / kMolarMass[i], 0.25);
  const double top = 1.0 + viscosities * masses;
  return top * top / std::sqrt(8.0 * (1.0 + kMolarMass[i] / kMolarMass[j]));
}

struct PhiTable {
  std::array<std::array<double, kGasCount>, kGasCount> value{};
  PhiTable() {
    for (int i = 0; i < kGasCount; ++i)
      for (int j = 0; j < kGasCount; ++j) value[i][j] = Phi(i, j);
  }
};

}  // namespace

double GasMix::Total() const {
  double sum = 0;
  for (double a : amount) sum += a;
  return sum;
}

GasMix GasMix::Scaled(double factor) const {
  GasMix out = *this;
  for (double& a : out.amount) a *= factor;
  return out;
}

GasMix& GasMix::operator+=(const GasMix& other) {
  for (int i = 0; i < kGasCount; ++i) amount[i] += other.amount[i];
  return *this;
}

GasMix GasMix::Normalized() const {
  const double total = Total();
  return total > 0 ? Scaled(1.0 / total) : Pure(Gas::Ar);
}

GasMix GasMix::Pure(Gas g, double amount) {
  GasMix out;
  out[g] = amount;
  return out;
}

Gas GasOfCode(int code, Gas inert) {
  // Code 1 gives index 0, N2. Code 2 gives Ar and is swapped for the inert gas below, as are 0 and
  // 13, which fall outside the range.
  const int index = code - kFirstCode;
  if (index < 0 || index >= kCodedGases) return inert;
  const Gas g = static_cast<Gas>(index);
  return g == Gas::Ar ? inert : g;
}

const char* GasName(Gas g) {
  return kNames[static_cast<int>(g)];
}

GasMix ChannelMix(int gasA, int percentA, int gasB, int percentB, Gas inert) {
  // Negative percentages count as zero, so they cannot cancel the other share.
  const double a = percentA > 0 ? percentA : 0;
  const double b = percentB > 0 ? percentB : 0;
  if (a + b <= 0) return GasMix::Pure(GasOfCode(gasA, inert));
  GasMix out;
  // Shares are relative: 30 and 90 become 0.25 and 0.75. Adding rather than assigning matters when
  // both codes resolve to the same gas, where the second share would otherwise overwrite the
  // first.
  out[GasOfCode(gasA, inert)] += a / (a + b);
  out[GasOfCode(gasB, inert)] += b / (a + b);
  return out;
}

double LinearConductivity(const GasMix& mix) {
  const GasMix x = mix.Normalized();
  double k = 0;
  for (int i = 0; i < kGasCount; ++i) k += x.amount[i] * kConductivity[i];
  return k;
}

double Conductivity(const GasMix& mix) {
  // Built once, on the first call, and only read afterwards.
  static const PhiTable phi;
  const GasMix x = mix.Normalized();
  double k = 0;
  for (int i = 0; i < kGasCount; ++i) {
    // An absent gas contributes nothing, and skipping it avoids a needless inner loop.
    if (x.amount[i] <= 0) continue;
    double hindrance = 0;
    for (int j = 0; j < kGasCount; ++j) hindrance += x.amount[j] * phi.value[i][j];
    k += x.amount[i] * kConductivity[i] / hindrance;
  }
  return k;
}

}  // namespace kivsim
