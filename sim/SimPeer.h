#pragma once
// One simulated peer: its own thread that connects to the program, runs a
// session on the connection, and after a failure or a drop waits a short
// back-off and connects again, until stopped. The kinds of peer differ only
// in their session.
//
// Threads: Start, Stop, Drop and SetSilent come from the owner's thread; the
// session runs on the peer's thread. Derived classes call Stop() in their
// destructors, so the thread never outlives the object it runs.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "PeerSocket.h"
#include "SimConfig.h"
#include "SimWorld.h"

namespace kivsim {

inline constexpr std::chrono::milliseconds kReconnectBackoff{300};

class SimPeer {
 public:
  SimPeer(PeerKind kind, std::string localAddress, std::uint16_t port, const SimConfig& config,
          SimWorld& world);
  virtual ~SimPeer() = default;
  SimPeer(const SimPeer&) = delete;
  SimPeer& operator=(const SimPeer&) = delete;

  void Start();
  void Stop();  // joins the thread; safe to call twice
  // Closes the current connection; the peer connects again after the back-off.
  void Drop();
  // A silent peer keeps its connection but sends nothing of its own accord.
  void SetSilent(bool silent) { m_silent = silent; }

 protected:
  // Runs one connection until it fails, or Leaving() turns true.
  virtual void RunSession() = 0;
  bool Leaving() const { return m_stopping || m_dropping; }
  bool Silent() const { return m_silent; }
  // Sends and reports a failed connection (the session should then end).
  bool Send(std::span<const std::uint8_t> bytes) { return m_socket.Send(bytes); }

  PeerKind m_kind;
  const SimConfig& m_config;
  SimWorld& m_world;
  PeerSocket m_socket;

 private:
  void Run();
  void Backoff();
  void Report(bool connected);

  std::string m_localAddress;
  std::uint16_t m_port;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_dropping{false};
  std::atomic<bool> m_silent{false};
  std::thread m_thread;
};

}  // namespace kivsim
