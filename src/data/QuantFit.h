#pragma once
// The quantification fit: a calibration line y = kx + b through measured x
// (peak areas) against known y, its coefficient of determination, the
// equation texts the fit page shows, the calculator on a line, and where the
// fit plot puts the points and the line.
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

inline constexpr std::int32_t kFitNotFitted = 0;
inline constexpr std::int32_t kFitFitted = 1;
inline constexpr std::int32_t kFitFailed = -1;

struct QuantFit {
  std::int32_t state = kFitNotFitted;
  float k = 0.0f;
  float b = 0.0f;
  // The least-squares R² of y on x, within [0, 1] (see LineFit).
  float r2 = 0.0f;
  // 0 when the points lie on a vertical line x = firstX, which has no slope;
  // k and b are then 0.
  float normalLength = 0.0f;
  float firstX = 0.0f;
  // A fitted line that can serve as a calibration; a vertical line, points
  // of one y and a line that explains little of y are fitted and drawn, but
  // the fit text says that they define no line.
  bool usable = false;

  bool Vertical() const { return state == kFitFitted && normalLength == 0.0f; }
  bool Usable() const { return state == kFitFitted && usable; }
};

// Fits the points (x[i], y[i]) present in both lists. Fewer than two points,
// points that are all one point, a point that is not finite and a line
// beyond the float range fail; k and b are then 0.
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

// The calculator: y from x, and x from y, which a line of slope 0 cannot give.
float CalcY(float x, float k, float b);
std::optional<float> CalcX(float y, float k, float b);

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
