#pragma once
// Why a method could not be carried out on a run, and the warnings it gives
// on a result that was computed. Plain English constants, translated by the
// window by text (as those of Reasons.h).

namespace analysis::reason {

// The cut.
inline constexpr char kCutRangeReversed[] = "The cut's range ends before it starts.";
inline constexpr char kTimeCutEmpty[] = "No sample lies in the cut's time range.";
inline constexpr char kTemperatureCutEmpty[] =
    "No sample's recorded temperature lies in the cut's temperature range.";
inline constexpr char kNoStepLog[] =
    "The cut is given by the run's steps, but the run has no step log beside its data file.";
inline constexpr char kStepNotInLog[] =
    "The cut names a step that the run's step log does not hold.";
inline constexpr char kStepsReversed[] = "The cut's last step comes before its first.";
inline constexpr char kStepAfterData[] = "The cut's first step starts after the last sample.";

// The peaks.
inline constexpr char kMaxPeaksInvalid[] = "The greatest number of peaks must be at least 1.";
inline constexpr char kNoPeakFound[] = "No peak stands out of the noise in the cut.";
inline constexpr char kTooFewPeaksForComponents[] =
    "Fewer peaks stand out of the signal than the method has components without start values; "
    "give those components their start values.";
inline constexpr char kFixedWithoutStart[] = "A fixed parameter needs its start value.";

// The pulse results.
inline constexpr char kPulseNeedsTimeAxis[] =
    "The pulse results need the peaks' areas on the time axis.";
inline constexpr char kPulseWithoutStandard[] =
    "The pulse results need one calibration: a standard area, the areas of saturated pulses, or "
    "a number of saturated peaks.";
inline constexpr char kSaturatedPeaksBeyondFit[] =
    "The method names more saturated peaks than the fit has peaks.";

// Warnings on a result.
inline constexpr char kBaselineNotConverged[] =
    "The baseline did not settle within its iteration limit; it is the last estimate.";
inline constexpr char kPulseCountDiffers[] =
    "The number of pulses given differs from the number of fitted peaks.";

}  // namespace analysis::reason
