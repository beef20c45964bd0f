#pragma once
// Draws a curve. While the points are fewer than the plot's pixel columns
// they are joined by plain segments; denser curves are drawn as per-column
// spans (ColumnSpans), which covers the same pixels with a number of lines
// bounded by the plot width. A point that is missing (a value that is not a
// number) leaves a gap: no segment reaches it. The caller sets pen and clip.
// Keeps its buffers between drawings; one painter per view, main thread.

#include <QLine>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "ChartScale.h"
#include "ColumnExtremes.h"
#include "ColumnSpans.h"

class CurvePainter {
 public:
  // One line per pair of consecutive points; pointOf(i) gives a QPoint or an
  // empty std::optional<QPoint> for a missing point. Not drawPolyline: Qt's
  // polyline stroker adds pixels at some joints that the same segments drawn
  // one by one do not, and the tick's append draws one segment at a time.
  template <class PointOf>
  void DrawSegments(QPainter& p, std::int64_t first, std::int64_t last, PointOf pointOf) {
    m_lines.clear();
    std::optional<QPoint> previous;
    for (std::int64_t i = first; i <= last; ++i) {
      const std::optional<QPoint> next = pointOf(i);
      if (previous && next && *next != *previous) m_lines.emplace_back(*previous, *next);
      previous = next;
    }
    if (!m_lines.empty()) p.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
  }

  // The same picture from per-column spans, for points in order of x.
  template <class PointOf>
  void DrawSpans(QPainter& p, std::int64_t first, std::int64_t last, PointOf pointOf) {
    m_spans.Clear();
    for (std::int64_t i = first; i <= last; ++i) {
      const std::optional<QPoint> point = pointOf(i);
      if (point) {
        m_spans.Add(*point);
      } else {
        m_spans.Break();
      }
    }
    DrawLines(p, m_spans.Finish());
  }

  // A series along the time axis: values[i] for the samples of `range`,
  // y of a value by yOf, which must be monotonic (it is a linear scale).
  // Dense series are walked column by column: within a column only the
  // first, last, lowest and highest values of each unbroken run are mapped,
  // which gives the spans of mapping every sample at a fraction of the work.
  template <class T, class YOf>
  void DrawSeries(QPainter& p, const ChartGeometry& g, ChartGeometry::SampleRange range,
                  const T* values, YOf yOf) {
    const auto pointOf = [&](std::int64_t i) -> std::optional<QPoint> {
      if (!Drawable(values[i])) return std::nullopt;
      return QPoint(g.XOfSample(i), yOf(values[i]));
    };
    if (range.Count() < g.PlotRight() - g.PlotLeft()) {
      DrawSegments(p, range.first, range.last, pointOf);
      return;
    }
    m_spans.Clear();
    const std::int64_t end = range.last + 1;
    for (std::int64_t i = range.first; i < end;) {
      const int x = g.XOfSample(i);
      const std::int64_t columnEnd = g.FirstSampleRightOf(x, i, end);
      AddColumn(x, values + i, values + columnEnd, yOf);
      i = columnEnd;
    }
    DrawLines(p, m_spans.Finish());
  }

  // A curve that the caller walks itself, for points that need not advance
  // along x (a curve against temperature turns back where the temperature
  // does): it hands over each pixel column of an unbroken run (AddRun), the
  // end of a run (Break) and lines it has placed itself (AddLine), and
  // DrawCurve draws them all.
  void BeginCurve() {
    m_spans.Clear();
    m_lines.clear();
  }
  // Column spans keep a run's first and last point and its extremes; for a
  // monotonic yOf those are the y of these four values.
  template <class T, class YOf>
  void AddRun(int x, T first, T low, T high, T last, YOf yOf) {
    m_spans.Add(QPoint(x, yOf(first)));
    m_spans.Add(QPoint(x, yOf(low)));
    m_spans.Add(QPoint(x, yOf(high)));
    m_spans.Add(QPoint(x, yOf(last)));
  }
  void Break() { m_spans.Break(); }
  void AddLine(QLine line) { m_lines.push_back(line); }
  void DrawCurve(QPainter& p) {
    DrawLines(p, m_spans.Finish());
    DrawLines(p, m_lines);
  }

 private:
  template <class T, class YOf>
  void AddColumn(int x, const T* begin, const T* end, YOf yOf) {
    // Most columns have no gap: one pass without branches finds the
    // extremes; a column with a gap is walked run by run.
    T low;
    T high;
    if (ColumnExtremes(begin, end, low, high)) {
      AddRun(x, *begin, low, high, *(end - 1), yOf);
      return;
    }
    for (const T* v = begin; v < end;) {
      if (!Drawable(*v)) {
        m_spans.Break();
        ++v;
        continue;
      }
      const T* run = v;
      low = high = *v;
      for (; run < end && Drawable(*run); ++run) {
        low = std::min(low, *run);
        high = std::max(high, *run);
      }
      AddRun(x, *v, low, high, *(run - 1), yOf);
      v = run;
    }
  }

  static void DrawLines(QPainter& p, const std::vector<QLine>& lines) {
    if (!lines.empty()) p.drawLines(lines.data(), static_cast<int>(lines.size()));
  }

  std::vector<QLine> m_lines;
  ColumnSpans m_spans;
};
