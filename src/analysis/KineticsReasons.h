/*
 * Gives the texts that the kinetics functions return in place of numbers. A refusal carries one
 * sentence and ends the computation at the first check that fails, while warnings gather in a list
 * beside a finished Kissinger result. Because the window finds translations by the text itself,
 * rewording a sentence here also means updating its translation.
 */
#pragma once
// Why a kinetics computation refused its input, and the warnings it gives on
// a result that was computed. Plain English constants, translated by the
// window by text (as those of Reasons.h).

namespace analysis::reason {

// The detector's lag.
inline constexpr char kSmoothingInvalid[] =
    "The smoothing needs a ring of at least one raw sample, fewer samples left out than it "
    "holds, and a positive time between raw samples.";
inline constexpr char kNoPulses[] = "No calibration pulse was given to measure the lag from.";
inline constexpr char kPulseWindowInvalid[] =
    "A pulse's window must hold more samples than its end that sets the baseline.";
inline constexpr char kPulseOutsideRun[] =
    "A calibration pulse's window does not lie within the recorded samples.";
inline constexpr char kPulseWithoutArea[] =
    "A calibration pulse stands no clearer than the noise, so it has no centre to measure.";
inline constexpr char kPulseBeforeSmoothing[] =
    "The pulses' signal arrives sooner than the smoothing alone lets it: the valve switch times "
    "or the smoothing's figures are wrong.";
// KissingerWithLag also refuses NaN and infinity with this; zero passes.
inline constexpr char kLagInvalid[] = "The lag must be a number of seconds, not negative.";
inline constexpr char kLagBeyondRun[] =
    "The run is shorter than the lag, so no temperature can be moved against the signal.";
inline constexpr char kTmNotReached[] =
    "The recorded temperature does not rise through the peak's Tm, or rises through it sooner "
    "than the lag after the run's start.";

// Peaks and kinetics.
inline constexpr char kNoPeakTop[] = "The signal has no positive maximum to take as the peak.";
// Checked in kelvin, after the offset is added; a Tm that is NaN or infinite ends here too.
inline constexpr char kTmBelowAbsoluteZero[] = "A peak temperature lies at or below absolute zero.";
inline constexpr char kAttemptFrequencyInvalid[] =
    "The pre-exponential factor must be a positive number.";
inline constexpr char kTooFewRates[] = "The Kissinger line needs at least two heating rates.";
inline constexpr char kRatesAndTmDiffer[] = "Each heating rate needs exactly one peak temperature.";
// Equal Tm leave no spread in 1 / Tm, and the slope would divide by zero.
inline constexpr char kTmAllEqual[] =
    "All peak temperatures are the same, so no line can be drawn through them.";
inline constexpr char kNoEnergyFromPeak[] =
    "Heating rate and Tm give no positive activation energy for a first-order peak.";

// Warnings on a Kissinger result.
inline constexpr char kFewRatesWarning[] =
    "Fewer than three heating rates: the line passes through every point, so nothing shows "
    "how well it fits, and the energy has no standard error.";
// The limit itself passes: 5 and 15 K/min draw no warning, 5 and 14 do.
inline constexpr char kNarrowRatesWarning[] =
    "The heating rates span less than a factor of three: Tm moves little between them, and a "
    "small error in Tm makes a large error in the energy.";
// At 20 K/min a lag of 30 s moves Tm by 10 K, which warns if the corrected Tm spread over only 8
// K.
inline constexpr char kLagExceedsSpreadWarning[] =
    "The detector lag moves Tm by more than Tm spreads between the heating rates: the "
    "corrected energy depends mostly on the lag.";
// Runs without a measured width are skipped. Where 40 K is expected, 50 K passes and 54 K warns;
// an expected width of NaN warns as well.
inline constexpr char kWidthWarning[] =
    "A peak's width does not fit a single first-order step at its Tm with this energy: "
    "overlapping peaks or another order of reaction make the energy doubtful.";

}  // namespace analysis::reason
