#pragma once
// The peak area of a range of the detector signal, as every report and the
// quantification fit take it: the signal summed as recorded (no baseline,
// drift correction or smoothing), in mV × samples. The sum is kept in single
// precision and taken in index order, so that an area matches the figures
// users already have; a reader that goes a block at a time adds each block to
// the sum so far in the same order.
//
// Threads: any; plain functions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace analysis {

// Samples cutStart..cutEnd of a series of size samples, both ends included,
// the start held to the first sample and the end to the last; none when no
// sample of the series lies in the range.
struct HeldSamples {
  std::size_t first = 0;
  std::size_t last = 0;
};
std::optional<HeldSamples> HeldRange(std::size_t size, std::int32_t cutStart, std::int32_t cutEnd);

// The sum so far plus each sample of the block, in mV, in order.
float AddToSignalSum(float sum, std::span<const std::int32_t> microvolts);

// The absolute sum over samples cutStart..cutEnd, both ends included and the
// end held to the last sample. -1 when no range is selected (cutEnd 0), 0
// when the start is not below the end.
float RangePeakArea(std::span<const std::int32_t> microvolts, std::int32_t cutStart,
                    std::int32_t cutEnd);

// An area as a whole number: truncated toward zero and held inside int32;
// 0 for an area that is no number (-1, no range selected, stays -1).
std::int32_t TruncatedArea(float area);

// What a waiting quantification fit receives of an area: the area / 1000,
// truncated.
std::int32_t FitValueOfArea(float area);

}  // namespace analysis
