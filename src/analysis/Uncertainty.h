#pragma once
// Standard uncertainties of the reported results, by first-order propagation
// of uncorrelated inputs (the GUM's law of propagation): u(y)^2 is the sum of
// (dy/dx_i u(x_i))^2. Computed in double on the results' defining formulas,
// beside the reports' own single-precision figures.
//
// The inputs' uncertainties:
//   s, the repeatability of one pulse's area: the sample standard deviation of
//     the saturated pulses' areas when at least two are given, else
//     calibrationAreaRelative x A_p.
//   u(A_p) = s / sqrt(standardPulses); u(A_r) = s sqrt(N), each of the N
//     pulses repeating with s.
//   u(V_p) = loopVolumeRelative x V_p; u(W) = balanceResolutionG / sqrt(12),
//     rectangular over one digit; u(f) = metalFractionRelative x f.
//   F, M, sigma and rho are definitions: exact.
// A result that cannot be computed (no cross-section: no S and no d) is given
// as value 0 with no error, and a note says why.
//
// Threads: any; plain functions.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "Baseline.h"
#include "FitResult.h"
#include "Outcome.h"
#include "Trace.h"

namespace analysis {

// One input quantity and its standard uncertainty (same unit).
struct Quantity {
  double value = 0.0;
  double u = 0.0;
};

struct Propagated {
  double value = 0.0;
  double u = 0.0;
  std::vector<double> sensitivities;  // dy/dx_i at the inputs, in their order
};

// y = f(x) and u(y), the derivatives by central differences with a step
// relative to each input (to its u where the input is 0), so that counts of
// 1e9 and volumes of 0.01 ml are differentiated alike; where f's change would
// be lost in the rounding of a much larger f, the step grows up to u. Refused
// when an input or its u is not a finite number (u negative included), or f
// is not finite at or around the inputs.
Outcome<Propagated> Propagate(const std::function<double(std::span<const double>)>& f,
                              std::span<const Quantity> inputs);

// The inputs' uncertainties a user may change; the defaults are what a lab
// balance, a calibrated loop and a supplier's metal assay usually give.
struct InputUncertainties {
  double loopVolumeRelative = 0.01;       // u(V_p) / V_p
  double balanceResolutionG = 1e-4;       // the balance's last digit; u(W) = resolution / sqrt(12)
  double metalFractionRelative = 0.02;    // u(f) / f
  double calibrationAreaRelative = 0.01;  // u(A_p) / A_p when no scatter of pulses is known
};

// A pulse chemisorption run as the pulse page computes it: V_a = N V_p - A_r / A_p V_p.
struct PulseMeasurement {
  double standardArea = 0.0;  // A_p: one calibration pulse, or the mean of standardPulses pulses
  int standardPulses = 1;
  double residualArea = 0.0;   // A_r: the N pulses' unadsorbed areas, summed
  int pulseCount = 0;          // N
  double loopVolumeMl = 0.0;   // V_p
  double massG = 0.0;          // W
  double metalFraction = 1.0;  // f
  double stoichiometry = 0.0;  // F
  double atomicMass = 0.0;     // M, g/mol
  double crossSectionNm2 = 0.0;
  double densityGPerMl = 0.0;
  // Areas of the saturated pulses: their scatter is the repeatability of one
  // pulse's area, which then stands for A_p's and A_r's uncertainty.
  std::vector<double> saturatedAreas;
};

struct PulseEstimate {
  Estimate adsorbedVolumeMl;       // V_a
  Estimate uptakeMlPerG;           // q, ml/g
  Estimate uptakeMmolPerG;         // q, mmol/g
  Estimate dispersion;             // D, a ratio
  Estimate surfaceAreaM2PerG;      // S
  Estimate particleSizeA;          // d, angstrom
  std::vector<std::string> notes;  // plain English sentences
};

// V_a, q (ml/g and mmol/g) and, for a supported metal,
//   D = V_a F M / (W f V_m), S = V_a F N_A sigma / (W f V_m), d = 50000 / (S rho)
// with V_m in ml/mol. Refused as the page would not compute: A_p, V_p, A_r or W
// not positive, N or standardPulses below 1, an input not finite, an input
// uncertainty negative. D needs f, F and M positive; S needs f, F and sigma;
// d a positive S and rho. A V_a not above 0 keeps its values with a note.
Outcome<PulseEstimate> PulseWithUncertainty(const PulseMeasurement& in,
                                            const InputUncertainties& u = {});

// A peak quantified against the calibration pulse (TPR hydrogen uptake, TPD
// acid sites, any desorbed amount): n = A / A_p V_p / W / V_m, in mmol/g.
struct AmountMeasurement {
  Quantity peakArea;  // A with its own uncertainty (a fitted area's, or the sum's)
  double standardArea = 0.0;
  int standardPulses = 1;
  std::vector<double> saturatedAreas;
  double loopVolumeMl = 0.0;
  double massG = 0.0;
};

// Refused when A_p, V_p or W is not positive, standardPulses is below 1, or an
// input or u(A) is not a finite number (u(A) negative included).
Outcome<Estimate> AmountWithUncertainty(const AmountMeasurement& in,
                                        const InputUncertainties& u = {});

// An area taken from the corrected signal y - b, with the baseline b's own
// noise in its uncertainty. Every sample carries white noise of sigma; the
// area responds to sample i with g_i (d area / d y_i) and the baseline's
// samples reach the area through it, so
//   u^2 = (the area's own u)^2 + sigma^2 (|g - H'g|^2 - |g|^2),
// H the linear map from the signal to the baseline. The second term is the
// baseline's share; it counts that a sum over the cut holds the baseline's
// own samples too. For a linear baseline with ends of k samples, a sum over
// the cut's L samples, each times dx, has u = dx sigma sqrt(L^2 / (2k) - L):
// the line's area L dx (mean_left + mean_right) / 2 alone has
// L dx sigma / sqrt(2k), the samples alone dx sigma sqrt(L), and they share
// the 2k end samples. A fitted peak barely responds to samples far from it,
// so its share is mostly the line's error under the peak.
//   none: nothing to add.
//   linear, poly:N: H from the end means or the polynomial's least squares.
//   als, arpls: not propagated (their weights depend on the signal); the u is
//     the area's own and a note says so.
struct UncertainArea {
  Quantity area;
  std::vector<std::string> notes;  // plain English sentences
};

// A plain sum over the cut of the corrected signal, each sample times
// perSample (the sample period for signal x s, 1/1000 for the page's
// millivolt x sample): its own u is sigma perSample sqrt(L).
Outcome<UncertainArea> SummedAreaUncertainty(double area, const Trace& trace,
                                             const BaselineMethod& method, double noiseSigma,
                                             double perSample);

// The summed area of the given components of a fit made on trace's corrected
// signal: its own u from the fit's covariance (the components' areas
// correlate), sigma the fit's noiseSigma. Refused when the fit gave no
// standard errors, or a component is not in it.
Outcome<UncertainArea> FittedAreaUncertainty(const PeakFit& fit, std::span<const int> components,
                                             const Trace& trace, const BaselineMethod& method);

}  // namespace analysis
