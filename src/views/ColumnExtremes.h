#pragma once
// The scan of one pixel column of a dense curve: the lowest and highest
// stored value and whether every value can be drawn. The column walk of the
// chart spends most of its time here, ten hours of samples a drawing, so
// float columns go four values at a time where the processor allows.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whether a value of a series can be drawn; integer series always can.
template <class T>
bool Drawable(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(value);
  } else {
    return true;
  }
}

// Lowest and highest of [begin, end), which must not be empty, and whether
// all of them can be drawn; low and high are only meaningful when they can.
// Two lanes, so that the comparisons do not wait on each other.
template <class T>
bool ColumnExtremesScalar(const T* begin, const T* end, T& low, T& high) {
  T low0 = *begin;
  T low1 = *begin;
  T high0 = *begin;
  T high1 = *begin;
  bool whole0 = true;
  bool whole1 = true;
  const T* v = begin;
  for (; end - v >= 2; v += 2) {
    low0 = v[0] < low0 ? v[0] : low0;
    low1 = v[1] < low1 ? v[1] : low1;
    high0 = v[0] > high0 ? v[0] : high0;
    high1 = v[1] > high1 ? v[1] : high1;
    whole0 &= Drawable(v[0]);
    whole1 &= Drawable(v[1]);
  }
  if (v < end) {
    low0 = *v < low0 ? *v : low0;
    high0 = *v > high0 ? *v : high0;
    whole0 &= Drawable(*v);
  }
  low = std::min(low0, low1);
  high = std::max(high0, high1);
  return whole0 && whole1;
}

template <class T>
bool ColumnExtremes(const T* begin, const T* end, T& low, T& high) {
  return ColumnExtremesScalar(begin, end, low, high);
}

#if defined(__SSE2__)
template <>
inline bool ColumnExtremes(const float* begin, const float* end, float& low, float& high) {
  if (end - begin < 8) return ColumnExtremesScalar(begin, end, low, high);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
  __m128 lows = _mm_set1_ps(*begin);
  __m128 highs = lows;
  __m128 undrawable = _mm_setzero_ps();
  const float* v = begin;
  for (; end - v >= 4; v += 4) {
    const __m128 x = _mm_loadu_ps(v);
    lows = _mm_min_ps(x, lows);
    highs = _mm_max_ps(x, highs);
    // |x| not at most the largest float: infinite or not a number.
    undrawable = _mm_or_ps(undrawable, _mm_cmpnle_ps(_mm_and_ps(x, magnitude), largest));
  }
  alignas(16) float l[4];
  alignas(16) float h[4];
  _mm_store_ps(l, lows);
  _mm_store_ps(h, highs);
  bool whole = _mm_movemask_ps(undrawable) == 0;
  low = std::min({l[0], l[1], l[2], l[3]});
  high = std::max({h[0], h[1], h[2], h[3]});
  if (v < end) {
    float tailLow;
    float tailHigh;
    whole &= ColumnExtremesScalar(v, end, tailLow, tailHigh);
    low = std::min(low, tailLow);
    high = std::max(high, tailHigh);
  }
  return whole;
}
#endif
