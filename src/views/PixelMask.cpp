/*
 * Collects curve pixels as bits, 64 columns to a word, and later paints them in one colour. Reset
 * sets the area and must come first; Mark and Holds take image coordinates and subtract the area's
 * corner. Mark also widens the range of touched rows, which lets WriteTo skip the rest.
 */
#include "PixelMask.h"

#include <algorithm>
#include <bit>

namespace {
constexpr int kWordBits = 64;
}

void PixelMask::Reset(const QRect& area) {
  m_area = area.isValid() ? area : QRect();
  // Rounds up, so a width of 65 takes two words and each row starts on a fresh word.
  m_words =
      m_area.isValid() ? static_cast<std::size_t>((m_area.width() + kWordBits - 1) / kWordBits) : 0;
  const std::size_t size = m_words * static_cast<std::size_t>(std::max(m_area.height(), 0));
  // Only the rows marked last time hold bits.
  if (m_bits.size() != size) {
    m_bits.assign(size, 0);
  } else if (m_lastRow >= m_firstRow) {
    std::fill(m_bits.begin() + static_cast<std::ptrdiff_t>(m_firstRow * m_words),
              m_bits.begin() + static_cast<std::ptrdiff_t>((m_lastRow + 1) * m_words), 0);
  }
  // An empty range, first above last, so that the min and max in Mark take the first marked rows
  // as they are.
  m_firstRow = m_area.height();
  m_lastRow = -1;
}

void PixelMask::Mark(int x, int top, int bottom) {
  if (!InsideColumns(x)) return;
  top = std::max(top, m_area.top()) - m_area.top();
  bottom = std::min(bottom, m_area.bottom()) - m_area.top();
  if (top > bottom) return;
  const int column = x - m_area.left();
  const std::size_t word = static_cast<std::size_t>(column / kWordBits);
  const std::uint64_t bit = std::uint64_t{1} << (column % kWordBits);
  for (int y = top; y <= bottom; ++y) Row(y)[word] |= bit;
  m_firstRow = std::min(m_firstRow, top);
  m_lastRow = std::max(m_lastRow, bottom);
}

// Unlike Mark, which clips, a span reaching outside the area is answered with false.
bool PixelMask::Holds(int x, int top, int bottom) const {
  if (!InsideColumns(x) || top < m_area.top() || bottom > m_area.bottom()) return false;
  const int column = x - m_area.left();
  const std::size_t word = static_cast<std::size_t>(column / kWordBits);
  const std::uint64_t bit = std::uint64_t{1} << (column % kWordBits);
  for (int y = top - m_area.top(); y <= bottom - m_area.top(); ++y) {
    if ((Row(y)[word] & bit) == 0) return false;
  }
  return true;
}

void PixelMask::WriteTo(QImage& image, QRgb colour) const {
  if (m_lastRow < m_firstRow) return;
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  // Counted in pixels, since image rows may be padded. The area must lie inside the image, as
  // nothing is clipped here.
  const auto stride = static_cast<std::size_t>(image.bytesPerLine()) / sizeof(QRgb);
  for (int y = m_firstRow; y <= m_lastRow; ++y) {
    QRgb* pixels = bits + static_cast<std::size_t>(m_area.top() + y) * stride +
                   static_cast<std::size_t>(m_area.left());
    const std::uint64_t* row = Row(y);
    for (std::size_t w = 0; w < m_words; ++w) {
      // Each round clears the lowest set bit: 0b1100 paints column 2, then column 3.
      for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
        pixels[w * kWordBits + static_cast<std::size_t>(std::countr_zero(bits))] = colour;
      }
    }
  }
}
