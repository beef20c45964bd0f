#pragma once
// The receive thread of one connection role.
//
// Owned and driven by the main thread. A run reads one socket until the
// connection ends or the socket is shut down, and must then return; the main
// thread keeps the descriptor open until the run has been joined, so that its
// number cannot be reused under the run's feet.

#include <atomic>
#include <functional>
#include <thread>

#include "Socket.h"

class ReceiveThread {
 public:
  using Body = std::function<void(int fd)>;

  ReceiveThread() = default;
  ~ReceiveThread() { Join(); }
  ReceiveThread(const ReceiveThread&) = delete;
  ReceiveThread& operator=(const ReceiveThread&) = delete;

  // Joins the previous run, whose socket must already be shut down, then runs
  // body(fd) on a new thread. If no thread can be made the role simply stays
  // silent and is forgotten by the watchdog.
  void Start(int fd, Body body);
  // Waits for the current run; only call once its socket is shut down.
  void Join();
  // Joins the current run if it has returned; never waits for a running one.
  void JoinIfFinished();
  // Whether the current run has returned (true when there is none).
  bool Finished() const { return m_fd == kNoSocket || m_finished.load(); }
  // The socket of the run not yet joined, or kNoSocket.
  int Fd() const { return m_fd; }

 private:
  std::thread m_thread;
  int m_fd = kNoSocket;
  std::atomic<bool> m_finished{false};
};
