#pragma once
// The accept worker of one listening port, shared by that port's two roles.
//
// A run accepts until one peer has been placed in a role, then ends; a
// connection whose peer has already hung up is closed and skipped. Its
// handle (Running) stays set after such a success until the main thread calls
// Stop; when accepting fails, the run clears the handle itself so that the
// next tick starts another. The listener already listens when a run starts, so
// a peer that dials between two runs waits in the backlog.
//
// Start, Stop and Running belong to the main thread; the placement callback
// runs on the worker. Stop returns at once: the run waits in poll() on the
// listener and on a wake-up descriptor, never in a bare accept().

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "Socket.h"

class AcceptWorker {
 public:
  // Stores a new connection in the role its peer's IPv4 address (host byte
  // order) selects; returns false when that role is taken, and the worker then
  // closes the connection and keeps accepting.
  using Place = std::function<bool(int fd, std::uint32_t peerAddress)>;

  AcceptWorker() = default;
  ~AcceptWorker() { Stop(); }
  AcceptWorker(const AcceptWorker&) = delete;
  AcceptWorker& operator=(const AcceptWorker&) = delete;

  bool Running() const { return m_handle.load(); }
  // Starts a run on listener (owned by the caller, kept open while the run
  // may use it). Does nothing while a run holds the handle; on failure the
  // handle stays empty and the next call tries again.
  void Start(int listener, Place place);
  // Ends the run (waking it if it waits), joins it and clears the handle.
  void Stop();

 private:
  enum class Wait { Peer, Stop, Failed };

  void Run(int listener, const Place& place);
  Wait WaitForPeer(int listener) const;
  void DrainWake() const;

  std::thread m_thread;
  std::atomic<bool> m_handle{false};
  Socket m_wake;  // eventfd; Stop writes it
};
