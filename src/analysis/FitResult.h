#pragma once
// What a peak fit found: per component its parameters and looks with their
// standard errors, per fit its quality, residuals and covariance. Standard
// errors come from the covariance (J'J)^-1 scaled by the residual variance;
// an error that cannot be given is absent, never a NaN.

#include <optional>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "PeakModels.h"

namespace analysis {

enum class XAxis { Time, Temperature };

struct Estimate {
  double value = 0.0;
  std::optional<double> error;  // one standard error
};

struct ComponentResult {
  PeakShape shape = PeakShape::Gauss;
  std::vector<Estimate> parameters;  // in ParameterNames(shape) order
  std::vector<bool> atBound;         // per parameter: ended on a bound (or was fixed)
  Estimate centre;                   // x-axis units: position of the maximum
  Estimate centreTime;               // s
  Estimate tm;                       // degrees Celsius: recorded temperature at the maximum
  Estimate height;                   // signal units
  Estimate fwhm;                     // x-axis units
  Estimate area;                     // signal x x-axis units
  Estimate areaFraction;             // of the sum of all components' areas
  Eigen::VectorXd curve;             // the component on the grid
};

struct PeakFit {
  XAxis axis = XAxis::Time;
  FitGrid grid;
  std::vector<ComponentResult> components;
  Eigen::VectorXd parameters;  // all components' parameters, in order
  Eigen::MatrixXd covariance;  // of parameters; zero rows and columns for those held on a
                               // bound; empty when ill-conditioned
  Eigen::VectorXd fitted;      // sum of the components
  Eigen::VectorXd residuals;   // corrected signal - fitted
  double rSquared = 0.0;
  double residualVariance = 0.0;  // sum of squared residuals / degrees of freedom
  double noiseSigma = 0.0;        // the noise the chi-square is measured against
  double reducedChiSquare = 0.0;  // residual variance / noise^2: about 1 for a good fit
  int degreesOfFreedom = 0;
  int iterations = 0;
  bool converged = false;
  bool wellConditioned = false;
  std::vector<std::string> notes;  // plain English sentences (reason constants)
};

}  // namespace analysis
