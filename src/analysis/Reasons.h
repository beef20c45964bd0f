/*
 * Supplies the fixed texts with which the analysis explains itself, grouped by the stage that
 * meets the problem. Wrapped in a Refusal, a text takes the place of a result; added to a list of
 * notes, it accompanies one. Check functions such as TraceFault hand back a bare pointer to a
 * text, or null for no fault, which works because these arrays last as long as the program.
 * AddNote compares notes by wording, so two constants with equal text would merge into one note.
 */
#pragma once
// Why an analysis refused its input, or what a result's reader must know
// about it. Plain English constants: the window translates them by text, so a
// wording change here is a change of the translation's source too.

namespace analysis::reason {

// Cutting a data file's series.
inline constexpr char kSeriesLengthsDiffer[] =
    "The signal and the temperature series differ in length.";
// CutTrace tests this after pulling the end back to the last sample, so a cut of one sample, or
// one starting at the last sample, is refused too.
inline constexpr char kCutEmpty[] = "The cut is empty: its start does not lie before its end.";
inline constexpr char kCutStartsBeforeData[] = "The cut starts before the first sample.";
inline constexpr char kCutStartsAfterData[] = "The cut starts after the last sample.";
inline constexpr char kTemperatureNotFinite[] =
    "The temperature series holds a value that is not a number.";
inline constexpr char kTraceInconsistent[] =
    "The trace's time, temperature and signal differ in length, or its time does not increase.";
inline constexpr char kSignalNotFinite[] = "The signal holds a value that is not a number.";

// Baselines.
inline constexpr char kTooShortForBaseline[] = "The cut is too short for this baseline.";
// LinearReach divides by the length k of an end and by n - k, the distance between the ends'
// centres: with n = 10 and k = 3 these lie at 1 and 8.
inline constexpr char kEndWindowInvalid[] =
    "Each end of the linear baseline needs at least one sample, and the two ends must not "
    "overlap.";
inline constexpr char kDegreeOutOfRange[] = "The polynomial baseline's degree must be 1, 2 or 3.";
// Regions are numbered like the data file: in a cut from sample 100, PolynomialReach uses sample
// 120 as element 20, an index that must lie within the cut.
inline constexpr char kRegionOutsideCut[] =
    "A baseline region lies outside the cut or ends before it starts.";
// A polynomial of degree 3 has four coefficients, so it needs at least four samples at different
// times.
inline constexpr char kTooFewBaselinePoints[] =
    "The baseline regions hold too few samples for the polynomial's degree.";
inline constexpr char kLambdaInvalid[] =
    "The baseline's smoothness lambda must be a positive number.";
inline constexpr char kAsymmetryInvalid[] =
    "The baseline's asymmetry p must lie strictly between 0 and 1.";
inline constexpr char kIterationsInvalid[] = "The iteration limit must be at least 1.";
inline constexpr char kToleranceInvalid[] = "The tolerance must be a positive number.";
inline constexpr char kUnknownBaseline[] =
    "Unknown baseline: use none, linear, poly:1, poly:2, poly:3, als or arpls.";
inline constexpr char kBaselineSolveFailed[] = "The baseline's equations could not be solved.";

// Peak detection.
inline constexpr char kProminenceInvalid[] =
    "The least prominence must be a positive number of noise widths.";
inline constexpr char kPeakWidthInvalid[] = "The least peak width must not be negative.";

// Peak fits.
inline constexpr char kUnknownShape[] =
    "Unknown peak shape: use gauss, lorentz, pvoigt, emg or pw.";
inline constexpr char kNoComponents[] = "No peak component was given to fit.";
inline constexpr char kComponentSizeMismatch[] =
    "A component's starting values or bounds do not match its shape.";
inline constexpr char kBoundsReversed[] = "A lower bound lies above its upper bound.";
inline constexpr char kStartNotFinite[] = "A starting value is not a number.";
inline constexpr char kSignalLengthDiffers[] =
    "The corrected signal and the trace differ in length.";
inline constexpr char kTooFewSamples[] =
    "The cut holds too few samples for the number of fitted parameters.";
inline constexpr char kFlatSignal[] = "The signal is flat over the cut: there is no peak to fit.";
inline constexpr char kTemperatureAxisFlat[] =
    "The temperature hardly changes over the cut, so it cannot serve as the x axis.";
inline constexpr char kHeatingRateInvalid[] = "The heating rate must be a positive number.";
inline constexpr char kBelowAbsoluteZero[] =
    "The temperature falls to or below absolute zero, so a desorption peak cannot be computed.";
inline constexpr char kModelNotFinite[] =
    "The peak model cannot be evaluated at the starting values.";
inline constexpr char kResultOutOfRange[] =
    "The fit ran to numbers out of range; try other starting values or bounds.";

// Notes on a fit that was made.
inline constexpr char kNotConverged[] =
    "The fit did not converge within the iteration limit; its values are the last estimate.";
// Also a refusal: FittedAreaUncertainty returns it when the fit is not marked well-conditioned or
// its variances are not finite, and FittedSensitivity when a free parameter's Jacobian column is
// zero.
inline constexpr char kIllConditioned[] =
    "The fit is ill-conditioned: some parameters cannot be told apart from the data, so no "
    "standard errors are given.";
inline constexpr char kParameterAtBound[] =
    "A parameter ended at one of its bounds; its standard error is not given and the others "
    "treat it as fixed.";
inline constexpr char kComponentAreasCancel[] =
    "The components' areas do not add up to a positive total, so no area fractions are given.";

// Uncertainties.
inline constexpr char kUncertaintyInputNotFinite[] =
    "An input of the uncertainty is not a number, or its uncertainty is negative.";
// Propagate evaluates its function at the inputs and a step to either side of each; a non-finite
// value there gives this text. Fill turns that refusal into a note and leaves only that estimate
// empty.
inline constexpr char kNotComputableAtInputs[] =
    "The result cannot be computed at or near its inputs.";
inline constexpr char kCalibrationInvalid[] =
    "The calibration pulse needs a positive area and volume, from at least one pulse.";
inline constexpr char kPulsesInvalid[] =
    "The pulse results need at least one pulse and a positive residual area.";
inline constexpr char kMassInvalid[] = "The sample's mass must be a positive number.";
inline constexpr char kComponentNotInFit[] = "A component's number lies outside the fit.";

// Notes on an uncertainty that was given.
inline constexpr char kNothingAdsorbed[] =
    "The adsorbed volume is not positive: no uptake was measured.";
// Stands in place of the three notes below, since AddMetalResults stops at this point; the uptakes
// do not depend on the fraction and are still estimated.
inline constexpr char kNoMetalResults[] =
    "Without a positive metal fraction there is no dispersion, surface area or particle size.";
inline constexpr char kNoDispersion[] =
    "Without a positive stoichiometry and atomic mass there is no dispersion.";
inline constexpr char kNoSurfaceArea[] =
    "Without a positive stoichiometry and cross-section there is no surface area.";
// A surface area that failed to propagate counts as absent here; there is no falling back on an
// earlier one as in PulseChemisorption.
inline constexpr char kNoParticleSize[] =
    "Without a positive surface area and density there is no particle size.";
// The weights of these baselines follow the signal, so BaselineReach returns an empty reach with
// this note and its callers use the sensitivity g alone.
inline constexpr char kBaselineNotPropagated[] =
    "The uncertainty of an als or arpls baseline is not included in the area's.";

}  // namespace analysis::reason
