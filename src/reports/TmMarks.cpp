/*
 * Keeps Tm marks as pixel positions and looks their temperatures up only when asked. Dividing x by
 * the pixels per sample gives a sample, whose temperature is the Tm. Texts therefore depend on the
 * curve and scale passed in, which must belong to the plot that was clicked.
 */
#include "TmMarks.h"

#include <algorithm>
#include <cmath>

#include "ReportCurve.h"

int SampleAtX(const ReportCurve& curve, int x, double xs) {
  if (curve.Empty() || !(xs > 0.0)) return 0;
  // With xs = 0.5, x = 101 gives sample 202; on a curve of 200 samples it is held to 199.
  const double index = std::floor(x / xs);  // x >= 0 inside the plot
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(curve.Size() - 1)));
}

float TmFromX(const ReportCurve& curve, int x, double xs) {
  const auto index = static_cast<std::size_t>(SampleAtX(curve, x, xs));
  return index < curve.temperature.size() ? curve.temperature[index] : 0.0f;
}

QString TmLabel(float tm) {
  return QString::asprintf("%.1f", static_cast<double>(tm));
}

QString TmListText(float tm) {
  return QStringLiteral("Tm = ") + TmLabel(tm) + QStringLiteral("℃");
}

bool InsidePlot(QPoint p, QSize plot) {
  return p.x() > 0 && p.y() > 0 && p.x() < plot.width() && p.y() < plot.height();
}

bool TmMarks::AddByClick(QPoint click, QSize plot, const ReportCurve& curve) {
  // Points on the frame's edge do not count: on a plot 600 wide, x may run from 1 to 599.
  if (curve.Empty() || !InsidePlot(click, plot)) return false;
  m_marks.push_back({click.x(), click.y()});
  return true;
}

bool TmMarks::Delete(int selected) {
  if (selected < 0 || selected >= static_cast<int>(m_marks.size())) return false;
  m_marks.erase(m_marks.begin() + selected);
  return true;
}

QStringList TmMarks::ListTexts(const ReportCurve& curve, double xs) const {
  QStringList texts;
  for (const TmMark& mark : m_marks) texts << TmListText(TmFromX(curve, mark.x, xs));
  return texts;
}
