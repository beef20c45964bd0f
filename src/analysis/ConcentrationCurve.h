#pragma once
// The concentration curve from a detector signal through its calibration
// line y = k x + b; the display scale chosen for it, a power of ten that
// brings the largest value into a readable range; the report's curve in the
// unit it is shown in, the amount of gas under it above the range's lowest
// value, and that amount per gram of sample. Single precision, except where a
// division by the molar volume is taken in double, so that results match the
// figures users already have.
//
// Threads: any; plain functions.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

// Whether the line turns a signal into a concentration: a slope of 0 maps
// every sample to one value, and a line that is no number maps none.
bool IsConcentrationLine(float k, float b);

// Each sample in mV through the line, in single precision.
std::vector<float> ConcentrationOf(std::span<const std::int32_t> microvolts, float k, float b);

// A row of the display scale table: the factor the shown values are
// multiplied by, and the captions that say so (with % and with ppm or
// mg/m3).
struct ConcentrationScaleRow {
  float scale = 1.0f;
  const char* percentLabel = "";
  const char* ppmLabel = "";
};

// The row for the largest value of curve (0 when every value is below 0 or
// the curve is empty). The upper rows compare in single precision, the rows
// from 0.1 down in double, as the instrument always has.
ConcentrationScaleRow ConcentrationScaleRowFor(std::span<const float> curve);

inline constexpr float kNoConcentrationArea = -1.0f;  // no range, or no curve

// Samples cutStart..cutEnd (both included, as far as the curve reaches) times
// scale, and with a molar mass (a curve in mg/m3) times molarMass / 22.4.
// Empty when the range lies beyond the curve.
std::vector<float> DisplayedConcentration(std::span<const float> concentration,
                                          std::int32_t cutStart, std::int32_t cutEnd, float scale,
                                          std::optional<float> molarMass);

// The concentration summed over cutStart..cutEnd, less the range's lowest
// value over cutEnd - cutStart samples, per minute of five samples a second,
// times 10^6. With a molar mass the values are taken as mass concentration
// (molarMass / 22.4); without one, as they stand. The end is held to the
// last value. kNoConcentrationArea without a curve or range; 0 when the
// start is not below the end.
float IntegratedConcentrationArea(std::span<const float> concentration, std::int32_t cutStart,
                                  std::int32_t cutEnd, std::optional<float> molarMass);

// q in mmol/g from the area A, the gas flow Q (ml/min) and the weight W (g):
// A / 10^6 x Q / W divided by the molar mass the area was weighed with, or by
// the molar volume 22.4 for an area without one (the same q either way).
// Empty unless A, Q, W and a given molar mass are all above 0.
std::optional<float> ConcentrationAmountPerGram(std::int32_t area, std::int32_t flow, float weight,
                                                std::optional<float> molarMass);

}  // namespace analysis
