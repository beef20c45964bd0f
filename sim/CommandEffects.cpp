/*
 * Turns one whole frame into a change of SimState and tells whether it was understood. The two
 * public functions pick a handler by the frame's first byte and check the frame size first,
 * because the handlers index into the frame unchecked. The valve and purge handlers then split the
 * second byte into a base, which names the action, and an offset, which names the valve or
 * channel. A handler that returns false has written nothing.
 */
#include "CommandEffects.h"

#include "SimFrames.h"

namespace kivsim {
namespace {

constexpr std::uint8_t kOnBase = 0x10;
constexpr std::uint8_t kPortOffBase = 0x20;
constexpr std::uint8_t kValveCloseBase = 0x30;
constexpr std::uint8_t kTcdOn = 0x10;
constexpr std::uint8_t kTcdOff = 0x20;
constexpr std::uint8_t kFurnaceUp = 0x10;
constexpr std::uint8_t kFurnaceDown = 0x20;
constexpr std::uint8_t kFurnaceForward = 0x30;
constexpr std::uint8_t kFurnaceBack = 0x40;
constexpr std::uint8_t kPurgeStartBase = 0x10;
constexpr std::uint8_t kPurgeStopBase = 0x20;
constexpr std::uint8_t kRangeBase = 0x10;
constexpr std::size_t kHeatMarkOffset = 7;

int Word(std::uint8_t high, std::uint8_t low) {
  return high << 8 | low;
}

// Always true, so a handler can store a value and report the frame as understood in one
// expression, even when the value was already set.
bool Set(bool& field, bool value) {
  field = value;
  return true;
}

// Index n when code = base + n and n < count; -1 otherwise.
int Indexed(std::uint8_t code, std::uint8_t base, int count) {
  // With base 0x30 and code 0x32 this gives 2; a code below the base goes negative and is refused
  // like one past the count.
  const int n = code - base;
  return n >= 0 && n < count ? n : -1;
}

bool ApplyValve(SimState& s, std::uint8_t code) {
  if (int n = Indexed(code, kOnBase, kValveOutputs); n >= 0) return Set(s.valveOpen[n], true);
  if (int n = Indexed(code, kValveCloseBase, kValveOutputs); n >= 0)
    return Set(s.valveOpen[n], false);
  return false;
}

bool ApplyPortValve(SimState& s, std::uint8_t code) {
  if (int n = Indexed(code, kOnBase, kPortValves); n >= 0) return Set(s.portValveInject[n], true);
  if (int n = Indexed(code, kPortOffBase, kPortValves); n >= 0)
    return Set(s.portValveInject[n], false);
  return false;
}

bool ApplyTcd(SimState& s, std::uint8_t code) {
  if (code != kTcdOn && code != kTcdOff) return false;
  return Set(s.tcdOn, code == kTcdOn);
}

bool ApplyFurnace(SimState& s, std::uint8_t code) {
  switch (code) {
    case kFurnaceUp:
      s.furnaceLift = FurnaceLift::Up;
      return true;
    case kFurnaceDown:
      s.furnaceLift = FurnaceLift::Down;
      return true;
    case kFurnaceForward:
      s.furnaceSlide = FurnaceSlide::Forward;
      return true;
    case kFurnaceBack:
      s.furnaceSlide = FurnaceSlide::Back;
      return true;
    default:
      return false;
  }
}

// 40 seg tH tL rate hH hL mark FF FC; segment 0 carries start or stop.
bool ApplyHeat(SimState& s, std::span<const std::uint8_t> f) {
  const int segment = f[1];
  if (segment == 0) {
    // Start, start, stop, start counts two in heatStarts and three in heatStartFrames.
    if (f[kHeatMarkOffset] == kHeatStartMark) {
      // The program sends every start twice; the repeat is no new run.
      if (!s.heatRunning) ++s.heatStarts;
      ++s.heatStartFrames;
      return Set(s.heatRunning, true);
    }
    if (f[kHeatMarkOffset] == kHeatStopMark) {
      // The program uploads the whole program before each start, so a stop
      // forgets it: segments of a longer earlier program must not run on.
      s.heatSegments = {};
      return Set(s.heatRunning, false);
    }
    return false;
  }
  if (segment > kHeatSegments) return false;
  // Segments count from 1 in the frame but from 0 in the array; 0 was handled above, so the index
  // cannot go negative.
  s.heatSegments[segment - 1] = {true, Word(f[2], f[3]), f[4], Word(f[5], f[6])};
  return true;
}

// L tH tL 30|31 FF FC. The cold trap runs below zero: the frame carries the
// magnitude.
bool ApplyZone(ZoneSetting& zone, std::span<const std::uint8_t> f, bool negative) {
  // Switching off keeps the stored temperature; switching on replaces both. For the cold trap,
  // bytes 00 1E with the on mark give -30.
  if (f[3] == kZoneOffMark) return Set(zone.on, false);
  if (f[3] != kZoneOnMark) return false;
  const int magnitude = Word(f[1], f[2]);
  zone = {true, negative ? -magnitude : magnitude};
  return true;
}

// The flow module's own channels 0..2, then those of the relayed stations.
FlowChannelSetting* Channel(SimState& s, int n) {
  if (n >= 0 && n < kFlowModuleChannels) return &s.flows[n];
  // Channel 4 becomes 1 here and picks relayedFlows[1].
  n -= kFlowModuleChannels;
  if (n >= 0 && n < kRelayedChannels) return &s.relayedFlows[n];
  return nullptr;
}

constexpr int kAllChannels = kFlowModuleChannels + kRelayedChannels;

bool ApplySetFlow(SimState& s, std::span<const std::uint8_t> f) {
  FlowChannelSetting* channel = Channel(s, f[1]);
  if (!channel) return false;
  FlowChannelSetting& c = *channel;
  // The range and the purge state are left alone; they have frames of their own.
  c.gasA = f[2];
  c.percentA = f[3];
  c.gasB = f[4];
  c.percentB = f[5];
  c.setpointMlMin = Word(f[6], f[7]);
  return true;
}

bool ApplyPurge(SimState& s, std::uint8_t code) {
  // Indexed keeps n below kAllChannels, just the span Channel accepts, so the pointer it returns
  // here is never null.
  if (int n = Indexed(code, kPurgeStartBase, kAllChannels); n >= 0)
    return Set(Channel(s, n)->purging, true);
  if (int n = Indexed(code, kPurgeStopBase, kAllChannels); n >= 0)
    return Set(Channel(s, n)->purging, false);
  return false;
}

bool ApplyRange(SimState& s, std::span<const std::uint8_t> f) {
  const int n = Indexed(f[1], kRangeBase, kAllChannels);
  if (n < 0) return false;
  Channel(s, n)->rangeMlMin = Word(f[2], f[3]);
  return true;
}

}  // namespace

bool ApplyInstrumentCommand(SimState& s, std::span<const std::uint8_t> f) {
  // From here on f[1] can be read for every letter.
  if (f.size() < kShortFrameSize) return false;
  const std::uint8_t letter = f[0];
  // A zone letter with any other frame size falls through to the switch and is refused there.
  if (letter >= kZoneALetter && letter < kZoneALetter + kZones && f.size() == kZoneFrameSize)
    return ApplyZone(s.zones[letter - kZoneALetter], f, false);
  switch (letter) {
    case kValveLetter:
      return ApplyValve(s, f[1]);
    case kPortValveLetter:
      return ApplyPortValve(s, f[1]);
    case kTcdLetter:
      return ApplyTcd(s, f[1]);
    case kFurnaceLetter:
      return ApplyFurnace(s, f[1]);
    case kOvershootLetter:
      s.overshootSuppression = f[1];
      return true;
    case kBridgeVoltageLetter:
      s.bridgeVoltage = f[1];
      return true;
    case kHeatLetter:
      // The size test must stand before the call, since ApplyHeat reads as far as the mark at
      // offset 7.
      return f.size() == kLongFrameSize && ApplyHeat(s, f);
    case kColdTrapLetter:
      return f.size() == kZoneFrameSize && ApplyZone(s.coldTrap, f, true);
    default:
      return false;
  }
}

bool ApplyFlowCommand(SimState& s, std::span<const std::uint8_t> f) {
  if (f.size() < kShortFrameSize) return false;
  switch (f[0]) {
    case kFlowLetter:
      return f.size() == kLongFrameSize && ApplySetFlow(s, f);
    case kPurgeLetter:
      return ApplyPurge(s, f[1]);
    case kFlowRangeLetter:
      return f.size() == kZoneFrameSize && ApplyRange(s, f);
    default:
      return false;
  }
}

}  // namespace kivsim
