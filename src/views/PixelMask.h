#pragma once
// The pixels a curve covers in a rectangle of an image, one bit each, row by
// row. Curves can be gathered into masks of their own side by side and then
// written into the image one after another, so that a later curve still lies
// over an earlier one. Keeps its memory between drawings.
//
// Threads: a mask is used by one thread at a time.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class PixelMask {
 public:
  // Empties the mask and makes it cover area (in the image's pixels).
  void Reset(const QRect& area);
  // Covers rows top..bottom of column x, as far as they lie in the area.
  void Mark(int x, int top, int bottom);
  // Whether rows top..bottom of column x lie in the area and are all covered.
  bool Holds(int x, int top, int bottom) const;
  // Sets every covered pixel of image to colour (a premultiplied pixel value
  // of a 32-bit image).
  void WriteTo(QImage& image, QRgb colour) const;

 private:
  std::uint64_t* Row(int y) { return m_bits.data() + static_cast<std::size_t>(y) * m_words; }
  const std::uint64_t* Row(int y) const {
    return m_bits.data() + static_cast<std::size_t>(y) * m_words;
  }
  bool InsideColumns(int x) const { return x >= m_area.left() && x <= m_area.right(); }

  QRect m_area;
  std::size_t m_words = 0;  // per row
  std::vector<std::uint64_t> m_bits;
  int m_firstRow = 0;  // the rows marked so far, relative to the area's top
  int m_lastRow = -1;
};
