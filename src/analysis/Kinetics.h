#pragma once
// Activation energies from the peak temperatures of temperature-programmed
// runs: Redhead for one desorption peak, Kissinger over runs at several
// heating rates, with Tm as recorded and with Tm corrected for the detector's
// lag (DetectorLag.h) side by side.
//
// Units: heating rates β in K/min (the same number in ℃/min), temperatures in
// degrees Celsius at the interface (kelvin inside), energies in kJ/mol, the
// pre-exponential factor in 1/s. Threads: any; plain functions.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FitResult.h"
#include "Outcome.h"
#include "Trace.h"

namespace analysis {

inline constexpr double kDefaultAttemptFrequency = 1e13;  // 1/s, a molecule's vibration

// Redhead's first-order desorption energy from Tm, β and ν: the exact
// condition of the rate's maximum, E / (R Tm²) = (ν / β) exp(-E / (R Tm)),
// solved by Newton's method (u = E / (R Tm) solves u + ln u = ln(ν Tm / β)).
// Redhead's usual shortcut E = R Tm (ln(ν Tm / β) - 3.64) is not used: it
// holds to 1.5 % only for ν / β between 1e8 and 1e13 per kelvin.
Outcome<double> RedheadEnergy(double tmCelsius, double ratePerMinute,
                              double attemptFrequency = kDefaultAttemptFrequency);

// The full width at half maximum (K) of a first-order peak of this energy
// whose maximum lies at tmCelsius under linear heating, worked out
// numerically; it does not depend on the rate. NaN for an energy or Tm that
// give none.
double FirstOrderPeakWidth(double energyKJ, double tmCelsius);

// The top of a peak on a signal whose baseline is zero (already subtracted).
struct PeakTop {
  Eigen::Index index = 0;     // the largest sample
  double time = 0.0;          // s, of the top between samples
  double temperatureC = 0.0;  // recorded then: a line through the fitted samples' readings
  double height = 0.0;
  // Between the half-height crossings, when both lie in the trace.
  std::optional<double> widthKelvin;
};

// The top of the largest sample's peak, located between samples by a cubic
// through the samples above (1 - topShare) of its height. The cubic follows
// a skewed peak's top, and a wide share keeps the baseline's slow wander and
// the noise from moving it: on a first-order peak the top 30 % put it within
// 0.15 K, where the top 5 % moved by up to a kelvin on the simulated
// detector's wandering baseline.
inline constexpr double kPeakTopShare = 0.3;
Outcome<PeakTop> FindPeakTop(const Trace& trace, double topShare = kPeakTopShare);

// A run's point on the Kissinger plot: x = 1 / Tm, y = ln(β / Tm²), β in
// K/min and Tm in K.
struct KissingerCoordinates {
  double x = 0.0;
  double y = 0.0;
};
KissingerCoordinates KissingerCoordinatesOf(double ratePerMinute, double tmCelsius);

// ln(β / Tm²) against 1 / Tm, by ordinary least squares: the line of the
// comparison page's Kissinger analysis and of the lag-corrected one.
struct KissingerLine {
  double slope = 0.0;      // K
  double intercept = 0.0;  // of ln(β / Tm²) at 1 / Tm = 0, β in K/min, Tm in K
  Estimate energy;         // kJ/mol; its standard error from three rates on
  double rSquared = 0.0;
};

Outcome<KissingerLine> FitKissinger(std::span<const double> ratesPerMinute,
                                    std::span<const double> tmCelsius);

// One run of a Kissinger set.
struct RatePeak {
  double ratePerMinute = 0.0;  // β
  double tmCelsius = 0.0;      // Tm as the signal shows it against the recorded temperature
  // Tm from the run's own temperatures shifted by the lag (LagCorrectedTm, or
  // the top of ShiftTemperature's trace); without it, Tm - β × lag.
  std::optional<double> correctedTmCelsius;
  std::optional<double> widthKelvin;  // the peak's full width at half maximum, for the width check
};

// A peak width more than this share away from a first-order peak's at the
// same Tm and energy draws a warning.
inline constexpr double kWidthTolerance = 0.3;
// Rates spanning less than this factor draw a warning.
inline constexpr double kMinRateSpan = 3.0;
inline constexpr int kMinKissingerRates = 3;

struct LagCorrectedKissinger {
  double lagSeconds = 0.0;
  std::vector<double> tmRawCelsius;
  std::vector<double> tmCorrectedCelsius;
  KissingerLine raw;
  KissingerLine corrected;
  std::vector<std::string> warnings;  // reason constants, in the order found
};

// Both lines over the runs, and the warnings: fewer than kMinKissingerRates
// rates, rates spanning less than kMinRateSpan, a correction of Tm larger
// than the corrected Tm spread, a width off a first-order peak's by more
// than kWidthTolerance (at the corrected Tm and energy). Refused when either
// line cannot be drawn.
Outcome<LagCorrectedKissinger> KissingerWithLag(std::span<const RatePeak> runs, double lagSeconds);

}  // namespace analysis
