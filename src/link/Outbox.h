#pragma once
// The sending side of one connection, which the main thread and a forwarding
// thread may both write.
//
// Every send hands over one unit (a frame, or whole frames back to back), and
// units reach the socket whole and in order: what the kernel does not take at
// once waits here, ahead of every later unit. So two writers never interleave
// within a frame, and a full socket never cuts a frame short.
//
// Send never waits: it puts the unit behind the bytes already waiting, or
// drops the whole unit when they would exceed kOutboxLimit. SendWaiting, for
// a forwarding thread, first waits (bounded) until the bytes ahead have gone;
// the wait ends early when the connection is detached or fails, or when the
// forwarding thread's own connection is shut down. At most one thread waits
// on an outbox at a time.
//
// Attach and Detach belong to the main thread. The mutex is held only around
// copies and non-blocking send calls, never across a wait.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "Socket.h"

inline constexpr std::size_t kOutboxLimit = 64 * 1024;

class Outbox {
 public:
  // Starts sending to fd, with nothing waiting.
  void Attach(int fd);
  // Drops what waits; nothing reaches the old socket afterwards.
  void Detach();
  // Whether a thread in SendWaiting still polls fd, which must stay open.
  bool Polls(int fd) const { return m_polling.load() == fd; }

  void Send(std::span<const std::uint8_t> unit);
  // Waits at most limit for the bytes ahead to go, then sends like Send;
  // gives the unit up when the wait ends otherwise. watch is the calling
  // thread's own socket: its shutdown ends the wait.
  void SendWaiting(std::span<const std::uint8_t> unit, std::chrono::milliseconds limit, int watch);
  // Sends what waits as far as the socket takes it; never waits.
  void Flush();
  // Bytes waiting to be sent.
  std::size_t Waiting() const;

 private:
  bool FlushLocked();
  void PutLocked(std::span<const std::uint8_t> unit);

  mutable std::mutex m_mutex;
  int m_fd = kNoSocket;
  std::vector<std::uint8_t> m_waiting;
  std::atomic<int> m_polling{kNoSocket};
};
