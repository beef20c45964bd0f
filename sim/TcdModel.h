#pragma once
// The thermal conductivity detector: a bridge of a reference cell and a
// measuring cell.
//
// Signal, µV, while the detector is on:
//   3000 µV per mW/(m·K) × (bridge voltage / 8 V)² × (k_reference − k_detector)
// so gas that conducts less than the reference (hydrogen used up from an
// H2/Ar stream) reads positive and gas that conducts better (hydrogen or
// ammonia in argon) reads negative; plus a bridge offset of
// 35 µV per volt, a warm-up drift of 150 µV that fades with 90 s after
// switching on, a slow wander of about 3 µV (correlation time 200 s) and
// white noise of 1.5 µV per sample. Off, the amplifier shows 0.5 µV of noise.
// The electronics keep real time whatever the speed of the simulation.
// The conductivities mix nonlinearly unless told otherwise (see GasMix.h);
// drift, bumps and the bed's heat come from BaselineModel.

#include <cstdint>
#include <random>

#include "GasMix.h"

namespace kivsim {

inline constexpr int kMaxBridgeVolts = 14;

class TcdModel {
 public:
  explicit TcdModel(std::uint32_t seed, bool nonlinearMixing = true);

  void Step(bool on, double hReal);
  // The signal without white noise.
  double Signal(bool on, int bridgeVolts, const GasMix& reference, const GasMix& detector) const;
  double Noise(bool on);
  // The part of Signal that comes from the gas.
  static double GasSignal(int bridgeVolts, const GasMix& reference, const GasMix& detector,
                          bool nonlinearMixing = true);

 private:
  std::mt19937 m_random;
  bool m_nonlinearMixing;
  double m_onS = 0;     // since switched on
  double m_wander = 0;  // µV
};

}  // namespace kivsim
