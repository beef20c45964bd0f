#pragma once
// Test form of Clock: a set time that a test may step.

#include "Clock.h"

class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalTime t = {2026, 12, 18, 9, 30, 5}) : now(t) {}
  LocalTime Now() const override { return now; }
  LocalTime now;
};
