#pragma once
// The simulated instrument and flow module in the caller's own thread, with
// a clock the caller steps: frames the program sends go straight into the
// simulator's world, and its answers to polls straight into the program's
// decoder, so an hour of instrument time runs in a second or two with the
// physics unchanged. It stands in for the link (FrameSink and LinkControl):
// the instrument is always there.
//
// Main thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "CommandParser.h"
#include "FrameSink.h"
#include "InstrumentPhysics.h"
#include "InstrumentStream.h"
#include "LinkControl.h"
#include "LiveReadings.h"
#include "SimWorld.h"

class SteppedInstrument final : public FrameSink, public LinkControl {
 public:
  SteppedInstrument(LiveReadings& readings, const kivsim::PhysicsConfig& config);

  void Send(Peer to, std::span<const std::uint8_t> bytes) override;
  void ConnectionTick(CaptionTarget&) override {}
  bool InstrumentAlive() const override { return true; }
  void CloseLinks() override {}

  // Lets seconds of instrument time pass.
  void Advance(double seconds) { m_world.Advance(seconds); }
  // An alarm code as the simulator's console raises it (0 clears them all).
  void RaiseAlarm(int code) { m_world.RaiseAlarm(code); }
  // The simulator's own view: what the flow controllers deliver, what the
  // sample holds. Read between steps only.
  kivsim::InstrumentPhysics& Physics() { return *m_physics; }

 private:
  SteppedInstrument(LiveReadings& readings, std::unique_ptr<kivsim::InstrumentPhysics> physics);
  void TakeFrames(kivsim::PeerKind peer, kivsim::CommandParser& parser);
  void Answer(kivsim::PeerKind peer);

  LiveReadings& m_readings;
  kivsim::InstrumentPhysics* m_physics;  // owned by m_world
  kivsim::SimWorld m_world;
  kivsim::CommandParser m_toInstrument{kivsim::CommandStream::Instrument};
  kivsim::CommandParser m_toFlowModule{kivsim::CommandStream::FlowModule};
  std::atomic<std::int32_t> m_silence{0};
  InstrumentStream m_fromInstrument;
};
