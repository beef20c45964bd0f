#pragma once
// An owned socket descriptor, and the few POSIX socket calls the link makes.
//
// Every descriptor is close-on-exec. Reads block; ReadExactly waits for the
// whole count (MSG_WAITALL) and comes back short only when the connection has
// ended. Sends never block and never raise SIGPIPE.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int kNoSocket = -1;
inline constexpr int kListenBacklog = 5;

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : m_fd(fd) {}
  ~Socket() { Reset(); }
  Socket(Socket&& other) noexcept : m_fd(other.Release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int Fd() const { return m_fd; }
  bool Valid() const { return m_fd != kNoSocket; }
  // Gives up ownership without closing.
  int Release();
  // Closes the held descriptor (if any) and takes fd.
  void Reset(int fd = kNoSocket);

 private:
  int m_fd = kNoSocket;
};

// A non-blocking TCP socket listening (backlog 5) on every local address at
// port (0 = a free port), with SO_REUSEADDR. Invalid on any failure.
Socket OpenListener(std::uint16_t port);
// The local port a socket is bound to, 0 when unknown.
std::uint16_t LocalPort(int fd);

// Returns the bytes read: n, fewer when the connection ended, 0 at its end.
std::size_t ReadExactly(int fd, std::uint8_t* buffer, std::size_t n);
// Returns what one read delivered (up to n bytes), 0 when the connection ended.
std::size_t ReadSome(int fd, std::uint8_t* buffer, std::size_t n);
// One send call that never waits: the number of bytes the socket took (0 when
// it is full), or -1 once the connection is broken or fd is invalid.
std::ptrdiff_t SendAvailable(int fd, std::span<const std::uint8_t> bytes);
// Waits until fd may take more bytes or fails, or the timeout passes. Returns
// false when watch (which may be kNoSocket) was shut down or failed first.
bool WaitForRoom(int fd, int watch, std::chrono::milliseconds timeout);
// Whether the peer has already ended its side of the connection (or reset
// it), whatever bytes it sent before; never waits.
bool PeerHasHungUp(int fd);
// Ends both directions, waking any thread blocked reading fd; fd stays open.
void ShutdownBoth(int fd);
void CloseFd(int fd);
// Sends FIN after what was written, leaving the socket open for reading.
void EndSending(int fd);
