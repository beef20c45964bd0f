/*
 * Holds the curves of a comparison as parallel vectors, where one index means the same curve in
 * voltages, temperatures, recorded places, names and colours. Tm lists stand apart and name their
 * curve in their first element, so DeleteCurve has to renumber them. The selected curve steers
 * AddTm and ClearTm, while DeleteSelection cuts the selected temperature range out of every curve
 * it reaches and keeps the place each remaining sample had when recorded.
 */
#include "CCompareDoc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace {

bool IsCurve(const CCompareDoc& doc, int n) {
  return n >= 0 && n < doc.CurveCount();
}

// The curve number a Tm list starts with.
int CurveOfList(const std::vector<float>& list) {
  // An empty list or a number that is not finite belongs to no curve; rounding such a number would
  // give no usable result.
  if (list.empty() || !std::isfinite(list[0])) return CCompareDoc::kNoCurve;
  return static_cast<int>(std::lround(list[0]));
}

template <class T>
void EraseAt(std::vector<T>& v, int i) {
  // Out-of-range indices are ignored because the optional vectors, such as names and colours, can
  // be shorter than the list of curves.
  if (i >= 0 && i < static_cast<int>(v.size())) v.erase(v.begin() + i);
}

// The samples of one curve that a range low..high (℃, low <= high) removes:
// from the first sample at or above low (the start when low lies below the
// first sample) up to, not including, the last sample at or below high (the
// last sample when high lies above it). Empty when the curve does not reach
// into the range or the range lies between two samples.
struct SampleSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// For samples 10, 20, 30, 40, 50 and the range 15..35, begin is 1 and end is 2, so only 20 goes.
// The range 5..60 gives 0 and 4: the last sample stays, so a curve never becomes empty this way.
SampleSpan SpanToRemove(const std::vector<float>& t, float low, float high) {
  // Samples without a temperature take no part in the curve's span.
  bool any = false;
  float lowest = 0.0f;
  float highest = 0.0f;
  for (float v : t) {
    if (std::isnan(v)) continue;
    lowest = any ? std::min(lowest, v) : v;
    highest = any ? std::max(highest, v) : v;
    any = true;
  }
  if (!any || highest < low || lowest > high) return {};
  const std::size_t last = t.size() - 1;
  std::size_t begin = 0;
  if (!(low < t.front())) {
    begin = static_cast<std::size_t>(
        std::find_if(t.begin(), t.end(), [low](float v) { return v >= low; }) - t.begin());
  }
  std::size_t end = last;
  if (!(high > t.back())) {
    const auto above = std::find_if(t.begin(), t.end(), [high](float v) { return v > high; });
    end = static_cast<std::size_t>(above - t.begin());
    // The first sample already lies above high; end - 1 would wrap around to a huge number.
    if (end == 0) return {};
    end = std::min(end - 1, last);
  }
  if (begin >= end) return {};
  return {begin, end};
}

}  // namespace

void CCompareDoc::AddCurve(std::vector<std::int32_t> voltages, std::vector<float> temperatures) {
  const std::size_t n = std::min(voltages.size(), temperatures.size());
  voltages.resize(n);
  temperatures.resize(n);
  m_curveVolt.push_back(std::move(voltages));
  m_curveTemp.push_back(std::move(temperatures));
  // Brings the places to one entry per earlier curve, so that the push below lands at the new
  // curve's index.
  m_curveSample.resize(m_curveTemp.size() - 1);
  m_curveSample.push_back(RecordedSamples(CurveCount() - 1));
}

std::vector<std::int32_t> CCompareDoc::RecordedSamples(int n) const {
  if (n < 0 || n >= static_cast<int>(m_curveTemp.size())) return {};
  const auto c = static_cast<std::size_t>(n);
  // Stored places count only when there is one for each sample; otherwise the samples are numbered
  // 0, 1, 2 and so on.
  if (c < m_curveSample.size() && m_curveSample[c].size() == m_curveTemp[c].size())
    return m_curveSample[c];
  std::vector<std::int32_t> places(m_curveTemp[c].size());
  std::iota(places.begin(), places.end(), 0);
  return places;
}

void CCompareDoc::SetCurveStyle(int n, const QString& name, std::int32_t rgb) {
  if (!IsCurve(*this, n)) return;
  const auto count = static_cast<std::size_t>(CurveCount());
  if (m_curveName.size() < count) m_curveName.resize(count);
  if (m_curveColor.size() < count) m_curveColor.resize(count, 0);
  m_curveName[static_cast<std::size_t>(n)] = name;
  // Keeps the three colour bytes and drops the top one. Curves without a style get 0 here, which
  // is black, as CurveColour returns for a missing entry.
  m_curveColor[static_cast<std::size_t>(n)] = rgb & 0xFFFFFF;
}

QString CCompareDoc::CurveName(int n) const {
  if (n < 0 || n >= static_cast<int>(m_curveName.size())) return {};
  return m_curveName[static_cast<std::size_t>(n)];
}

QColor CCompareDoc::CurveColour(int n) const {
  if (n < 0 || n >= static_cast<int>(m_curveColor.size())) return QColor(Qt::black);
  return QColor::fromRgb(static_cast<QRgb>(m_curveColor[static_cast<std::size_t>(n)]));
}

int CCompareDoc::TmListOf(int n) const {
  for (std::size_t k = 0; k < m_tmLists.size(); ++k) {
    if (CurveOfList(m_tmLists[k]) == n) return static_cast<int>(k);
  }
  return -1;
}

void CCompareDoc::DeleteCurve(int n) {
  // The selection is dropped even when n is no curve.
  m_selCurve = kNoCurve;
  if (!IsCurve(*this, n)) return;
  EraseAt(m_curveVolt, n);
  EraseAt(m_curveTemp, n);
  EraseAt(m_curveSample, n);
  EraseAt(m_curveName, n);
  EraseAt(m_curveColor, n);
  // Repeats because several lists may name the same curve. This must come before the renumbering,
  // which would turn curve n + 1 into n and get its lists erased too.
  for (int k = TmListOf(n); k >= 0; k = TmListOf(n)) {
    EraseAt(m_tmLists, k);
    EraseAt(m_tmPos, k);
  }
  for (std::vector<float>& list : m_tmLists) {
    const int curve = CurveOfList(list);
    // After curve 1 is deleted, lists of curves 2 and 3 name 1 and 2.
    if (curve > n) list[0] = static_cast<float>(curve - 1);
  }
}

void CCompareDoc::AddTm(float tm, std::int32_t x, std::int32_t y) {
  if (!IsCurve(*this, m_selCurve)) return;
  // Lists without positions get empty ones first, so that entry k of both vectors stays the same
  // list. Within it, position j belongs to list element j + 1, because element 0 is the curve
  // number.
  if (m_tmPos.size() < m_tmLists.size()) m_tmPos.resize(m_tmLists.size());
  int k = TmListOf(m_selCurve);
  if (k < 0) {
    m_tmLists.push_back({static_cast<float>(m_selCurve)});
    m_tmPos.resize(m_tmLists.size());
    k = static_cast<int>(m_tmLists.size()) - 1;
  }
  m_tmLists[static_cast<std::size_t>(k)].push_back(tm);
  m_tmPos[static_cast<std::size_t>(k)].emplace_back(x, y);
}

void CCompareDoc::ClearTm() {
  // Empty lists also read as kNoCurve, so without this test they would be erased when nothing is
  // selected.
  if (m_selCurve != kNoCurve) {
    for (int k = TmListOf(m_selCurve); k >= 0; k = TmListOf(m_selCurve)) {
      EraseAt(m_tmLists, k);
      EraseAt(m_tmPos, k);
    }
  }
  m_selCurve = kNoCurve;
}

void CCompareDoc::DeleteSelection() {
  // The two ends may have been set in either order.
  const float low = std::min(m_selLow, m_selHigh);
  const float high = std::max(m_selLow, m_selHigh);
  for (std::size_t c = 0; c < m_curveTemp.size() && c < m_curveVolt.size(); ++c) {
    std::vector<float>& t = m_curveTemp[c];
    std::vector<std::int32_t>& v = m_curveVolt[c];
    const SampleSpan span = SpanToRemove(t, low, high);
    if (span.begin >= span.end || span.end > v.size()) continue;
    const auto begin = static_cast<std::ptrdiff_t>(span.begin);
    const auto end = static_cast<std::ptrdiff_t>(span.end);
    if (m_curveSample.size() < m_curveTemp.size()) m_curveSample.resize(m_curveTemp.size());
    std::vector<std::int32_t>& s = m_curveSample[c];
    // Must run before the erasing: once the temperatures are shorter, the stored places no longer
    // match in length and would be replaced by fresh numbers. Removing sample 1 of 5 leaves places
    // 0, 2, 3, 4.
    s = RecordedSamples(static_cast<int>(c));
    v.erase(v.begin() + begin, v.begin() + end);
    t.erase(t.begin() + begin, t.begin() + end);
    s.erase(s.begin() + begin, s.begin() + end);
  }
}

CompareRanges CCompareDoc::GetRanges() const {
  CompareRanges r;
  bool anyVoltage = false;
  bool anyTemperature = false;
  for (const std::vector<std::int32_t>& v : m_curveVolt) {
    for (std::int32_t value : v) {
      // The first value starts the range, so the default 0 does not widen it: voltages 5 and 9
      // give 5..9.
      r.vmin = anyVoltage ? std::min(r.vmin, value) : value;
      r.vmax = anyVoltage ? std::max(r.vmax, value) : value;
      anyVoltage = true;
    }
  }
  for (const std::vector<float>& t : m_curveTemp) {
    for (float value : t) {
      if (!std::isfinite(value)) continue;
      r.tmin = anyTemperature ? std::min(r.tmin, value) : value;
      r.tmax = anyTemperature ? std::max(r.tmax, value) : value;
      anyTemperature = true;
    }
  }
  // Depends on the voltages alone; temperatures that are all NaN or infinite leave tmin and tmax
  // at their defaults.
  r.any = anyVoltage;
  return r;
}
