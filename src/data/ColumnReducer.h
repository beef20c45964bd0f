#pragma once
// The column bookkeeping every dense curve is drawn with, on screen, in the
// report bitmaps and in the PDF: the points of a curve, in the order it
// visits them, fall into columns of one x, and of each column only where the
// curve enters it, its lowest and highest point and where it leaves it
// matter. The segments inside a column are vertical, so together they cover
// just the span from the lowest to the highest point; what joins the columns
// starts at one column's last point and ends at the next one's first.
//
// A stroked path (the PDF's) also draws a join where it turns, and a
// renderer that snaps vertical edges to its pixels shows how the curve
// turned at the ends of the column and whether it turned back at an
// extreme. StrokedColumnPath keeps those points of the samples.
//
// Threads: any; plain data.

#include <algorithm>
#include <array>
#include <optional>

struct CurveColumn {
  int x = 0;
  int first = 0;  // y where the curve enters the column
  int low = 0;
  int high = 0;
  int last = 0;  // y where it leaves
  // For the stroked path: how often the y changed inside the column, the y
  // after the first change and before the last one, and when (counted in
  // changes) the curve last turned back at low and at high, 0 for never.
  int moves = 0;
  int second = 0;
  int beforeLast = 0;
  int lowTurn = 0;
  int highTurn = 0;
};

class ColumnReducer {
 public:
  // Adds the next point; when it starts a new column, gives the one it
  // closed.
  std::optional<CurveColumn> Add(int x, int y) {
    if (!m_open || x != m_column.x) {
      std::optional<CurveColumn> closed = Close();
      m_open = true;
      m_column = {};
      m_column.x = x;
      m_column.first = m_column.low = m_column.high = m_column.last = y;
      return closed;
    }
    CurveColumn& c = m_column;
    if (y == c.last) return std::nullopt;
    // The point left behind is inside the column now: at an extreme the
    // curve turned back there.
    if (c.moves > 0) {
      if (c.last == c.high) c.highTurn = c.moves;
      if (c.last == c.low) c.lowTurn = c.moves;
    }
    if (y > c.high) {
      c.high = y;
      c.highTurn = 0;
    }
    if (y < c.low) {
      c.low = y;
      c.lowTurn = 0;
    }
    if (++c.moves == 1) c.second = y;
    c.beforeLast = c.last;
    c.last = y;
    return std::nullopt;
  }

  // Closes the open column, if there is one: the next point starts afresh,
  // even in the same column.
  std::optional<CurveColumn> Close() {
    if (!m_open) return std::nullopt;
    m_open = false;
    return m_column;
  }

 private:
  bool m_open = false;
  CurveColumn m_column;
};

// The y of the points of a column that a stroked path keeps, in the order of
// the samples: the first two, the last turn at each extreme and the last
// two, without repeats. Every join of the samples' path at the column's
// ends and extremes is drawn again, and nothing turns back at an extreme
// that the samples did not.
struct StrokedColumnPath {
  std::array<int, 6> y{};
  int size = 0;
};

inline StrokedColumnPath StrokedPath(const CurveColumn& c) {
  StrokedColumnPath path;
  const auto keep = [&path](int y) {
    if (path.size == 0 || path.y[static_cast<std::size_t>(path.size - 1)] != y)
      path.y[static_cast<std::size_t>(path.size++)] = y;
  };
  keep(c.first);
  if (c.moves == 0) return path;
  keep(c.second);
  const bool lowLater = c.lowTurn > c.highTurn;
  if (c.highTurn > 0 && lowLater) keep(c.high);
  if (c.lowTurn > 0) keep(c.low);
  if (c.highTurn > 0 && !lowLater) keep(c.high);
  if (c.moves > 1) keep(c.beforeLast);
  keep(c.last);
  return path;
}
