#pragma once
// Moving a temperature series along the temperature axis by a number of
// degrees, within bounds: a sample moves only in the shift's direction, so
// one already beyond the bound it is moving towards stays as it is, and so
// does a non-finite one.
//
// Threads: any; plain functions over the caller's samples.

#include <span>

namespace analysis {

// Each sample below highest raised by degrees, at most to highest.
void RaiseTemperatures(std::span<float> temperatures, float degrees, float highest);
// Each sample above lowest lowered by degrees, at least to lowest.
void LowerTemperatures(std::span<float> temperatures, float degrees, float lowest);

}  // namespace analysis
