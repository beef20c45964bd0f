#pragma once
// Draws a curve given point by point. While the points are fewer than the
// plot's pixel columns they are joined by plain segments; denser curves are
// drawn as per-column spans (ColumnSpans), which covers the same pixels with
// a number of lines bounded by the plot width. The caller sets pen and clip.
// Keeps its buffers between drawings; one painter per view, main thread.

#include <QLine>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "ColumnSpans.h"

class CurvePainter {
 public:
  // Draws the curve through pointOf(i) for i in [first, last].
  template <class PointOf>
  void Draw(QPainter& p, std::int64_t first, std::int64_t last, int columns, PointOf pointOf) {
    if (last - first + 1 < columns) {
      DrawSegments(p, first, last, pointOf);
    } else {
      DrawSpans(p, first, last, pointOf);
    }
  }

  // One line per pair of consecutive samples. Not drawPolyline: Qt's
  // polyline stroker adds pixels at some joints that the same segments drawn
  // one by one do not, and the tick's append draws one segment at a time.
  template <class PointOf>
  void DrawSegments(QPainter& p, std::int64_t first, std::int64_t last, PointOf pointOf) {
    m_lines.clear();
    if (first > last) return;
    QPoint previous = pointOf(first);
    for (std::int64_t i = first + 1; i <= last; ++i) {
      const QPoint next = pointOf(i);
      if (next != previous) m_lines.emplace_back(previous, next);
      previous = next;
    }
    if (!m_lines.empty()) p.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
  }

  template <class PointOf>
  void DrawSpans(QPainter& p, std::int64_t first, std::int64_t last, PointOf pointOf) {
    m_spans.Clear();
    for (std::int64_t i = first; i <= last; ++i) m_spans.Add(pointOf(i));
    const std::vector<QLine>& lines = m_spans.Finish();
    if (!lines.empty()) p.drawLines(lines.data(), static_cast<int>(lines.size()));
  }

 private:
  std::vector<QLine> m_lines;
  ColumnSpans m_spans;
};
