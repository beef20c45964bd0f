#pragma once
// The quantification fit page's texts and plot: the equation texts the fit
// page shows and where the fit plot puts the points and the line. The fit
// and the calculator are CalibrationLine.h's.
//
// Threads: any; plain functions of their arguments.

#include <QCoreApplication>
#include <QLineF>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "CalibrationLine.h"

using analysis::CalcX;
using analysis::CalcY;
using analysis::kFitFailed;
using analysis::kFitFitted;
using analysis::kFitNotFitted;
using QuantFit = analysis::QuantFit;

// Fits the points (x[i], y[i]) present in both lists (FitQuantLine of
// CalibrationLine.h).
QuantFit FitQuantLine(const std::vector<float>& x, const std::vector<float>& y);

// "%f", then trailing zeros and a trailing point dropped: 2.5, 3, -0.25.
// A value that shows as -0 shows as 0.
QString TrimmedNumber(float value);
// "2x + 1" or "2x -1": the slope and intercept of a line.
QString LineTerms(float k, float b);

QString FitText(const QuantFit& fit);
// The calculator's equation when it uses the fitted line.
QString FittedCalcText(const QuantFit& fit);
// The calculator's equation for a line read from an equation file.
QString LoadedCalcText(float k, float b);
inline QString CalcTextToOpen() {
  return QCoreApplication::translate("QuantFit", "请打开文件读取！");
}

// Where the fit plot of client size `size` draws: bounds of the points
// widened by a twentieth of their spread on each side (5 when they have no
// spread), and pixels per unit. With no points every bound is 0 and nothing
// is drawn. Points that are not finite are left out.
struct FitPlotScale {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  QSize size;

  // The pixel of a point; the y axis points up.
  QPoint PointAt(float x, float y) const;
};

FitPlotScale FitPlotBounds(const std::vector<float>& x, const std::vector<float>& y, QSize size);

// The fitted line across the plot, cut to the plot area; none when the fit
// has no line or the line misses the plot.
std::optional<QLineF> FitPlotLine(const FitPlotScale& scale, const QuantFit& fit);
