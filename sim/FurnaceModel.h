#pragma once
// The sample furnace with its controller, the sub-ambient (cold trap)
// control and the bed thermocouple.
//
// The controller runs the heating program the program uploaded: on a start
// it takes the defined segments in order; each ramps the setpoint from where
// it stands to the segment's target at the segment's rate, then holds it for
// the hold time. After the last hold the heater goes off and the furnace
// cools until the program stops the run; a start in that state begins the
// program anew, as the program's next heating step expects. A stop switches
// the heater off at once.
//
// Thermal model, temperatures in ℃, time in simulated seconds:
// - furnace body: heated at up to 1.5 ℃/s, loses heat toward room
//   temperature (25 ℃) with a time constant of 1200 s (600 s while the
//   furnace is lowered). The controller follows its setpoint with a
//   first-order lag of 10 s plus feed-forward of the ramp and the losses,
//   within the heater's power.
// - overshoot: where a ramp ends the controller overshoots the target by
//   rate × 30 s × (10 − v) / 9, v the overshoot suppression 1..10, decaying
//   over a few minutes (v = 10 suppresses it).
// - bed: follows the furnace body with a first-order lag of 15 s while the
//   furnace is raised around the tube; lowered, it relaxes toward room
//   temperature with 90 s.
// - furnace thermocouple 2 sits in the outer wall: 97 % of the body's
//   excess over room temperature, lagging by 60 s.
// - cold trap: liquid-nitrogen cooling of the furnace body toward its
//   setpoint (down to −160 ℃) at up to 0.5 ℃/s, compensating the heat that
//   leaks in; the heater, when a program runs, works against it.
// The controller raises alarm 4 (thermocouple not in the furnace) while a
// program has run for more than 10 s with the furnace lowered.

#include "SimState.h"

namespace kivsim {

inline constexpr double kRoomC = 25.0;

class FurnaceModel {
 public:
  enum class Phase { Idle, Ramp, Hold, Finished };

  void Step(const SimState& state, double h);

  double BedC() const { return m_bedC; }
  double BodyC() const { return m_bodyC; }
  double OuterC() const { return m_outerC; }
  Phase ProgramPhase() const { return m_phase; }
  int Segment() const { return m_segment + 1; }  // 1-based; meaningful while running
  double SetpointC() const { return m_setpointC; }
  double HoldLeftS() const { return m_holdLeftS; }
  bool ThermocoupleOutOfFurnace() const { return m_loweredRunS > kLoweredAlarmS; }

  static constexpr double kLoweredAlarmS = 10.0;

 private:
  void FollowProgram(const SimState& state, double h);
  bool StartSegment(const SimState& state, int from);
  void EndRamp(const SimState& state, double signedRate);
  double Overshoot(double h);
  static bool Lowered(const SimState& state) { return state.furnaceLift == FurnaceLift::Down; }

  double m_bodyC = kRoomC;
  double m_bedC = kRoomC;
  double m_outerC = kRoomC;
  Phase m_phase = Phase::Idle;
  int m_startsSeen = 0;
  int m_startFramesSeen = 0;
  int m_segment = 0;  // index into the segments
  double m_setpointC = kRoomC;
  double m_rampCPerS = 0;  // signed, while ramping
  double m_holdLeftS = 0;
  double m_overshootC = 0;     // amplitude of the overshoot after the last ramp
  double m_overshootAgeS = 0;  // since that ramp ended
  double m_loweredRunS = 0;
};

}  // namespace kivsim
