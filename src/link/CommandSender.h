#pragma once
// Every command the program sends to the instrument and the flow module, one
// named sender each. The senders build the frame bytes and apply the frame's
// own sending rule (some frames go twice, 100 ms apart; FlowOff is followed by
// a 100 ms pause). They keep no state: callers update the document's mirror of
// what was commanded. Main thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FrameSink.h"
#include "Pause.h"

inline constexpr std::chrono::milliseconds kFramePause{100};

// The length of the command to the flow module that letter starts (poll,
// hello and goodbye, flow, purge and range frames), 0 for any other letter.
std::size_t FlowCommandLength(std::uint8_t letter);
// Whether frame is exactly one such command, its trailer in place.
bool IsFlowCommand(std::span<const std::uint8_t> frame);

class CommandSender {
 public:
  CommandSender(FrameSink& sink, Pause& pause) : m_sink(sink), m_pause(pause) {}

  // Valve outputs n = 0..7; six-port valves n = 0..1.
  void ValveOpen(int n);
  void ValveClose(int n);
  void PortValveOn(int n);
  void PortValveOff(int n);
  void TcdOn();
  void TcdOff();

  // Sent twice, 100 ms apart.
  void FurnaceUp();
  void FurnaceDown();
  void FurnaceForward();
  void FurnaceBack();
  // Segment from 1; target 0..1200 ℃, rate 1..30 ℃/min, hold 0..9999 min.
  void HeatSegment(int segment, int targetC, int rateCPerMin, int holdMin);
  void HeatStart();
  void HeatStop();

  // Zones z = 0 TCD, 1 six-port valve, 2 steam generator, 3 heated lines.
  void ZoneSet(int zone, int tempC);
  void ZoneOff(int zone);
  // tempC is the (negative) setpoint the user entered; its magnitude is sent.
  void ColdTrapSet(int tempC);
  void ColdTrapOff();
  void SetOvershootSuppression(int value);
  void SetBridgeVoltage(int volts);

  // To the spectrometer: a user-programmed run started (3) or finished (5).
  void MsProgress(std::uint8_t runState);

  void Poll(Peer to);
  void LinkHello(Peer to);
  void LinkBye(Peer to);

  // Flow module; channel = 1..3.
  void SetFlow(int channel, int gasA, int percentA, int gasB, int percentB, int flowMlMin);
  void FlowOff(int channel);  // followed by a 100 ms pause
  void PurgeStart(int channel);
  void PurgeStop(int channel);
  void SetFlowRange(int channel, int rangeMlMin);

 private:
  FrameSink& m_sink;
  Pause& m_pause;
};
