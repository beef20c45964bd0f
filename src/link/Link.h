#pragma once
// The TCP link to the instrument controller, the flow module, relayed stations
// and a coupled spectrometer.
//
// The program listens; peers connect. A peer's role follows from the port it
// reached and the last octet of its IPv4 address: .13 on the instrument port
// is the instrument, anything else there the spectrometer; .31 on the flow port
// is the flow module, anything else there a relayed station. Each adopted
// connection has one receive thread; each role has a silence counter that the
// receive thread clears on every frame and the main tick raises, so that a
// role silent for 15 ticks (3 s) is forgotten and accepted anew.
//
// Threads: ConnectionTick, Send, StartNetwork and CloseLinks run on the main
// thread; one accept worker per listening port and one receive thread per
// role run beside it. Shared values are 32-bit atomics. Each connection's
// sending side has a short lock (see Outbox), so that the main thread and the
// relay never interleave within a frame; the main thread never waits on a
// socket, and only the relay thread waits for a slow flow module.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "CaptionTarget.h"
#include "DefaultPorts.h"
#include "FrameSink.h"
#include "LinkControl.h"
#include "LiveReadings.h"

inline constexpr int kInstrumentOctet = 13;
inline constexpr int kFlowModuleOctet = 31;
inline constexpr std::int32_t kSilenceLimit = 15;  // ticks until a role is forgotten
inline constexpr std::int32_t kSilenceParked = 20;
inline constexpr const char* kModelName = "KIV-7000(V2)";
inline constexpr const char* kCaptionFailed = " 设备连接失败！";
inline constexpr const char* kCaptionConnected = " 设备连接成功！";

struct LinkConfig {
  // 0 picks a free port (tests); the caption then shows the bound port.
  std::uint16_t instrumentPort = kDefaultInstrumentPort;
  std::uint16_t flowPort = kDefaultFlowPort;
};

enum class Role { Instrument, Spectrometer, FlowModule, RelayedStation };

class Link final : public FrameSink, public LinkControl {
 public:
  Link(LiveReadings& readings, LinkConfig config);
  ~Link() override;  // closes whatever is still open and joins every thread
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Creates both listeners. Failures are silent: the accept workers then fail
  // and are re-armed on every tick.
  void StartNetwork();
  void ConnectionTick(CaptionTarget& frame) override;
  // Sends LinkBye to the instrument and the flow module, then closes the
  // listeners and every connection. Safe to call twice.
  void CloseLinks() override;
  bool InstrumentAlive() const override { return linkSilence.load() < kSilenceLimit; }
  bool FlowModuleConnected() const override { return HasConnection(Role::FlowModule); }

  void Send(Peer to, std::span<const std::uint8_t> bytes) override;

  // The ports actually listened on (the configured ones unless 0 was asked).
  std::uint16_t InstrumentPort() const;
  std::uint16_t FlowPort() const;
  // Whether a role currently holds a connection (for tests and diagnostics).
  bool HasConnection(Role role) const;

  std::atomic<std::int32_t> linkSilence{kSilenceLimit};
  std::atomic<std::int32_t> msSilence{kSilenceLimit};
  std::atomic<std::int32_t> flowSilence{kSilenceLimit};
  std::atomic<std::int32_t> relaySilence{kSilenceLimit};

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
