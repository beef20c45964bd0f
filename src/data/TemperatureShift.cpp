/*
 * Shifts a document's current and deleted temperature series by the same checked amount, choosing
 * the limit that lies in the direction of travel.
 */
#include "TemperatureShift.h"

#include <span>

#include "CKIVDoc.h"
#include "TemperatureOffset.h"

namespace {

void ShiftAll(std::span<float> temperatures, ShiftDirection direction, float degrees) {
  if (direction == ShiftDirection::Right)
    analysis::RaiseTemperatures(temperatures, degrees, kHighestShiftedTemperature);
  else
    analysis::LowerTemperatures(temperatures, degrees, kLowestShiftedTemperature);
}

}  // namespace

bool IsValidTemperatureShift(float degrees) {
  return degrees >= kMinTemperatureShift && degrees <= kMaxTemperatureShift;
}

void ShiftTemperatures(CKIVDoc& doc, ShiftDirection direction, float degrees) {
  // Tested once before either series is touched, so a rejected shift cannot leave the two out of
  // step.
  if (!IsValidTemperatureShift(degrees)) return;
  ShiftAll(doc.m_temperature, direction, degrees);
  ShiftAll(doc.m_deletedTemperature, direction, degrees);
}
