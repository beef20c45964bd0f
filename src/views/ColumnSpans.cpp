#include "ColumnSpans.h"

#include <algorithm>

void ColumnSpans::Clear() {
  m_lines.clear();
  m_open = false;
}

void ColumnSpans::Add(QPoint p) {
  if (m_open && p.x() == m_x) {
    m_low = std::min(m_low, p.y());
    m_high = std::max(m_high, p.y());
    m_lastY = p.y();
    return;
  }
  if (m_open) {
    CloseColumn();
    m_lines.emplace_back(m_x, m_lastY, p.x(), p.y());
  }
  m_open = true;
  m_x = p.x();
  m_low = m_high = m_lastY = p.y();
}

const std::vector<QLine>& ColumnSpans::Finish() {
  if (m_open) CloseColumn();
  m_open = false;
  return m_lines;
}

void ColumnSpans::CloseColumn() {
  // A column of one height is already covered by the segments that join it.
  if (m_high != m_low) m_lines.emplace_back(m_x, m_low, m_x, m_high);
}
