/*
 * Builds the fit page's equation texts and the geometry of its plot from a fit computed elsewhere.
 * The texts share one number formatter and one way of joining slope and intercept, so a line reads
 * the same in each of them. For the plot, the scale is worked out from the points first; it then
 * places the points and the fitted line alike, which keeps the two aligned.
 */
#include "QuantFit.h"

#include <algorithm>
#include <cmath>

#include "TextExports.h"

namespace {

constexpr int kFixedDecimals = 6;  // "%f"
constexpr int kR2Decimals = 2;
constexpr double kMarginParts = 20.0;
constexpr double kMarginWithoutSpread = 5.0;

// Cuts the segment from a to b (left to right across the plot) to the rows
// 0 to height.
std::optional<QLineF> CutToRows(QPointF a, QPointF b, double height) {
  // An end that is infinite or not a number would make the fractions below meaningless.
  if (!std::isfinite(a.y()) || !std::isfinite(b.y())) return std::nullopt;
  // A level segment would divide by zero below, so it is kept whole or dropped. Rows 0 and height
  // themselves count as inside.
  if (a.y() == b.y()) {
    if (a.y() < 0.0 || a.y() > height) return std::nullopt;
    return QLineF(a, b);
  }
  // The fractions of the way from a to b at which the line crosses rows 0 and height. With a at
  // row 150, b at -50 and a height of 100, t0 is 0.75 and t1 is 0.25, so the middle half is kept.
  const double t0 = (0.0 - a.y()) / (b.y() - a.y());
  const double t1 = (height - a.y()) / (b.y() - a.y());
  const double from = std::max(0.0, std::min(t0, t1));
  const double to = std::min(1.0, std::max(t0, t1));
  // Both crossings lie beyond the same end of the segment, so it never enters the rows.
  if (from > to) return std::nullopt;
  const auto at = [&](double t) { return a + (b - a) * t; };
  return QLineF(at(from), at(to));
}

}  // namespace

QuantFit FitQuantLine(const std::vector<float>& x, const std::vector<float>& y) {
  return analysis::FitQuantLine(x, y);
}

QString TrimmedNumber(float value) {
  QString text = FormatFixed(static_cast<double>(value), kFixedDecimals);
  // Without a point the zeros belong to the whole part and must stay. 2.500000 becomes 2.5;
  // 3.000000 becomes "3." and then 3.
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // A value such as -0.0000001 is printed as -0.000000, which the trimming leaves as -0.
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// The joiner follows the intercept as shown, so that a tiny negative b that
// shows as 0 reads "+ 0", not "x 0".
QString LineTerms(float k, float b) {
  const QString intercept = TrimmedNumber(b);
  const bool negative = intercept.startsWith(u'-');
  return TrimmedNumber(k) + (negative ? QStringLiteral("x ") : QStringLiteral("x + ")) + intercept;
}

namespace {
struct FitWords {
  Q_DECLARE_TR_FUNCTIONS(QuantFit)
};
}  // namespace

QString FitText(const QuantFit& fit) {
  const QString lead = FitWords::tr("拟合方程：");
  if (fit.state == kFitNotFitted) return lead + QStringLiteral("y = kx + b");
  // Any state other than fitted or not fitted ends here, so the line's figures are shown only for
  // a finished fit.
  if (fit.state != kFitFitted) return lead + FitWords::tr("y = kx + b 拟合失败！");
  const QString equation = fit.Vertical() ? QStringLiteral("x = ") + TrimmedNumber(fit.firstX)
                                          : QStringLiteral("y = ") + LineTerms(fit.k, fit.b);
  const QString verdict = fit.usable ? FitWords::tr(" 拟合成功！")
                                     : FitWords::tr(" 拟合失败：数据点不能确定一条直线！");
  return lead + equation + verdict + QStringLiteral("R2 = ") +
         FormatFixed(static_cast<double>(fit.r2), kR2Decimals);
}

QString FittedCalcText(const QuantFit& fit) {
  const QString lead = FitWords::tr("计算方程：");
  if (fit.state != kFitFitted) return lead + QStringLiteral("y = kx + b");
  if (fit.Vertical()) return lead + QStringLiteral("x = ") + TrimmedNumber(fit.firstX);
  return lead + QStringLiteral("y = ") + LineTerms(fit.k, fit.b);
}

QString LoadedCalcText(float k, float b) {
  return FitWords::tr("计算方程：") + QStringLiteral("y = ") + LineTerms(k, b);
}

QPoint FitPlotScale::PointAt(float x, float y) const {
  const double px = (static_cast<double>(x) - xmin) * sx;
  const double py = size.height() - (static_cast<double>(y) - ymin) * sy;
  // The casts drop the fraction instead of rounding: 99.9 lands on pixel 99.
  return {static_cast<int>(px), static_cast<int>(py)};
}

FitPlotScale FitPlotBounds(const std::vector<float>& x, const std::vector<float>& y, QSize size) {
  FitPlotScale scale;
  scale.size = size;
  const std::size_t n = std::min(x.size(), y.size());
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
    const double px = x[i];
    const double py = y[i];
    // The first finite point replaces the initial zeros instead of being compared with them;
    // otherwise points from 10 to 20 would get bounds reaching down to 0.
    scale.xmin = any ? std::min(scale.xmin, px) : px;
    scale.xmax = any ? std::max(scale.xmax, px) : px;
    scale.ymin = any ? std::min(scale.ymin, py) : py;
    scale.ymax = any ? std::max(scale.ymax, py) : py;
    any = true;
  }
  if (!any) return scale;
  const auto margin = [](double low, double high) {
    // Values from 0 to 10 get a margin of 0.5. A lone value of 3 gets bounds of -2 and 8, so it
    // sits in the middle and the scale does not divide by zero.
    return low == high ? kMarginWithoutSpread : (high - low) / kMarginParts;
  };
  const double dx = margin(scale.xmin, scale.xmax);
  const double dy = margin(scale.ymin, scale.ymax);
  scale.xmin -= dx;
  scale.xmax += dx;
  scale.ymin -= dy;
  scale.ymax += dy;
  // Values so large that the margin is lost in rounding leave no spread.
  if (scale.xmax > scale.xmin) scale.sx = size.width() / (scale.xmax - scale.xmin);
  if (scale.ymax > scale.ymin) scale.sy = size.height() / (scale.ymax - scale.ymin);
  return scale;
}

std::optional<QLineF> FitPlotLine(const FitPlotScale& scale, const QuantFit& fit) {
  if (fit.state != kFitFitted) return std::nullopt;
  const double w = scale.size.width();
  const double h = scale.size.height();
  if (fit.Vertical()) {
    const double px = (static_cast<double>(fit.firstX) - scale.xmin) * scale.sx;
    if (px < 0.0 || px > w) return std::nullopt;
    return QLineF(px, 0.0, px, h);
  }
  const auto rowOf = [&](double x) {
    const double y = static_cast<double>(fit.k) * x + static_cast<double>(fit.b);
    return h - (y - scale.ymin) * scale.sy;
  };
  // Without a slope the row does not depend on x. Both ends use the same evaluation, so CutToRows
  // sees exactly equal rows and takes its level case.
  if (fit.k == 0.0f) return CutToRows({0.0, rowOf(0.0)}, {w, rowOf(0.0)}, h);
  // The bounds lie at the plot's left and right edges, so the line's values there give its rows at
  // pixel columns 0 and w.
  return CutToRows({0.0, rowOf(scale.xmin)}, {w, rowOf(scale.xmax)}, h);
}
