#pragma once
// Peak shapes a fit can be built of, each a function of its parameters on a
// grid of points.
//
//   gauss   height, centre, fwhm
//   lorentz height, centre, fwhm
//   pvoigt  height, centre, fwhm, eta (0 Gaussian ... 1 Lorentzian, same fwhm)
//   emg     area, mu, sigma, tau: a Gaussian (centre mu, width sigma) convolved
//           with an exponential tail of length tau, for tailing desorption peaks
//   pw      area (signal x s), Ea (kJ/mol), log10 nu (nu in 1/s): first-order
//           desorption (Polanyi-Wigner), rate = nu theta exp(-Ea / (R T)), on
//           the grid's temperature and time; the signal is proportional to the
//           rate and "area" is its time integral for a run to completion.
//
// Widths and centres are in the units of the grid's x axis, heights in signal
// units, areas in signal x x-axis units (pw's parameter excepted, see above).

#include <span>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "Outcome.h"
#include "PhysicalConstants.h"

namespace analysis {

enum class PeakShape { Gauss, Lorentz, PseudoVoigt, Emg, PolanyiWigner };

std::string_view ShapeName(PeakShape shape);  // "gauss", "lorentz", "pvoigt", "emg", "pw"
Outcome<PeakShape> ShapeFromName(std::string_view name);
int ParameterCount(PeakShape shape);
std::span<const std::string_view> ParameterNames(PeakShape shape);

// The points a model is evaluated at. x is the fit's axis (time in s or the
// recorded temperature in degrees Celsius); time and temperature are what a
// desorption peak desorbs on (the recorded temperature or a heating program).
struct FitGrid {
  Eigen::VectorXd x;
  Eigen::VectorXd time;         // s, increasing
  Eigen::VectorXd temperature;  // degrees Celsius
};

using Parameters = Eigen::Ref<const Eigen::VectorXd>;

// One component's values at every grid point.
Eigen::VectorXd ComponentValues(PeakShape shape, const FitGrid& grid, Parameters p);

// d value / d parameter, one column per parameter (grid size x ParameterCount).
Eigen::MatrixXd ComponentJacobian(PeakShape shape, const FitGrid& grid, Parameters p);

// What a component looks like, in x-axis units: the position and value of its
// maximum, its full width at half maximum and its area.
struct PeakFacts {
  double centre = 0.0;
  double height = 0.0;
  double fwhm = 0.0;
  double area = 0.0;
};

PeakFacts DescribeComponent(PeakShape shape, const FitGrid& grid, Parameters p);

// A size by which parameter j may be nudged for numeric derivatives.
double ParameterScale(PeakShape shape, Parameters p, int j);

// Bounds that keep a component physical and inside the grid: heights and
// areas not negative, centres on the grid, widths between a sample step and
// twice the span, eta in [0, 1], Ea and nu in wide physical ranges.
void DefaultBounds(PeakShape shape, const FitGrid& grid, std::vector<double>& lower,
                   std::vector<double>& upper);

// Starting values from a peak's rough looks (as found on the signal) and the
// grid index of its maximum.
std::vector<double> StartValues(PeakShape shape, const FitGrid& grid, const PeakFacts& looks,
                                Eigen::Index index);

// exp(z^2) erfc(z), without overflow for large z.
double ScaledErfc(double z);

}  // namespace analysis
