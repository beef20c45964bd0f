/*
 * Alternates steps of the simulated clock with the caller's ticks.
 */
#include "SteppedSecond.h"

#include "SteppedInstrument.h"

void StepOneSecond(SteppedInstrument& instrument, const SecondTicks& ticks) {
  for (int n = 0; n < kMainTicksPerSecond; ++n) {
    instrument.Advance(kMainTickS);
    if (ticks.afterAdvance) ticks.afterAdvance();
    ticks.mainTick();
  }
  // Each timer is asked at its turn, so an earlier tick can stop a later one.
  for (int id : kSecondTimers)
    if (ticks.timerActive(id)) ticks.timerTick(id);
}
