/*
 * Draws the curves through one shared scale, so that their positions on the page can be compared
 * directly. DrawComparePdf adds the page and its frame, derives the scale from the ranges over all
 * curves, and passes it to both the curve and the axis drawing, which keeps points and tick labels
 * in step. Colour, name and Tm values are looked up by curve index, each with a fallback when the
 * entry is missing. WriteComparePdf hands this drawing to WritePdfDocument as a callback.
 */
#include "ComparePdf.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "CCompareDoc.h"
#include "TextExports.h"

namespace {
// Gives the free functions here a tr() in the ComparePdf context, the same one CompareTitle
// translates in.
struct Text {
  Q_DECLARE_TR_FUNCTIONS(ComparePdf)
};

constexpr int kPlotLeft = 100;
constexpr int kPlotHeight = 300;
constexpr int kAxisSteps = 10;
constexpr int kLegendTop = 426;  // below H
constexpr int kLegendStep = 30;
constexpr int kTmDecimals = 1;

// Points per ℃ and per µV, and the lower bounds, over all curves.
struct CompareScale {
  CurveScale volt;  // height, vs and vmin for the voltage axis
  double xs = 1.0;
  double tmin = 0;
  bool any = false;
};

// Without ranges the scale keeps its defaults and any stays false, which leaves the temperature
// ticks without labels.
CompareScale CompareScaleFor(int width, int height, const CCompareDoc& doc) {
  CompareScale s;
  s.volt.width = width;
  s.volt.height = height;
  s.volt.vs = 1.0;
  const CompareRanges r = doc.GetRanges();
  s.any = r.any;
  if (!r.any) return s;
  s.volt.vmin = r.vmin;
  s.volt.vmax = r.vmax;
  s.tmin = r.tmin;
  // A single temperature or signal has no span: the scale is then the cap.
  const double tspan = static_cast<double>(r.tmax) - r.tmin;
  // At a width of 600, a span of 800 ℃ gives 400 / 800 = 0.5 points per ℃; a span of 100 ℃ would
  // give 4 and is held to 1, so a narrow range fills only part of the box.
  s.xs = tspan > 0 ? std::min((width - 200) / tspan, 1.0) : 1.0;
  const double vspan = static_cast<double>(r.vmax) - r.vmin;
  // The range takes at most half the box height: 1200 µV gives 300 / 1200 * 0.5 = 0.125, so the
  // highest point lies 150 points above the lowest.
  s.volt.vs = vspan > 0 ? std::min(kPlotHeight / vspan * 0.5, 1.0) : 1.0;
  return s;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb ColorOf(const CCompareDoc& doc, std::size_t curve) {
  // A curve without a colour entry is drawn black.
  if (curve >= doc.m_curveColor.size()) return {};
  const auto c = static_cast<std::uint32_t>(doc.m_curveColor[curve]);
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

void DrawCurve(PdfCanvas& canvas, const CompareScale& s, const std::vector<std::int32_t>& volt,
               const std::vector<float>& temp) {
  // Samples are paired by index, so the tail of the longer list is left out.
  const std::size_t n = std::min(volt.size(), temp.size());
  std::vector<std::pair<int, int>> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(temp[i])) continue;  // a sensor fault has no place on the axis
    // Scaled in double and then cut to whole points. Leaving out a sample joins its neighbours by
    // a straight line, since all points go into one polyline.
    points.emplace_back(static_cast<int>((temp[i] - s.tmin) * s.xs + kPlotLeft),
                        static_cast<int>((static_cast<double>(volt[i]) - s.volt.vmin) * s.volt.vs +
                                         s.volt.plotBottom()));
  }
  if (!points.empty()) canvas.Polyline(points);
}

void DrawTemperatureAxis(PdfCanvas& canvas, const CompareScale& s) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetFillRgb(0, 0, 0);
  canvas.SetStrokeRgb(0, 0, 0);
  const QString caption = Text::tr("温度[℃]");
  // A longer caption still ends inside the page.
  canvas.Text(std::min(w - 90.0, w - kTextMargin - canvas.TextWidth(caption)), h - 425, caption);
  // Whole-point steps can stop short of the box: a width of 595 gives 39, so the last tick is at
  // 490 while the right edge is at 495.
  const int g = (w - 200) / kAxisSteps;
  for (int k = 0; k <= kAxisSteps; ++k) {
    if (s.any) {
      // The inverse of the x mapping in DrawCurve; both must change together. With g = 40, xs =
      // 0.5 and tmin = 30, tick 2 reads 80 / 0.5 + 30 = 190.
      const QString label = FormatFixed(k * g / s.xs + s.tmin, 1);
      canvas.Text(kPlotLeft + k * g - canvas.TextWidth(label) / 2, h - 415, label);
    }
    canvas.Line(kPlotLeft + k * g, h - 403, kPlotLeft + k * g, h - 400);
  }
}

QString TmText(const CCompareDoc& doc, std::size_t curve) {
  for (const std::vector<float>& list : doc.m_tmLists) {
    // The first element is the index of the curve the list belongs to, and the values start at 1:
    // {2, 85.5, 90} gives curve 2 two Tm values. The first matching list wins.
    if (list.empty() || list[0] != static_cast<float>(curve)) continue;
    QString text = Text::tr("Tm值：");
    for (std::size_t j = 1; j < list.size(); ++j)
      text += FormatFixed(list[j], kTmDecimals) + QLatin1Char(' ');
    return text;
  }
  return {};
}

void DrawLegend(PdfCanvas& canvas, const CCompareDoc& doc) {
  int y = canvas.Height() - kLegendTop;
  // One row per signal list, even if DrawComparePdf drew no curve for want of temperatures. The Tm
  // line at y - 19 fits within the 30-point step.
  for (std::size_t i = 0; i < doc.m_curveVolt.size(); ++i, y -= kLegendStep) {
    const Rgb c = ColorOf(doc, i);
    canvas.SetStrokeRgb(c.r, c.g, c.b);
    canvas.SetFillRgb(c.r, c.g, c.b);
    canvas.Line(kPlotLeft, y, kPlotLeft + 30, y);
    canvas.Text(kPlotLeft + 30, y - 4, i < doc.m_curveName.size() ? doc.m_curveName[i] : QString());
    const QString tm = TmText(doc, i);
    if (!tm.isEmpty()) canvas.Text(kPlotLeft, y - 19, tm);
  }
}

}  // namespace

bool DrawComparePdf(PdfCanvas& canvas, const ReportTexts& texts, const CCompareDoc& doc) {
  if (!canvas.AddPage()) return false;
  // The frame's footer is drawn first, while the fill is still black.
  ReportTexts frame = texts;
  frame.title = CompareTitle();
  DrawPageFrame(canvas, frame);
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetLineWidth(0.5);
  canvas.Rectangle(kPlotLeft, h - 400, w - 200, kPlotHeight);
  const CompareScale scale = CompareScaleFor(w, h, doc);
  for (std::size_t i = 0; i < doc.m_curveVolt.size() && i < doc.m_curveTemp.size(); ++i) {
    const Rgb c = ColorOf(doc, i);
    canvas.SetStrokeRgb(c.r, c.g, c.b);
    DrawCurve(canvas, scale, doc.m_curveVolt[i], doc.m_curveTemp[i]);
  }
  canvas.SetFillRgb(0, 0, 0);
  DrawVoltageAxis(canvas, scale.volt, scale.any);
  DrawTemperatureAxis(canvas, scale);
  DrawLegend(canvas, doc);
  return true;
}

bool WriteComparePdf(const QString& path, const ReportTexts& texts, const CCompareDoc& doc) {
  return WritePdfDocument(path, CompareTitle(),
                          [&](PdfCanvas& canvas) { return DrawComparePdf(canvas, texts, doc); });
}
