/*
 * Passes the program's frames to a simulated world and decodes its answers into the shared
 * readings, all within the call to Send. Each of the two simulated peers has its own parser, and a
 * frame that calls for an answer gets it before the next frame is taken.
 */
#include "SteppedInstrument.h"

#include "FrameDecoder.h"
#include "SimConfig.h"

namespace {

constexpr std::size_t kFlowFrameLength = 6;

}  // namespace

SteppedInstrument::SteppedInstrument(LiveReadings& readings, const kivsim::PhysicsConfig& config)
    : SteppedInstrument(readings, std::make_unique<kivsim::InstrumentPhysics>(config)) {}

// m_physics is declared before m_world, so the pointer is read before the move empties physics;
// swapping the two members would leave it null.
SteppedInstrument::SteppedInstrument(LiveReadings& readings,
                                     std::unique_ptr<kivsim::InstrumentPhysics> physics)
    : m_readings(readings),
      m_physics(physics.get()),
      m_world(std::move(physics)),
      m_fromInstrument(readings, m_silence) {}

void SteppedInstrument::Send(Peer to, std::span<const std::uint8_t> bytes) {
  switch (to) {
    case Peer::Instrument:
      m_toInstrument.Feed(bytes);
      return TakeFrames(kivsim::PeerKind::Instrument, m_toInstrument);
    case Peer::FlowModule:
      m_toFlowModule.Feed(bytes);
      return TakeFrames(kivsim::PeerKind::FlowModule, m_toFlowModule);
    case Peer::Spectrometer:
      return;
  }
}

// The program writes whole frames in one send, so what has come is settled.
void SteppedInstrument::TakeFrames(kivsim::PeerKind peer, kivsim::CommandParser& parser) {
  while (auto frame = parser.Next(true))
    if (m_world.TakeCommand(peer, *frame)) Answer(peer);
}

void SteppedInstrument::Answer(kivsim::PeerKind peer) {
  if (peer == kivsim::PeerKind::Instrument) {
    m_fromInstrument.Feed(m_world.InstrumentAnswer(kivsim::kDefaultSamplesPerPoll));
    return;
  }
  const std::vector<std::uint8_t> answer = m_world.FlowAnswer();
  // Decodes whole frames only: an answer of 14 bytes gives two, and the last 2 bytes are dropped.
  for (std::size_t at = 0; at + kFlowFrameLength <= answer.size(); at += kFlowFrameLength)
    DecodeFrame(m_readings, std::span(answer).subspan(at, kFlowFrameLength));
}
