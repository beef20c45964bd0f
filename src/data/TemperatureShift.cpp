#include "TemperatureShift.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CKIVDoc.h"

namespace {

float Shifted(float t, ShiftDirection direction, float degrees) {
  if (!std::isfinite(t)) return t;
  if (direction == ShiftDirection::Right)
    return t < kHighestShiftedTemperature ? std::min(t + degrees, kHighestShiftedTemperature) : t;
  return t > kLowestShiftedTemperature ? std::max(t - degrees, kLowestShiftedTemperature) : t;
}

void ShiftAll(std::vector<float>& temperatures, ShiftDirection direction, float degrees) {
  for (float& t : temperatures) t = Shifted(t, direction, degrees);
}

}  // namespace

bool IsValidTemperatureShift(float degrees) {
  return degrees >= kMinTemperatureShift && degrees <= kMaxTemperatureShift;
}

void ShiftTemperatures(CKIVDoc& doc, ShiftDirection direction, float degrees) {
  if (!IsValidTemperatureShift(degrees)) return;
  ShiftAll(doc.m_temperature, direction, degrees);
  ShiftAll(doc.m_deletedTemperature, direction, degrees);
}
