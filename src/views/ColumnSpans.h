#pragma once
// Turns a dense curve into what it looks like on screen: for every pixel
// column the span from the lowest to the highest point that falls into it,
// and one segment joining the last point of a column to the first point of
// the next. A polyline through the same points covers the same pixels, so
// the picture does not change, but the number of lines is bounded by the
// width of the plot instead of the number of samples.

#include <QLine>
#include <QPoint>
#include <vector>

class ColumnSpans {
 public:
  void Clear();
  // Points in order of x (non-decreasing), as the curve visits them.
  void Add(QPoint p);
  // Closes the last column; the lines stay valid until the next Clear.
  const std::vector<QLine>& Finish();

 private:
  void CloseColumn();

  std::vector<QLine> m_lines;
  bool m_open = false;
  int m_x = 0;
  int m_low = 0;
  int m_high = 0;
  int m_lastY = 0;
};
