#pragma once
// What the instrument was last commanded, as the frames that left the
// program say: the heating program and whether it runs, each flow channel,
// the valve outputs, six-port valves, detector, zones, cold trap and the
// furnace's last movement, and the user-programmed run and its step.
//
// It is rebuilt from the frames themselves, not from the document's mirrors,
// so that it also covers frames whose sender kept no mirror, and it is what
// the command journal carries over a crash of the program.
//
// Plain data; any thread that owns it.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "FrameSink.h"
#include "InstrumentFigures.h"

struct CommandedState {
  struct Segment {
    std::int32_t target = 0;  // ℃
    std::int32_t rate = 0;    // ℃/min
    std::int32_t hold = 0;    // min
    bool operator==(const Segment&) const = default;
  };
  struct Flow {
    std::int32_t flow = 0;  // ml/min; 0 = off
    std::int32_t gasA = 0, percentA = 0, gasB = 0, percentB = 0;
    bool operator==(const Flow&) const = default;
  };

  std::int32_t segmentCount = 0;  // segments 1..count of the program loaded last
  std::array<Segment, kMaxHeatSegments> segments{};
  bool heating = false;  // HeatStart sent and no HeatStop since
  bool loading = false;  // segments arriving for a new program
  std::array<Flow, kGasChannelCount> flows{};
  std::array<std::uint8_t, kOutputCount> outputs{};
  std::array<std::uint8_t, kSixPortValveCount> sixPort{};
  std::uint8_t detector = 0;
  std::array<std::uint8_t, kZoneCount> zoneOn{};
  std::array<std::int32_t, kZoneCount> zoneTemp{};
  std::uint8_t coldOn = 0;
  std::int32_t coldTemp = 0;         // ℃, negative as the user entered it
  std::int32_t furnaceUp = -1;       // last lift command: 1 up, 0 down, -1 none
  std::int32_t furnaceForward = -1;  // last travel: 1 forward, 0 back, -1 none
  bool runActive = false;
  std::int32_t runPosition = 0;  // program step from 0
  std::int32_t runStep = 0;      // the runner's step code

  // The target of the program's last segment.
  std::int32_t HeatTarget() const;
  bool AnyFlow() const;
  // Anything that heats, flows or is switched on.
  bool AnythingOn() const;

  bool operator==(const CommandedState&) const = default;
};

// Applies one outgoing frame (or identical frames back to back). Frames that
// change no state (polls, hello and goodbye, spectrometer messages) and
// frames of unknown shape leave it as it was.
void ApplySentFrame(CommandedState& state, Peer to, std::span<const std::uint8_t> bytes);

// One line of text and back, for the journal. Decoding refuses (nullopt)
// anything it cannot read whole.
std::string EncodeCommandedState(const CommandedState& state);
std::optional<CommandedState> DecodeCommandedState(const std::string& text);

// What the user is told after an unclean end: "仪器可能仍在升温（目标 300 ℃）、
// MFC-1 通气 30 ml/min、…", empty when nothing was on.
QString DescribeCommanded(const CommandedState& state);
