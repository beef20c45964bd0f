#include "GasMix.h"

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
};

constexpr std::array<const char*, kGasCount> kNames = {"N2",  "Ar", "NH3", "H2",   "CO2",  "NO",
                                                       "NO2", "O2", "SO2", "C3H4", "C2H6", "C3H8"};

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

Gas GasOfCode(int code) {
  const int index = code - kFirstCode;
  return index >= 0 && index < kGasCount ? static_cast<Gas>(index) : Gas::Ar;
}

const char* GasName(Gas g) {
  return kNames[static_cast<int>(g)];
}

GasMix ChannelMix(int gasA, int percentA, int gasB, int percentB) {
  const double a = percentA > 0 ? percentA : 0;
  const double b = percentB > 0 ? percentB : 0;
  if (a + b <= 0) return GasMix::Pure(GasOfCode(gasA));
  GasMix out;
  out[GasOfCode(gasA)] += a / (a + b);
  out[GasOfCode(gasB)] += b / (a + b);
  return out;
}

double Conductivity(const GasMix& mix) {
  const GasMix x = mix.Normalized();
  double k = 0;
  for (int i = 0; i < kGasCount; ++i) k += x.amount[i] * kConductivity[i];
  return k;
}

}  // namespace kivsim
