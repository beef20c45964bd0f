#include "ColumnSpans.h"

#include <algorithm>

void ColumnSpans::Clear() {
  m_lines.clear();
  m_columns = {};
  m_join.reset();
}

void ColumnSpans::Add(QPoint p) {
  const std::optional<CurveColumn> closed = m_columns.Add(p.x(), p.y());
  if (!closed) return;
  CloseColumn(*closed);
  m_join = QLine(closed->x, closed->last, p.x(), p.y());
  m_previous = {closed->low, closed->high};
}

void ColumnSpans::Break() {
  if (const std::optional<CurveColumn> closed = m_columns.Close()) CloseColumn(*closed);
}

const std::vector<QLine>& ColumnSpans::Finish() {
  Break();
  return m_lines;
}

void ColumnSpans::CloseColumn(const CurveColumn& column) {
  const Span span{column.low, column.high};
  if (m_join) {
    // A segment one column across lies in the rows between its ends, in its
    // two columns; drawn spans there already hold those pixels.
    const int top = std::min(m_join->y1(), m_join->y2());
    const int bottom = std::max(m_join->y1(), m_join->y2());
    const bool covered = m_join->x2() == m_join->x1() + 1 && m_previous.Covers(top, bottom) &&
                         span.Covers(top, bottom);
    if (!covered) m_lines.push_back(*m_join);
    m_join.reset();
  }
  if (span.Drawn()) m_lines.emplace_back(column.x, span.low, column.x, span.high);
}
