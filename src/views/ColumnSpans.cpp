#include "ColumnSpans.h"

#include <algorithm>

void ColumnSpans::Clear() {
  m_lines.clear();
  m_open = false;
  m_join.reset();
}

void ColumnSpans::Add(QPoint p) {
  if (m_open && p.x() == m_x) {
    m_span.low = std::min(m_span.low, p.y());
    m_span.high = std::max(m_span.high, p.y());
    m_lastY = p.y();
    return;
  }
  if (m_open) {
    CloseColumn();
    m_join = QLine(m_x, m_lastY, p.x(), p.y());
    m_previous = m_span;
  }
  m_open = true;
  m_x = p.x();
  m_span = {p.y(), p.y()};
  m_lastY = p.y();
}

void ColumnSpans::Break() {
  if (m_open) CloseColumn();
  m_open = false;
}

const std::vector<QLine>& ColumnSpans::Finish() {
  Break();
  return m_lines;
}

void ColumnSpans::CloseColumn() {
  if (m_join) {
    // A segment one column across lies in the rows between its ends, in its
    // two columns; drawn spans there already hold those pixels.
    const int top = std::min(m_join->y1(), m_join->y2());
    const int bottom = std::max(m_join->y1(), m_join->y2());
    const bool covered = m_join->x2() == m_join->x1() + 1 && m_previous.Covers(top, bottom) &&
                         m_span.Covers(top, bottom);
    if (!covered) m_lines.push_back(*m_join);
    m_join.reset();
  }
  if (m_span.Drawn()) m_lines.emplace_back(m_x, m_span.low, m_x, m_span.high);
}
