/*
 * Turns each command into a fixed-length frame of a letter, argument bytes and the trailer FF FC,
 * then passes it to the sink with the peer it is meant for. The poll is the exception, a lone
 * letter with no trailer. Two-byte numbers go high byte first, and Low and High cut off excess
 * bits without a range check, so callers must keep to the ranges in the header. FlowCommandLength
 * and IsFlowCommand describe the flow module's frames from the receiving side, so they must change
 * together with the senders that build those frames.
 */
#include "CommandSender.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "MsProgress.h"

namespace {

using Byte = std::uint8_t;

constexpr Byte kTrailerHigh = 0xFF;
constexpr Byte kTrailerLow = 0xFC;

// Command letters.
constexpr Byte kLetterPortValve = 0x38;
constexpr Byte kLetterFurnace = 0x39;
constexpr Byte kLetterValve = 0x3A;
constexpr Byte kLetterTcd = 0x3B;
constexpr Byte kLetterBridgeVoltage = 0x3C;
constexpr Byte kLetterPurge = 0x3D;
constexpr Byte kLetterFlowRange = 0x3E;
constexpr Byte kLetterHeat = 0x40;
constexpr Byte kLetterFirstZone = 0x41;  // zones 0..3 are letters A..D
// Zone 3 works out to this same byte, 0x41 + 3 = 0x44; the poll is this byte alone, while the zone
// frame has six bytes with a trailer.
constexpr Byte kLetterPoll = 0x44;
constexpr Byte kLetterColdTrap = 0x47;
constexpr Byte kLetterOvershoot = 0x49;
constexpr Byte kLetterFlow = 0x4A;
constexpr Byte kLetterLink = 0xEE;

// Argument bytes of the switching frames: "on" adds the output number to 0x10,
// "off" to 0x20 (port valves) or 0x30 (valve outputs).
constexpr Byte kSwitchOn = 0x10;
constexpr Byte kSwitchOff = 0x20;
constexpr Byte kValveClosed = 0x30;
constexpr Byte kFurnaceUp = 0x10;
constexpr Byte kFurnaceDown = 0x20;
constexpr Byte kFurnaceForward = 0x30;
constexpr Byte kFurnaceBack = 0x40;

// Last argument of heat and zone frames.
constexpr Byte kControlOn = 0x30;
constexpr Byte kControlOff = 0x31;

constexpr Byte kLinkHello = 0x37;
constexpr Byte kLinkBye = 0x48;

// FlowOff leaves gas 1 at 100 % and gas 2 at 0 % with no flow.
constexpr Byte kFlowOffGasA = 1;
constexpr Byte kFlowOffPercentA = 100;
constexpr Byte kFlowOffGasB = 2;

// Purge and range frames address flow channel n as 0x10 + (n - 1); stopping a
// purge uses 0x20 + (n - 1).
constexpr Byte kChannelBase = 0x10;
constexpr Byte kPurgeStopBase = 0x20;

constexpr Byte Low(int value) {
  return static_cast<Byte>(value & 0xFF);
}
// 1200 is 0x04B0, so High gives 0x04 and Low gives 0xB0.
constexpr Byte High(int value) {
  return static_cast<Byte>((value >> 8) & 0xFF);
}

// SetFlow and FlowOff carry the channel as n - 1.
constexpr Byte FlowChannel(int channel) {
  return Low(channel - 1);
}
// Channel 3 becomes 0x12 with the base 0x10 and 0x22 with the base 0x20.
constexpr Byte AddressedChannel(Byte base, int channel) {
  return Low(base + channel - 1);
}

constexpr std::array<Byte, 4> ShortFrame(Byte letter, Byte argument) {
  return {letter, argument, kTrailerHigh, kTrailerLow};
}

constexpr std::array<Byte, 6> ValueFrame(Byte letter, int value, Byte last) {
  return {letter, High(value), Low(value), last, kTrailerHigh, kTrailerLow};
}

// Same letter and length as a HeatSegment frame. The on or off byte sits in the place that
// HeatSegment leaves 0, and the segment byte is 0, which stays free because segments count from 1.
constexpr std::array<Byte, 10> HeatControlFrame(Byte command) {
  return {kLetterHeat, 0, 0, 0, 0, 0, 0, command, kTrailerHigh, kTrailerLow};
}

// The magnitude of a (normally negative) temperature, without overflow.
constexpr int Magnitude(int value) {
  // Negating as unsigned is defined even for the smallest int, where -value would overflow; -196
  // gives 196. Only the low 16 bits are kept, as the frame has two bytes for the value.
  const unsigned raw = static_cast<unsigned>(value);
  const unsigned magnitude = value < 0 ? 0u - raw : raw;
  return static_cast<int>(magnitude & 0xFFFFu);
}

// Frames that move the furnace or program the heater go twice, 100 ms apart,
// so that one frame lost by the controller does not lose the command.
template <std::size_t N>
void SendTwice(FrameSink& sink, Pause& pause, const std::array<Byte, N>& frame) {
  sink.Send(Peer::Instrument, frame);
  pause.Wait(kFramePause);
  sink.Send(Peer::Instrument, frame);
}

// Lengths of the frames to the flow module, letter and trailer included.
constexpr std::size_t kPollLength = 1;
constexpr std::size_t kShortLength = 4;
constexpr std::size_t kRangeLength = 6;
constexpr std::size_t kFlowLength = 10;

}  // namespace

// The 0 for an unknown letter makes FrameCutter treat it as a one-byte frame, which IsFlowCommand
// then rejects, so a stray byte costs only itself.
std::size_t FlowCommandLength(std::uint8_t letter) {
  switch (letter) {
    case kLetterPoll:
      return kPollLength;
    case kLetterLink:
    case kLetterPurge:
      return kShortLength;
    case kLetterFlowRange:
      return kRangeLength;
    case kLetterFlow:
      return kFlowLength;
    default:
      return 0;
  }
}

bool IsFlowCommand(std::span<const std::uint8_t> frame) {
  // The empty test must come first because frame[0] is read next. An unknown letter has length 0,
  // which no non-empty frame matches.
  if (frame.empty() || frame.size() != FlowCommandLength(frame[0])) return false;
  if (frame.size() == kPollLength) return true;  // the poll has no trailer
  return frame[frame.size() - 2] == kTrailerHigh && frame.back() == kTrailerLow;
}

void CommandSender::ValveOpen(int n) {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterValve, Low(kSwitchOn + n)));
}

void CommandSender::ValveClose(int n) {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterValve, Low(kValveClosed + n)));
}

void CommandSender::PortValveOn(int n) {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterPortValve, Low(kSwitchOn + n)));
}

void CommandSender::PortValveOff(int n) {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterPortValve, Low(kSwitchOff + n)));
}

void CommandSender::TcdOn() {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterTcd, kSwitchOn));
}

void CommandSender::TcdOff() {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterTcd, kSwitchOff));
}

void CommandSender::FurnaceUp() {
  SendTwice(m_sink, m_pause, ShortFrame(kLetterFurnace, kFurnaceUp));
}

void CommandSender::FurnaceDown() {
  SendTwice(m_sink, m_pause, ShortFrame(kLetterFurnace, kFurnaceDown));
}

void CommandSender::FurnaceForward() {
  SendTwice(m_sink, m_pause, ShortFrame(kLetterFurnace, kFurnaceForward));
}

void CommandSender::FurnaceBack() {
  SendTwice(m_sink, m_pause, ShortFrame(kLetterFurnace, kFurnaceBack));
}

void CommandSender::HeatSegment(int segment, int targetC, int rateCPerMin, int holdMin) {
  // Segment 1 to 1200 ℃ at 10 ℃/min with a hold of 60 min goes out as 40 01 04 B0 0A 00 3C 00 FF
  // FC.
  const std::array<Byte, 10> frame{kLetterHeat,      Low(segment),  High(targetC), Low(targetC),
                                   Low(rateCPerMin), High(holdMin), Low(holdMin),  0,
                                   kTrailerHigh,     kTrailerLow};
  SendTwice(m_sink, m_pause, frame);
}

void CommandSender::HeatStart() {
  SendTwice(m_sink, m_pause, HeatControlFrame(kControlOn));
}

void CommandSender::HeatStop() {
  SendTwice(m_sink, m_pause, HeatControlFrame(kControlOff));
}

void CommandSender::ZoneSet(int zone, int tempC) {
  // Zone 1 at 120 ℃ goes out as 42 00 78 30 FF FC.
  m_sink.Send(Peer::Instrument, ValueFrame(Low(kLetterFirstZone + zone), tempC, kControlOn));
}

void CommandSender::ZoneOff(int zone) {
  m_sink.Send(Peer::Instrument, ValueFrame(Low(kLetterFirstZone + zone), 0, kControlOff));
}

void CommandSender::ColdTrapSet(int tempC) {
  // The sign is not sent, so -50 and 50 give the same frame.
  m_sink.Send(Peer::Instrument, ValueFrame(kLetterColdTrap, Magnitude(tempC), kControlOn));
}

void CommandSender::ColdTrapOff() {
  m_sink.Send(Peer::Instrument, ValueFrame(kLetterColdTrap, 0, kControlOff));
}

void CommandSender::SetOvershootSuppression(int value) {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterOvershoot, Low(value)));
}

void CommandSender::SetBridgeVoltage(int volts) {
  m_sink.Send(Peer::Instrument, ShortFrame(kLetterBridgeVoltage, Low(volts)));
}

// The leading :: calls the free function; without it the name would find this member again.
void CommandSender::MsProgress(std::uint8_t runState) {
  ::MsProgress(m_sink, runState);
}

void CommandSender::Poll(Peer to) {
  const std::array<Byte, 1> frame{kLetterPoll};
  m_sink.Send(to, frame);
}

void CommandSender::LinkHello(Peer to) {
  m_sink.Send(to, ShortFrame(kLetterLink, kLinkHello));
}

void CommandSender::LinkBye(Peer to) {
  m_sink.Send(to, ShortFrame(kLetterLink, kLinkBye));
}

void CommandSender::SetFlow(int channel, int gasA, int percentA, int gasB, int percentB,
                            int flowMlMin) {
  // Channel 2 with gas 1 at 100 %, gas 2 at 0 % and 300 ml/min goes out as 4A 01 01 64 02 00 01 2C
  // FF FC.
  const std::array<Byte, 10> frame{
      kLetterFlow,   FlowChannel(channel), Low(gasA),      Low(percentA), Low(gasB),
      Low(percentB), High(flowMlMin),      Low(flowMlMin), kTrailerHigh,  kTrailerLow};
  m_sink.Send(Peer::FlowModule, frame);
}

// The pause follows each call, the last channel's included, so turning off three channels takes
// three pauses.
void CommandSender::FlowOff(int channel) {
  const std::array<Byte, 10> frame{
      kLetterFlow, FlowChannel(channel), kFlowOffGasA, kFlowOffPercentA, kFlowOffGasB, 0, 0,
      0,           kTrailerHigh,         kTrailerLow};
  m_sink.Send(Peer::FlowModule, frame);
  // The flow module needs a moment before the next channel's frame.
  m_pause.Wait(kFramePause);
}

void CommandSender::PurgeStart(int channel) {
  m_sink.Send(Peer::FlowModule, ShortFrame(kLetterPurge, AddressedChannel(kChannelBase, channel)));
}

void CommandSender::PurgeStop(int channel) {
  m_sink.Send(Peer::FlowModule,
              ShortFrame(kLetterPurge, AddressedChannel(kPurgeStopBase, channel)));
}

void CommandSender::SetFlowRange(int channel, int rangeMlMin) {
  // The channel is coded as in a purge start, 0x10 for channel 1, and not as the plain n - 1 of
  // SetFlow.
  const std::array<Byte, 6> frame{kLetterFlowRange, AddressedChannel(kChannelBase, channel),
                                  High(rangeMlMin), Low(rangeMlMin),
                                  kTrailerHigh,     kTrailerLow};
  m_sink.Send(Peer::FlowModule, frame);
}
