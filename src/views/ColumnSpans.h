#pragma once
// Turns a dense curve into what it looks like on screen: for every pixel
// column the span from the lowest to the highest point that falls into it,
// and one segment joining the last point of a column to the first point of
// the next. A polyline through the same points covers the same pixels, so
// the picture does not change, but the number of lines is bounded by the
// width of the plot instead of the number of samples. A joining segment
// between neighbouring columns whose spans both cover its rows adds no pixel
// and is left out. A gap in the curve (Break) ends the column there and
// joins nothing across it.

#include <QLine>
#include <QPoint>
#include <optional>
#include <vector>

#include "ColumnReducer.h"

class ColumnSpans {
 public:
  void Clear();
  // Points in order of x (non-decreasing), as the curve visits them.
  void Add(QPoint p);
  // The curve is interrupted: the next point starts afresh, even in the
  // same column.
  void Break();
  // Closes the last column; the lines stay valid until the next Clear.
  const std::vector<QLine>& Finish();

 private:
  struct Span {
    int low = 0;
    int high = 0;
    bool Drawn() const { return high != low; }  // one row is left to the joins
    bool Covers(int a, int b) const { return Drawn() && low <= a && b <= high; }
  };
  void CloseColumn(const CurveColumn& column);

  std::vector<QLine> m_lines;
  ColumnReducer m_columns;
  // The segment from the previous column into this one, and that column's
  // span, until this column's span is known.
  std::optional<QLine> m_join;
  Span m_previous;
};
