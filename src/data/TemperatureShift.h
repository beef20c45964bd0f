#pragma once
// Moving a document's temperature curve along the temperature axis: "left"
// lowers every sample, "right" raises it, by a number of degrees the user
// picks from 0 to 50 ℃ (TemperatureOffset.h moves the samples). Samples stop
// at the range the charts show, -200 ℃ (below liquid nitrogen, so no reading
// of a real run) to 1200 ℃ (the furnace's top): runs that start in the cold
// trap's range keep their shape below 0 ℃.
//
// Main thread only, like every change to a document's series.

#include <cstdint>

#include "InstrumentFigures.h"

class CKIVDoc;

inline constexpr float kMinTemperatureShift = 0.0f;   // ℃
inline constexpr float kMaxTemperatureShift = 50.0f;  // ℃
inline constexpr float kLowestShiftedTemperature = kChartLowestTemperature;
inline constexpr float kHighestShiftedTemperature = kFurnaceMaxTemperature;

// The order of the dialog's radio buttons: "左移" first.
enum class ShiftDirection : std::int32_t { Left = 0, Right = 1 };

// True for 0 to 50 ℃, ends included; false for NaN.
bool IsValidTemperatureShift(float degrees);

// Shifts every temperature of the document, and the samples kept for
// restoring the last deletion so that a restore fits the shifted curve.
// A sample moves only in the shift's direction: one already beyond the bound
// it is moving towards stays as it is, and so does a non-finite one. A
// shift outside 0 to 50 ℃ (or NaN) changes nothing.
void ShiftTemperatures(CKIVDoc& doc, ShiftDirection direction, float degrees);
