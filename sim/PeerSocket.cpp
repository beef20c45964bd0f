/*
 * Runs one TCP connection by polling two descriptors together: the connection itself and an
 * eventfd that Wake() writes to. Connect, Wait and Sleep watch the eventfd, so a call from another
 * thread cuts them short, and the one that sees the signal drains it so that it counts once.
 * Receive is meant to follow a Readable answer from Wait, while Send may block, but for a bounded
 * time.
 */
#include "PeerSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kivsim {
namespace {

// A connect to a live host answers at once; one that hangs is given up so
// that the back-off and a stop request get their turn.
constexpr std::chrono::milliseconds kConnectTimeout{2000};
// A program that stops reading must not wedge the peer's thread for ever.
constexpr int kSendTimeoutS = 1;

bool ToAddress(const std::string& text, std::uint16_t port, sockaddr_in& out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

// poll() takes a negative timeout as endless, so a negative duration is raised to 0 and only an
// absent one becomes -1.
int PollTimeout(std::optional<std::chrono::milliseconds> timeout) {
  return timeout ? static_cast<int>(std::max<std::int64_t>(0, timeout->count())) : -1;
}

}  // namespace

PeerSocket::PeerSocket() : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (m_wakeFd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

PeerSocket::~PeerSocket() {
  Close();
  ::close(m_wakeFd);
}

bool PeerSocket::Connect(const std::string& localAddress, const std::string& host,
                         std::uint16_t port) {
  Close();
  sockaddr_in local{};
  sockaddr_in remote{};
  if (!ToAddress(localAddress, 0, local) || !ToAddress(host, port, remote)) return false;
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_fd < 0) return false;
  const bool bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  const bool started =
      bound && (::connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 ||
                errno == EINPROGRESS);
  if (!started || !WaitWritable()) {
    Close();
    return false;
  }
  // Non-blocking mode served the timed connect; Send needs a blocking socket, where SO_SNDTIMEO
  // limits how long one call can wait.
  const int flags = ::fcntl(m_fd, F_GETFL);
  ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
  const int one = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const timeval sendTimeout{kSendTimeoutS, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  return true;
}

bool PeerSocket::WaitWritable() {
  pollfd fds[2] = {{m_fd, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
  if (::poll(fds, 2, static_cast<int>(kConnectTimeout.count())) <= 0) return false;
  // A wake-up still pending from before the call ends the attempt too, even if the connection has
  // just been made.
  if (fds[1].revents & POLLIN) {
    DrainWake();
    return false;
  }
  // Writable only means that the connect has ended; SO_ERROR tells whether it succeeded.
  int error = 0;
  socklen_t length = sizeof error;
  return ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

WaitResult PeerSocket::Wait(std::optional<std::chrono::milliseconds> timeout) {
  pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
  const int ready = ::poll(fds, 2, PollTimeout(timeout));
  if (ready == 0) return WaitResult::Timeout;
  if (ready < 0) return WaitResult::Woken;  // EINTR: let the caller look around
  // The wake-up is looked at first; bytes that have arrived stay queued, and the next Wait reports
  // them.
  if (fds[1].revents & POLLIN) {
    DrainWake();
    return WaitResult::Woken;
  }
  // A hang-up or an error on the connection ends up here as well, and Receive then answers it with
  // 0.
  return WaitResult::Readable;
}

std::size_t PeerSocket::Receive(std::span<std::uint8_t> into) {
  if (m_fd < 0) return 0;
  for (;;) {
    // MSG_DONTWAIT keeps this from blocking on the blocking socket. An empty queue also gives 0,
    // which a caller takes for the end, hence the Wait beforehand.
    const ssize_t n = ::recv(m_fd, into.data(), into.size(), MSG_DONTWAIT);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

bool PeerSocket::Send(std::span<const std::uint8_t> bytes) {
  if (m_fd < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A send that times out counts as a failure. Part of the bytes may have gone out by then, so
    // the caller cannot simply repeat the whole message.
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

void PeerSocket::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool PeerSocket::Sleep(std::chrono::milliseconds duration) {
  pollfd fd = {m_wakeFd, POLLIN, 0};
  if (::poll(&fd, 1, PollTimeout(duration)) <= 0) return true;
  DrainWake();
  return false;
}

void PeerSocket::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

// One read sets the eventfd's counter back to zero, so several Wake() calls before it merge into
// one.
void PeerSocket::DrainWake() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
}

}  // namespace kivsim
