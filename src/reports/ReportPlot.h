#pragma once
// Draws a report curve into a bitmap of the plot frame's size: the signal in
// red, the temperature in blue, the Tm marks with their labels; then puts it
// on screen inside the frame's one-pixel border, with the cursor line.
//
// The curve is the union of its segments, each drawn as a line with both
// ends. Dense curves are drawn per pixel column: the segments inside one
// column are vertical and chained, so together they cover exactly the rows
// from the column's lowest to its highest point; one vertical line for that
// span and the segment into the next column give the same pixels as every
// sample's segment, with two lines per column. (Qt's own polyline leaves out
// pixels at some joints depending on the path, so it is not used.)
//
// Threads: GUI-free; any thread may render into its own QImage.

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QSize>
#include <vector>

#include "ColumnReducer.h"
#include "ReportCurve.h"
#include "TmMarks.h"

class QPainter;

struct PlotScales {
  double xs = 0.0;  // pixels per sample
  double vs = 1.0;  // pixels per µV
  double vmin = 0.0;
  double ts = 1.0;  // pixels per ℃
  double tOffset = 0.0;
};

// The plot frame of the report pages, in dialog units.
inline constexpr QSize kReportPlotDlu{430, 223};

PlotScales ComputePlotScales(const ReportCurve& curve, QSize plot);
// Pixels per sample of the curve on a report page's plot frame: what the
// page keeps to turn the Tm marks' x back into samples.
double ReportPlotXScale(const ReportCurve& curve);
QPoint VoltagePoint(const ReportCurve& curve, const PlotScales& s, int h, int i);
QPoint TemperaturePoint(const ReportCurve& curve, const PlotScales& s, int h, int i);

// Reduces points in non-decreasing x to one span per column and one join
// from each column's last point to the next column's first.
class ColumnWalk {
 public:
  void Add(QPoint p);
  const std::vector<QLine>& Finish();

 private:
  void AddSpan(const CurveColumn& column);
  std::vector<QLine> m_lines;
  ColumnReducer m_columns;
};

enum class CurveDrawing { PerColumn, EverySample };

struct PlotStyle {
  bool temperature = false;
  const std::vector<TmMark>* marks = nullptr;
  QColor background = Qt::white;
  CurveDrawing drawing = CurveDrawing::PerColumn;
};

struct RenderedPlot {
  QImage bitmap;
  double xs = 0.0;  // kept by the page for turning x back into samples
};

// The memory bitmap; only the background when the curve is empty.
RenderedPlot RenderReportPlot(const ReportCurve& curve, QSize plot, const PlotStyle& style);
// The bitmap of a curve in display units (the concentration page's), drawn
// as the signal is, red, at h / (max - min) x 0.5 pixels a unit, but without
// the signal's cap of one pixel a unit, so its range fills half the plot.
RenderedPlot RenderSignalPlot(const std::vector<float>& signal, QSize plot, const PlotStyle& style);
// A Tm mark's line and label, as a click adds it to the bitmap.
void DrawTmMark(QPainter& painter, const ReportCurve& curve, double xs, int h, TmMark mark);
// Copies the bitmap inside the frame's one-pixel border.
void PresentPlot(QPainter& screen, const QImage& bitmap);
// The cursor line at x, drawn on screen over the presented bitmap.
void DrawCursorLine(QPainter& screen, int x, int h);
