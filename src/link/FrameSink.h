#pragma once
// Where outgoing bytes go. Every command frame, poll and spectrometer message
// leaves the program through this interface: the link's sockets in the
// program, a recorder in tests.

#include <cstdint>
#include <span>

enum class Peer { Instrument, FlowModule, Spectrometer };

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Writes one frame (or frames back to back) as one unit, never mixed with
  // another writer's bytes. Never blocks and never reports: a send on a
  // missing or broken connection simply goes nowhere.
  virtual void Send(Peer to, std::span<const std::uint8_t> bytes) = 0;
};
