/*
 * Wraps the POSIX calls so that callers get counts and booleans instead of errno. The Socket
 * members move a descriptor between owners, with kNoSocket marking an empty holder; the free
 * functions borrow a plain fd and, apart from CloseFd, leave it open. A sender can pair
 * SendAvailable with WaitForRoom: when the first takes nothing, the second waits for space before
 * the next attempt.
 */
#include "Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

Socket& Socket::operator=(Socket&& other) noexcept {
  // Release empties other before Reset closes the descriptor held here, so the moved one has a
  // single owner.
  if (this != &other) Reset(other.Release());
  return *this;
}

int Socket::Release() {
  const int fd = m_fd;
  m_fd = kNoSocket;
  return fd;
}

void Socket::Reset(int fd) {
  if (m_fd != kNoSocket) CloseFd(m_fd);
  m_fd = fd;
}

Socket OpenListener(std::uint16_t port) {
  // Held by a Socket at once, so each early return below closes the descriptor.
  Socket listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener.Valid()) return {};
  const int yes = 1;
  if (::setsockopt(listener.Fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (::bind(listener.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return {};
  if (::listen(listener.Fd(), kListenBacklog) != 0) return {};
  return listener;
}

std::uint16_t LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::size_t ReadExactly(int fd, std::uint8_t* buffer, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::recv(fd, buffer + done, n - done, MSG_WAITALL);
    // A signal does not end the connection: done is unchanged and the same read is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t ReadSome(int fd, std::uint8_t* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, n, 0);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

std::ptrdiff_t SendAvailable(int fd, std::span<const std::uint8_t> bytes) {
  if (fd == kNoSocket) return -1;
  if (bytes.empty()) return 0;
  for (;;) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    // Full buffers count as 0 bytes taken, so the caller can keep its data and retry; other errors
    // give -1.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS ? 0 : -1;
  }
}

bool WaitForRoom(int fd, int watch, std::chrono::milliseconds timeout) {
  // Asking nothing of watch still reports its hang-up and errors.
  pollfd watched[2] = {{fd, POLLOUT, 0}, {watch, 0, 0}};
  const int ready = ::poll(watched, watch == kNoSocket ? 1 : 2, static_cast<int>(timeout.count()));
  // A timeout or a failed poll also gives true. Without a watch, poll is given one entry and the
  // second keeps revents at 0.
  return ready <= 0 || watched[1].revents == 0;
}

bool PeerHasHungUp(int fd) {
  pollfd watched{fd, POLLRDHUP, 0};
  return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void ShutdownBoth(int fd) {
  ::shutdown(fd, SHUT_RDWR);
}

void CloseFd(int fd) {
  ::close(fd);
}

void EndSending(int fd) {
  if (fd >= 0) ::shutdown(fd, SHUT_WR);
}
