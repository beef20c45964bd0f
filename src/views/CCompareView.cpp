#include "CCompareView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CCompareDoc.h"
#include "PixelMask.h"
#include "SignalUnits.h"

namespace {

constexpr int kLegendLeft = 230;  // px from the right edge: the colour line
constexpr int kLegendText = 200;  // px from the right edge: the name, and the click column
constexpr int kLegendTop = 15;
constexpr int kLegendRow = 16;
constexpr int kLegendLineDrop = 8;  // px from a row's top to its colour line
constexpr int kReadoutLeft = 380;   // px from the right edge
constexpr int kReadoutRight = 280;
constexpr int kTmTextLeft = 15;  // px left of the mark line
constexpr int kTmTextRise = 7;   // px above the marked point
constexpr int kTextHeight = 16;
constexpr int kTmTextWidth = 80;
// Below this many samples in all, walking the curves side by side costs
// more in threads than it saves.
constexpr std::size_t kSideBySideSamples = 200'000;

const QColor kRubberColour(80, 80, 80);

// Where a point lies against the plot's closed rectangle; a segment whose
// two ends share a side cannot reach into the plot. A temperature that is
// not a number lies on the left: no segment reaches it.
enum PlaceCode : unsigned { kInside = 0, kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

// Neighbouring points inside the plot at most this far apart (px, along
// either axis) join a run of column spans. Within it each coordinate is at
// most twice the other (the plot lies at least this far from the drawing's
// edges), so a segment clipped on its own would end exactly on the mapped
// point and the spans give the same pixels; farther steps are drawn as their
// own segments. Along x the columns of the two points tell: less than this
// many columns apart, the points are at most this far apart.
constexpr int kRunStep = 40;
// Plots far finer than a row per µV have their rows computed.
constexpr std::int64_t kMaxRowBuckets = 1 << 16;
static_assert(kRunStep <= kChartMargin && kRunStep <= kChartLeftMargin);

bool Finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Narrows t0..t1 by one edge of the clip (Liang-Barsky): p is the motion
// towards the outside of the edge, q the distance of the start inside it.
bool ClipEdge(double p, double q, double& t0, double& t1) {
  if (p == 0.0) return q >= 0.0;  // parallel to the edge: inside or not at all
  const double t = q / p;
  if (p < 0.0) {
    if (t > t1) return false;
    t0 = std::max(t0, t);
  } else {
    if (t < t0) return false;
    t1 = std::min(t1, t);
  }
  return true;
}

std::int32_t ToInt32(double v) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (!(v > -kMax)) return -std::numeric_limits<std::int32_t>::max();
  if (v > kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::lround(v));
}

// One curve's samples on the plot, walked by pixel column: runs of points
// inside the plot are handed over a column at a time (its first, lowest,
// highest and last voltage), a segment that leaves the plot is clipped on
// its own, one that lies beside the plot is passed over. A sink takes what
// the walk finds: Column, Break (the run ends), Line (a clipped segment).
class CurveWalk {
 public:
  explicit CurveWalk(const PlotFrame& f)
      : m_clip(CurveClipRect(f)),
        m_x0(f.XOrigin()),
        m_y0(f.ZeroLine()),
        m_perPoint(f.PixelsPerPoint()),
        m_perMv(f.PixelsPerMv()),
        m_highest(HighestInside()),
        m_lowest(LowestInside()),
        m_runStepUv(static_cast<std::int64_t>(kRunStep * kMicrovoltsPerMv / m_perMv)),
        m_perUv(m_perMv / kMicrovoltsPerMv),
        // Both ways of finding y err by a few units in the last place of
        // the largest magnitude involved.
        m_rowTolerance(16 * std::numeric_limits<double>::epsilon() *
                       (2 * std::abs(m_y0) + std::abs(m_clip.bottom()) + 1)),
        m_firstColumn(qRound(m_clip.left())),
        m_insideFrom(LowestWith(m_clip.left(), [&](double x) { return x >= m_clip.left(); })),
        m_insideTo(LowestWith(m_clip.right(), [&](double x) { return x > m_clip.right(); })) {
    // The temperatures at which each column starts, one past the last.
    const int columns = qRound(m_clip.right()) - m_firstColumn + 2;
    m_columnFrom.reserve(static_cast<std::size_t>(std::max(columns, 0)));
    for (int c = m_firstColumn; c < m_firstColumn + columns; ++c) {
      m_columnFrom.push_back(LowestWith(c - 0.5, [c](double x) { return x + 0.5 >= c; }));
    }
    BuildRowTable();
  }

  // The row of a voltage on the plot's rows, as a segment end is rounded:
  // from the table of rows, else by one multiplication, or where that could
  // round the other way than the chart's own division (a hair from half a
  // pixel), by the division.
  int RowOf(std::int32_t v) const {
    const std::int64_t d = std::int64_t{v} - m_tableLow;
    if (d >= 0 && d < m_tableSpan) {
      const RowBucket& b = m_rowBuckets[static_cast<std::size_t>(d >> m_bucketShift)];
      return b.row - static_cast<int>((d & m_bucketMask) >= b.split);
    }
    const double y = m_y0 - v * m_perUv;
    const int row = qRound(y);  // y lies on the plot's rows: positive
    if (y - (row - 0.5) > m_rowTolerance && (row + 0.5) - y > m_rowTolerance) return row;
    return qRound(YOf(v));
  }

  template <class Sink>
  void Walk(Sink& sink, const std::int32_t* v, const float* t, std::size_t n) const {
    Column column;
    unsigned previousCode = kLeft;
    for (std::size_t j = 0; j < n; ++j) {
      if (previousCode == kInside) {
        // The common case: samples that stay in the column of the run.
        j = StayInColumn(v, t, j, n, column);
        if (j == n) break;
        // Most often the curve has stepped into a neighbouring column.
        if (const std::optional<int> next = NeighbourColumn(column, v, t, j)) {
          sink.Column(column.x, column.first, column.low, column.high, column.last);
          column = OpenColumn(*next, v[j]);
          continue;
        }
      } else if (j > 0) {
        // Beside the plot the samples that stay on the side of the one
        // before give nothing to draw.
        const std::size_t next = StayBeside(v, t, j, n, previousCode);
        if (next == n) break;
        if (next != j) {
          j = next;
          previousCode = CodeOf(XOf(t[j - 1]), v[j - 1]);
        }
      }
      const double x = XOf(t[j]);
      const unsigned code = CodeOf(x, v[j]);
      const int cx = code == kInside ? qRound(x) : 0;
      if (code == kInside && previousCode == kInside && std::abs(cx - column.x) < kRunStep &&
          std::abs(std::int64_t{v[j]} - v[j - 1]) <= m_runStepUv) {
        sink.Column(column.x, column.first, column.low, column.high, column.last);
        column = OpenColumn(cx, v[j]);
      } else {
        if (previousCode == kInside) {
          sink.Column(column.x, column.first, column.low, column.high, column.last);
          sink.Break();
        }
        if (j > 0 && (previousCode & code) == 0) AddClipped(sink, XOf(t[j - 1]), v[j - 1], x, v[j]);
        if (code == kInside) column = OpenColumn(cx, v[j]);
      }
      previousCode = code;
    }
    if (previousCode == kInside) {
      sink.Column(column.x, column.first, column.low, column.high, column.last);
      sink.Break();
    }
  }

 private:
  struct Column {
    int x = 0;
    std::int32_t first = 0;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t last = 0;
    float from = 0.0f;  // the temperatures of the column inside the plot: from <= t < to
    float to = 0.0f;
  };

  Column OpenColumn(int x, std::int32_t v) const {
    const auto c = static_cast<std::size_t>(x - m_firstColumn);
    return {x,
            v,
            v,
            v,
            v,
            std::max(m_columnFrom[c], m_insideFrom),
            std::min(m_columnFrom[c + 1], m_insideTo)};
  }

  // The samples from j on that lie in the column and on the plot's rows,
  // each a small step from the one before; returns the first that does not.
  std::size_t StayInColumn(const std::int32_t* v, const float* t, std::size_t j, std::size_t n,
                           Column& c) const {
    // Where the temperature wavers across a column's edge a visit lasts a
    // few samples: those are taken one by one before four at a time.
    const std::size_t few = std::min(n, j + 4);
    for (; j < few; ++j) {
      if (!StaysIn(c, v, t, j)) return j;
    }
#if defined(__SSE2__)
    j = StayInColumnByFour(v, t, j, n, c);
#endif
    for (; j < n && StaysIn(c, v, t, j); ++j) {
    }
    return j;
  }

  // The column beside c that sample j lies in, when it lies on the plot's
  // rows a small step from the one before: the column that mapping it would
  // give, found from the columns' temperatures alone.
  std::optional<int> NeighbourColumn(const Column& c, const std::int32_t* v, const float* t,
                                     std::size_t j) const {
    const float tj = t[j];
    const std::int32_t vj = v[j];
    if (vj < m_lowest || vj > m_highest || std::abs(std::int64_t{vj} - v[j - 1]) > m_runStepUv)
      return std::nullopt;
    const auto k = static_cast<std::size_t>(c.x - m_firstColumn);
    if (tj >= c.to) {
      if (k + 2 < m_columnFrom.size() && tj >= m_columnFrom[k + 1] && tj < m_columnFrom[k + 2] &&
          tj < m_insideTo)
        return c.x + 1;
    } else if (tj < c.from) {
      if (k >= 1 && tj >= m_columnFrom[k - 1] && tj < m_columnFrom[k] && tj >= m_insideFrom)
        return c.x - 1;
    }
    return std::nullopt;
  }

  // Whether sample j lies in the column on the plot's rows, a small step
  // from the one before; if so it joins the column.
  bool StaysIn(Column& c, const std::int32_t* v, const float* t, std::size_t j) const {
    const float tj = t[j];
    const std::int32_t vj = v[j];
    if (!(tj >= c.from && tj < c.to) || vj < m_lowest || vj > m_highest ||
        std::abs(std::int64_t{vj} - v[j - 1]) > m_runStepUv) {
      return false;
    }
    c.low = std::min(c.low, vj);
    c.high = std::max(c.high, vj);
    c.last = vj;
    return true;
  }

#if defined(__SSE2__)
  // Four samples at a time while all four stay. Only a column on the plot's
  // rows is ever open, so the row bounds are held in 32 bits; a step is
  // measured only after samples that stayed, which lie on those rows too.
  std::size_t StayInColumnByFour(const std::int32_t* v, const float* t, std::size_t j,
                                 std::size_t n, Column& c) const {
    const __m128 from = _mm_set1_ps(c.from);
    const __m128 to = _mm_set1_ps(c.to);
    const __m128i lowest = _mm_set1_epi32(Clamp32(m_lowest));
    const __m128i highest = _mm_set1_epi32(Clamp32(m_highest));
    const __m128i step = _mm_set1_epi32(Clamp32(m_runStepUv));
    const __m128i minusStep = _mm_set1_epi32(-Clamp32(m_runStepUv));
    __m128i lows = _mm_set1_epi32(c.low);
    __m128i highs = _mm_set1_epi32(c.high);
    const std::size_t start = j;
    for (; n - j >= 4; j += 4) {
      const __m128 t4 = _mm_loadu_ps(t + j);
      const __m128i v4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + j));
      const __m128i d =
          _mm_sub_epi32(v4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + j - 1)));
      const __m128 inColumn = _mm_and_ps(_mm_cmpge_ps(t4, from), _mm_cmplt_ps(t4, to));
      const __m128i off =
          _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(lowest, v4), _mm_cmpgt_epi32(v4, highest)),
                       _mm_or_si128(_mm_cmpgt_epi32(d, step), _mm_cmpgt_epi32(minusStep, d)));
      if (_mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(off), inColumn)) != 0xF) break;
      const __m128i below = _mm_cmpgt_epi32(lows, v4);
      lows = _mm_or_si128(_mm_and_si128(below, v4), _mm_andnot_si128(below, lows));
      const __m128i above = _mm_cmpgt_epi32(v4, highs);
      highs = _mm_or_si128(_mm_and_si128(above, v4), _mm_andnot_si128(above, highs));
    }
    if (j == start) return j;
    alignas(16) std::int32_t l[4];
    alignas(16) std::int32_t h[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), lows);
    _mm_store_si128(reinterpret_cast<__m128i*>(h), highs);
    c.low = std::min({l[0], l[1], l[2], l[3]});
    c.high = std::max({h[0], h[1], h[2], h[3]});
    c.last = v[j - 1];
    return j;
  }

  static std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
#endif

  // The samples from j on that lie on the same side of the plot as the one
  // before (code), as a temperature beside it or a voltage above or below.
  std::size_t StayBeside(const std::int32_t* v, const float* t, std::size_t j, std::size_t n,
                         unsigned code) const {
    if (code & kRight) {
#if defined(__SSE2__)
      const __m128 to = _mm_set1_ps(m_insideTo);
      while (n - j >= 4 && _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(t + j), to)) == 0xF) j += 4;
#endif
      while (j < n && t[j] >= m_insideTo) ++j;
    } else if (code & kLeft) {
#if defined(__SSE2__)
      const __m128 from = _mm_set1_ps(m_insideFrom);
      while (n - j >= 4 && _mm_movemask_ps(_mm_cmpnge_ps(_mm_loadu_ps(t + j), from)) == 0xF) j += 4;
#endif
      while (j < n && !(t[j] >= m_insideFrom)) ++j;
    } else if (code & kAbove) {
      while (j < n && v[j] > m_highest) ++j;
    } else {
      while (j < n && v[j] < m_lowest) ++j;
    }
    return j;
  }

  // The mapping of the chart, in the order of operations that places the
  // pixels.
  double XOf(float celsius) const {
    return m_x0 + TemperatureAxis::PointOf(celsius) * m_perPoint;
  }
  double YOf(double microvolts) const {
    return m_y0 - microvolts / kMicrovoltsPerMv * m_perMv;
  }

  // The lowest temperature whose x meets `holds` (which, once true, stays
  // true as x rises), found by stepping from an estimate near x with the
  // mapping itself, so that it agrees with XOf to the last bit.
  template <class Holds>
  float LowestWith(double x, Holds holds) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float t = static_cast<float>(TemperatureAxis::CelsiusOf((x - m_x0) / m_perPoint));
    while (t > -kInf && holds(XOf(t))) t = std::nextafter(t, -kInf);
    while (t < kInf && !holds(XOf(t))) t = std::nextafter(t, kInf);
    return t;
  }

  // The rows of the plot's voltages, looked up instead of computed: the
  // voltages in buckets of at most half a row, each with its row and the
  // offset in it where the next row up starts, if it does. Found with the
  // mapping itself; left empty where a bucket would hold more than one start.
  struct RowBucket {
    int row;
    std::int32_t split;  // offset into the bucket; the bucket's size for none
  };
  void BuildRowTable() {
    const std::int64_t low =
        std::max<std::int64_t>(m_lowest, std::numeric_limits<std::int32_t>::min());
    const std::int64_t high =
        std::min<std::int64_t>(m_highest, std::numeric_limits<std::int32_t>::max());
    if (high < low) return;
    const double uvPerRow = kMicrovoltsPerMv / m_perMv;
    while (m_bucketShift < 30 && std::ldexp(1.0, m_bucketShift + 1) <= uvPerRow / 2)
      ++m_bucketShift;
    const std::int64_t size = std::int64_t{1} << m_bucketShift;
    const std::int64_t count = (high - low) / size + 1;
    if (count > kMaxRowBuckets) return;
    const auto rowAt = [this](std::int64_t v) { return qRound(YOf(static_cast<double>(v))); };
    std::vector<RowBucket> buckets(static_cast<std::size_t>(count));
    int row = rowAt(low);
    for (std::int64_t b = 0; b < count; ++b) {
      const std::int64_t start = low + b * size;
      const std::int64_t next = start + size;
      const int nextRow = rowAt(next);
      RowBucket& bucket = buckets[static_cast<std::size_t>(b)];
      bucket = {row, static_cast<std::int32_t>(size)};
      if (nextRow == row - 1) {
        // The next row starts in (start, next]: the lowest voltage there.
        std::int64_t from = start + 1;
        std::int64_t to = next;
        while (from < to) {
          const std::int64_t mid = from + (to - from) / 2;
          if (rowAt(mid) < row) {
            to = mid;
          } else {
            from = mid + 1;
          }
        }
        bucket.split = static_cast<std::int32_t>(from - start);
      } else if (nextRow != row) {
        return;
      }
      row = nextRow;
    }
    m_rowBuckets = std::move(buckets);
    m_tableLow = low;
    m_tableSpan = high - low + 1;
    m_bucketMask = size - 1;
  }

  // y falls as the voltage rises, so the plot's rows are those of one range
  // of voltages: found by stepping from an estimate with the mapping itself.
  std::int64_t Estimate(double y) const {
    const double uv = (m_y0 - y) / m_perMv * kMicrovoltsPerMv;
    return static_cast<std::int64_t>(std::clamp(std::floor(uv), -1e15, 1e15));
  }
  std::int64_t HighestInside() const {
    std::int64_t v = Estimate(m_clip.top());
    while (YOf(static_cast<double>(v + 1)) >= m_clip.top()) ++v;
    while (YOf(static_cast<double>(v)) < m_clip.top()) --v;
    return v;
  }
  std::int64_t LowestInside() const {
    std::int64_t v = Estimate(m_clip.bottom());
    while (YOf(static_cast<double>(v - 1)) <= m_clip.bottom()) --v;
    while (YOf(static_cast<double>(v)) > m_clip.bottom()) ++v;
    return v;
  }

  unsigned CodeOf(double x, std::int32_t v) const {
    unsigned code = !(x >= m_clip.left()) ? kLeft : kInside;
    if (x > m_clip.right()) code |= kRight;
    if (v > m_highest) code |= kAbove;
    if (v < m_lowest) code |= kBelow;
    return code;
  }

  template <class Sink>
  void AddClipped(Sink& sink, double x1, std::int32_t v1, double x2, std::int32_t v2) const {
    const std::optional<QLineF> segment =
        ClipToPlot(QPointF(x1, YOf(v1)), QPointF(x2, YOf(v2)), m_clip);
    if (!segment) return;
    const QLine line = segment->toLine();
    if (line.p1() != line.p2()) sink.Line(line);
  }

  QRectF m_clip;
  double m_x0;
  double m_y0;
  double m_perPoint;
  double m_perMv;
  std::int64_t m_highest;  // µV: the highest voltage on the plot's rows
  std::int64_t m_lowest;
  std::int64_t m_runStepUv;
  double m_perUv;
  double m_rowTolerance;  // px
  int m_firstColumn;
  float m_insideFrom;  // ℃: the plot's closed rectangle, from <= t < to
  float m_insideTo;
  std::vector<float> m_columnFrom;  // ℃ at which column m_firstColumn + i starts
  std::vector<RowBucket> m_rowBuckets;
  std::int64_t m_tableLow = 0;   // µV: the table's first voltage
  std::int64_t m_tableSpan = 0;  // µV: how many voltages it holds
  int m_bucketShift = 0;
  std::int64_t m_bucketMask = 0;
};

// The walk's runs for a painter: column spans through the curve painter.
class SpanSink {
 public:
  SpanSink(CurvePainter& painter, const CurveWalk& walk) : m_painter(painter), m_walk(walk) {
    m_painter.BeginCurve();
  }
  void Column(int x, std::int32_t first, std::int32_t low, std::int32_t high, std::int32_t last) {
    m_painter.AddRun(x, first, low, high, last, [this](std::int32_t v) { return m_walk.RowOf(v); });
  }
  void Break() { m_painter.Break(); }
  void Line(QLine line) { m_painter.AddLine(line); }

 private:
  CurvePainter& m_painter;
  const CurveWalk& m_walk;
};

}  // namespace

// What the walk of one curve leaves to be drawn into an image whose pixels
// are the painter's units (its clip the plot's interior). Within a run that
// spans more than one column every point's pixel is drawn (each ends a
// segment to another column) and so is every row between the lowest and
// highest point of a visit to a column (its segments there are vertical):
// those pixels are marked in the mask. A run that stays in one column draws
// its rows only when they are more than one. A step to a neighbouring column
// covers its two ends and, when they are further apart than one row, rows
// between them in both columns: it is left to the painter unless the mask
// holds all of those. Steps further across and segments clipped at the
// plot's edges are always drawn.
// Curves are walked side by side and then drawn one after another: each
// curve's strokes have a cache line of their own, so that walks side by side
// do not share one.
struct alignas(64) CurveStrokes {
  PixelMask mask;
  std::vector<QLine> lines;  // for the painter
  std::vector<QLine> steps;  // steps to other columns, until the walk ends
};

namespace {

// Gathers a walk's runs into strokes.
class StrokeSink {
 public:
  StrokeSink(CurveStrokes& out, const CurveWalk& walk, const QRect& interior)
      : m_out(out), m_walk(walk) {
    m_out.mask.Reset(interior);
    m_out.lines.clear();
    m_out.steps.clear();
  }

  void Column(int x, std::int32_t first, std::int32_t low, std::int32_t high, std::int32_t last) {
    // y falls as the voltage rises.
    const int top = m_walk.RowOf(high);
    const int bottom = low == high ? top : m_walk.RowOf(low);
    if (m_open) {
      if (m_first) {
        m_out.mask.Mark(m_first->x(), m_first->top(), m_first->bottom());
        m_first.reset();
      }
      m_out.mask.Mark(x, top, bottom);
      const int entry = RowAmong(first, low, high, top, bottom);
      if (std::abs(x - m_exitX) != 1 || std::abs(entry - m_exitRow) > 1) {
        m_out.steps.emplace_back(m_exitX, m_exitRow, x, entry);
      }
    } else {
      // Drawn once the run steps to another column, or when it ends, if it
      // spans more than one row.
      m_first = QRect(QPoint(x, top), QPoint(x, bottom));
    }
    m_exitX = x;
    m_exitRow = RowAmong(last, low, high, top, bottom);
    m_open = true;
  }
  void Break() {
    if (m_first && m_first->height() > 1) {
      m_out.mask.Mark(m_first->x(), m_first->top(), m_first->bottom());
    }
    m_first.reset();
    m_open = false;
  }
  void Line(QLine line) { m_out.lines.push_back(line); }

  // After the walk: the steps that could add a pixel go to the painter.
  void Finish() {
    for (const QLine& step : m_out.steps) {
      if (!Covered(step)) m_out.lines.push_back(step);
    }
    m_out.steps.clear();
  }

 private:
  // The row of v, a voltage of a visit whose extremes lie on top and bottom.
  int RowAmong(std::int32_t v, std::int32_t low, std::int32_t high, int top, int bottom) const {
    if (v == high) return top;
    if (v == low) return bottom;
    return m_walk.RowOf(v);
  }
  bool Covered(const QLine& step) const {
    if (std::abs(step.dx()) != 1) return false;
    const int top = std::min(step.y1(), step.y2());
    const int bottom = std::max(step.y1(), step.y2());
    return m_out.mask.Holds(step.x1(), top, bottom) && m_out.mask.Holds(step.x2(), top, bottom);
  }

  CurveStrokes& m_out;
  const CurveWalk& m_walk;
  std::optional<QRect> m_first;  // the run's first visit, while it is the only one
  bool m_open = false;           // a run is open: the next column is joined to it
  int m_exitX = 0;               // the run's last point, where the next column is joined
  int m_exitRow = 0;
};

}  // namespace

std::optional<QLineF> ClipToPlot(QPointF a, QPointF b, const QRectF& plot) {
  if (!Finite(a) || !Finite(b)) return std::nullopt;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0.0;
  double t1 = 1.0;
  if (!ClipEdge(-dx, a.x() - plot.left(), t0, t1) || !ClipEdge(dx, plot.right() - a.x(), t0, t1) ||
      !ClipEdge(-dy, a.y() - plot.top(), t0, t1) || !ClipEdge(dy, plot.bottom() - a.y(), t0, t1)) {
    return std::nullopt;
  }
  return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

QRectF CurveClipRect(const PlotFrame& f) {
  return QRectF(QPointF(f.PlotLeft(), f.PlotTop()), QPointF(f.PlotRight(), f.PlotBottom()));
}

QLine LegendSwatch(int drawWidth, int row) {
  const int y = kLegendTop + kLegendRow * row + kLegendLineDrop;
  return QLine(drawWidth - kLegendLeft, y, drawWidth - kLegendText, y);
}

QRect LegendNameBox(int drawWidth, int row) {
  const int top = kLegendTop + kLegendRow * row;
  return QRect(drawWidth - kLegendText, top, kLegendText, kLegendRow);
}

int LegendRowAt(QPoint pos, int drawWidth, int curveCount) {
  if (pos.x() < drawWidth - kLegendText || pos.x() > drawWidth || pos.y() < kLegendTop) return -1;
  const int row = (pos.y() - kLegendTop) / kLegendRow;
  return row < curveCount ? row : -1;
}

CompareReadout CompareReadoutAt(const PlotFrame& f, QPoint pos) {
  const double mv = (f.ZeroLine() - pos.y()) / f.PixelsPerMv();
  const double celsius =
      TemperatureAxis::CelsiusOf(f.PointAtOffset(std::int64_t{pos.x()} - f.XOrigin()));
  return {QString::asprintf("%.3f", mv), QString::asprintf("%.1f", celsius)};
}

QRect CompareReadoutBox(int drawWidth, int row) {
  const int top = kLegendTop + kLegendRow * row;
  return QRect(drawWidth - kReadoutLeft, top, kReadoutLeft - kReadoutRight, kLegendRow);
}

CCompareView::CCompareView(CCompareDoc& doc, QWidget* parent)
    : ChartBase(m_axis, parent), m_doc(doc) {
  XScrollBar()->setObjectName(QStringLiteral("temperatureScrollBar"));
}

CCompareView::~CCompareView() = default;

ChartModes CCompareView::Modes() const {
  return {.peak = m_doc.m_peakMode != 0,
          .remove = m_doc.m_deleteMode != 0,
          .smooth = false,
          .readout = m_doc.m_readoutMode != 0};
}

QString CCompareView::SignalAxisCaption() const {
  return tr("电压(mv)");
}

bool CCompareView::HasChosenCurve() const {
  return m_doc.m_selCurve >= 0 && m_doc.m_selCurve < m_doc.CurveCount();
}

bool CCompareView::InsidePlot(QPoint pos) const {
  const PlotFrame f = Frame();
  return f.HasPlot() && f.InsidePlotHorizontally(pos.x()) && pos.y() > f.PlotTop() &&
         pos.y() < f.PlotBottom();
}

void CCompareView::PaintChart(QPainter& p, const PlotFrame& f) {
  ChartBase::PaintChart(p, f);
  if (!f.HasPlot()) return;
  // Over everything the base drew: the marks and the legend must stay
  // readable where curves run under them.
  DrawTmMarks(p, f);
  DrawLegend(p, f);
}

CCompareView::KeptPlotKey CCompareView::KeptPlotKeyOf(const PlotFrame& f) const {
  KeptPlotKey key{.width = f.Width(),
                  .height = f.Height(),
                  .zeroLine = f.ZeroLine(),
                  .xOrigin = f.XOrigin(),
                  .pixelsPerMv = f.PixelsPerMv(),
                  .pixelsPerPoint = f.PixelsPerPoint(),
                  .curves = {}};
  for (int c = 0; c < m_doc.CurveCount(); ++c) {
    const auto& v = m_doc.m_curveVolt[static_cast<std::size_t>(c)];
    const auto& t = m_doc.m_curveTemp[static_cast<std::size_t>(c)];
    key.curves.push_back({v.data(), v.size(), t.data(), t.size()});
  }
  return key;
}

void CCompareView::DrawCurves(QPainter& p, const PlotFrame& f) {
  if (p.device() != &Buffer() || Buffer().devicePixelRatio() != 1.0) return PaintCurves(p, f);
  // The strokes are kept as walked, so that a redraw that only moves a
  // marker or a mark draws them again without walking the samples.
  KeptPlotKey key = KeptPlotKeyOf(f);
  if (!m_keepCurves || key != m_keptKey || m_strokes.size() != key.curves.size()) {
    WalkCurves(f);
    m_keptKey = std::move(key);
  }
  DrawStrokes(p);
}

void CCompareView::WalkCurves(const PlotFrame& f) {
  const CurveWalk walk(f);
  const QRect interior = PlotInterior(f);
  m_strokes.resize(static_cast<std::size_t>(m_doc.CurveCount()));
  std::size_t samples = 0;
  for (int c = 0; c < m_doc.CurveCount(); ++c) samples += SamplesOf(c);
  const auto walkCurve = [&](CurveStrokes& out) {
    const auto c = static_cast<std::size_t>(&out - m_strokes.data());
    StrokeSink sink(out, walk, interior);
    walk.Walk(sink, m_doc.m_curveVolt[c].data(), m_doc.m_curveTemp[c].data(),
              SamplesOf(static_cast<int>(c)));
    sink.Finish();
  };
  // Long curves are walked side by side; they are drawn in order, so that a
  // later curve lies over an earlier one as before.
  if (m_strokes.size() > 1 && samples >= kSideBySideSamples) {
    QtConcurrent::blockingMap(m_strokes, walkCurve);
  } else {
    std::for_each(m_strokes.begin(), m_strokes.end(), walkCurve);
  }
}

void CCompareView::DrawStrokes(QPainter& p) {
  for (int c = 0; c < m_doc.CurveCount(); ++c) {
    const CurveStrokes& strokes = m_strokes[static_cast<std::size_t>(c)];
    const QColor colour = m_doc.CurveColour(c);
    strokes.mask.WriteTo(Buffer(), qPremultiply(colour.rgba()));
    if (strokes.lines.empty()) continue;
    p.setPen(QPen(colour, 1, Qt::SolidLine));
    p.drawLines(strokes.lines.data(), static_cast<int>(strokes.lines.size()));
  }
}

std::size_t CCompareView::SamplesOf(int curve) const {
  const auto c = static_cast<std::size_t>(curve);
  return std::min(m_doc.m_curveVolt[c].size(), m_doc.m_curveTemp[c].size());
}

void CCompareView::PaintCurves(QPainter& p, const PlotFrame& f) {
  const CurveWalk walk(f);
  for (int c = 0; c < m_doc.CurveCount(); ++c) {
    const std::vector<std::int32_t>& v = m_doc.m_curveVolt[static_cast<std::size_t>(c)];
    const std::vector<float>& t = m_doc.m_curveTemp[static_cast<std::size_t>(c)];
    SpanSink sink(m_painter, walk);
    walk.Walk(sink, v.data(), t.data(), std::min(v.size(), t.size()));
    p.setPen(QPen(m_doc.CurveColour(c), 1, Qt::SolidLine));
    m_painter.DrawCurve(p);
  }
}

void CCompareView::ClearSelection() {
  KeepingCurves([this] { ChartBase::ClearSelection(); });
}

void CCompareView::DrawLegend(QPainter& p, const PlotFrame& f) const {
  for (int c = 0; c < m_doc.CurveCount(); ++c) {
    p.setPen(QPen(m_doc.CurveColour(c), 1));
    p.drawLine(LegendSwatch(f.Width(), c));
    p.drawText(LegendNameBox(f.Width(), c), Qt::AlignLeft | Qt::AlignVCenter, m_doc.CurveName(c));
  }
}

void CCompareView::DrawTmMarks(QPainter& p, const PlotFrame& f) const {
  // The line stands at the marked temperature, so that it stays on the peak
  // when the chart is scrolled or zoomed; the value is written at the height
  // where the mark was placed.
  p.save();
  p.setClipRect(PlotInterior(f));
  for (std::size_t k = 0; k < m_doc.m_tmLists.size(); ++k) {
    const std::vector<float>& list = m_doc.m_tmLists[k];
    if (list.empty() || !std::isfinite(list[0])) continue;
    const int curve = static_cast<int>(std::lround(list[0]));
    if (curve < 0 || curve >= m_doc.CurveCount()) continue;
    p.setPen(QPen(m_doc.CurveColour(curve), 1));
    for (std::size_t j = 1; j < list.size(); ++j) {
      if (!std::isfinite(list[j])) continue;
      const int x = f.XOf(TemperatureAxis::PointOf(list[j]));
      if (!f.InsidePlotHorizontally(x)) continue;
      p.drawLine(x, f.PlotTop(), x, f.PlotBottom());
      const bool placed = k < m_doc.m_tmPos.size() && j - 1 < m_doc.m_tmPos[k].size();
      const int dy = placed ? m_doc.m_tmPos[k][j - 1].y() : 0;
      const QRect box(x - kTmTextLeft, f.ZeroLine() + dy - kTmTextRise, kTmTextWidth, kTextHeight);
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                 QString::asprintf("%.1f", static_cast<double>(list[j])));
    }
  }
  p.restore();
}

void CCompareView::DrawReadout(QPainter& p, const PlotFrame& f) const {
  if (!m_pointer) return;
  const CompareReadout r = CompareReadoutAt(f, *m_pointer);
  const QRect voltageBox = CompareReadoutBox(f.Width(), 0);
  const QRect temperatureBox = CompareReadoutBox(f.Width(), 1);
  p.fillRect(voltageBox | temperatureBox, Qt::white);
  p.setPen(Qt::black);
  p.drawText(voltageBox, Qt::AlignCenter, r.voltage);
  p.drawText(temperatureBox, Qt::AlignCenter, r.temperature);
}

std::optional<int> CCompareView::RubberLineX() const {
  if (!m_pointer) return std::nullopt;
  const ChartModes modes = Modes();
  const bool placing = (modes.peak || modes.remove) && !BothMarkersSet();
  const bool marking = m_doc.m_tmMode != 0 && HasChosenCurve();
  if (!placing && !marking) return std::nullopt;
  return m_pointer->x();
}

QColor CCompareView::RubberLineColour() const {
  if (m_doc.m_tmMode != 0 && HasChosenCurve()) return m_doc.CurveColour(m_doc.m_selCurve);
  return kRubberColour;
}

bool CCompareView::ShowsPointerReadout() const {
  return m_pointer && m_doc.m_readoutMode != 0;
}

void CCompareView::paintEvent(QPaintEvent* event) {
  ChartBase::paintEvent(event);
  if (BackBuffer().isNull()) return;
  const PlotFrame f = Frame();
  if (!f.HasPlot()) return;
  QPainter p(this);
  p.setFont(font());
  if (const std::optional<int> x = RubberLineX()) {
    p.setPen(QPen(RubberLineColour(), 1));
    p.drawLine(*x, f.PlotTop(), *x, f.PlotBottom());
  }
  if (ShowsPointerReadout()) DrawReadout(p, f);
}

void CCompareView::mouseMoveEvent(QMouseEvent* event) {
  UpdateCursorShape();
  const QPoint pos = event->position().toPoint();
  const bool shown = RubberLineX() || ShowsPointerReadout();
  if (InsidePlot(pos)) {
    m_pointer = pos;
  } else {
    m_pointer.reset();
  }
  if (shown || RubberLineX() || ShowsPointerReadout()) update();
}

void CCompareView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    OnRightClick(pos);
  } else if (event->button() == Qt::LeftButton) {
    OnLeftClick(pos);
  }
}

void CCompareView::OnLeftClick(QPoint pos) {
  if (!InsidePlot(pos)) return;
  const ChartModes modes = Modes();
  if (modes.peak || modes.remove) KeepingCurves([&] { SelectAt(pos.x()); });
  if (m_doc.m_tmMode != 0) MarkTm(pos);
}

void CCompareView::MarkTm(QPoint pos) {
  if (!HasChosenCurve()) return;
  const PlotFrame f = Frame();
  const std::int64_t dx = std::int64_t{pos.x()} - f.XOrigin();
  const std::int64_t dy = std::int64_t{pos.y()} - f.ZeroLine();
  const double celsius = TemperatureAxis::CelsiusOf(f.PointAtOffset(dx));
  m_doc.AddTm(static_cast<float>(celsius), ToInt32(static_cast<double>(dx)),
              ToInt32(static_cast<double>(dy)));
  KeepingCurves([this] { DrawChart(); });
}

void CCompareView::OnMarkerPlaced() {
  const PlotFrame f = Frame();
  const auto offset = [&](double point) { return ToInt32(point * f.PixelsPerPoint()); };
  if (!BothMarkersSet()) {
    m_doc.m_selLow = static_cast<float>(TemperatureAxis::CelsiusOf(*MarkerStart()));
    m_doc.m_cutStart = offset(*MarkerStart());
    m_doc.m_cutEnd = 0;
    return;
  }
  m_doc.m_selHigh = static_cast<float>(TemperatureAxis::CelsiusOf(*MarkerEnd()));
  // Not 0 whatever the offset: it tells the deletion timer that the range
  // is complete.
  m_doc.m_cutEnd = std::max(1, offset(*MarkerEnd()));
}

void CCompareView::OnSelectionCleared() {
  m_doc.m_cutStart = 0;
  m_doc.m_cutEnd = 0;
  m_doc.m_selLow = 0.0f;
  m_doc.m_selHigh = 0.0f;
}

void CCompareView::LeaveSelectionModes() {
  m_doc.m_peakMode = 0;
  m_doc.m_deleteMode = 0;
  m_doc.m_tmMode = 0;
  OnSelectionCleared();
}

void CCompareView::LeaveReadoutMode() {
  m_doc.m_readoutMode = 0;
}

void CCompareView::OnRightClick(QPoint pos) {
  // Every mode ends first, so that a mode the menu then chooses stays on.
  LeaveSelectionModes();
  LeaveReadoutMode();
  m_pointer.reset();
  ClearSelection();
  const int row = LegendRowAt(pos, DrawWidth(), m_doc.CurveCount());
  if (row < 0) return;
  m_doc.m_selCurve = row;
  ShowLegendMenu(pos);
}

void CCompareView::ShowLegendMenu(QPoint pos) {
  // Without a parent: the view may go while the menu is open, and the menu
  // must then not be deleted twice.
  QMenu menu;
  menu.setObjectName(QStringLiteral("legendMenu"));  // menu 250
  QAction* remove = menu.addAction(tr("删除"));
  QAction* mark = menu.addAction(tr("标记Tm值"));
  QAction* clear = menu.addAction(tr("清除Tm值"));
  QAction* kissinger = onKissinger ? menu.addAction(tr("Kissinger 分析")) : nullptr;
  const QPointer<CCompareView> alive(this);
  const QPoint global = mapToGlobal(pos);
  QAction* chosen = runMenu ? runMenu(menu, global) : menu.exec(global);
  if (!alive || !chosen) return;
  if (chosen == remove) {
    m_doc.DeleteCurve(m_doc.m_selCurve);
    DrawChart();
  } else if (chosen == mark) {
    if (HasChosenCurve()) m_doc.m_tmMode = 1;
  } else if (chosen == clear) {
    m_doc.ClearTm();
    KeepingCurves([this] { DrawChart(); });
  } else if (chosen == kissinger && onKissinger) {
    onKissinger();
  }
}
