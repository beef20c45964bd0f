#pragma once
// What a relayed station sends, cut into whole commands for the flow module.
//
// The relay passes on whole frames only, so that the program's own frames to
// the flow module can go between them but never into one. A byte that starts
// no command, or a command whose trailer is wrong, is dropped one byte at a
// time, as the flow module itself would skip it. Relay thread only.

#include <cstdint>
#include <span>
#include <vector>

#include "FrameCutter.h"

class FlowCommandStream {
 public:
  FlowCommandStream();

  // The whole commands that bytes complete, back to back (possibly none).
  // Valid until the next call.
  std::span<const std::uint8_t> Feed(std::span<const std::uint8_t> bytes);

 private:
  FrameCutter m_cutter;
  std::vector<std::uint8_t> m_commands;
};
