#include "AcceptWorker.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace {

// Errors after which the listener is still worth waiting on: nothing was
// pending after all, or the peer gave up before we took it.
bool IsTransient(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED;
}

}  // namespace

void AcceptWorker::Start(int listener, Place place) {
  if (Running()) return;
  if (m_thread.joinable()) m_thread.join();  // a failed run that cleared its own handle
  if (!m_wake.Valid()) m_wake.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!m_wake.Valid() || listener == kNoSocket) return;
  DrainWake();
  m_handle.store(true);
  try {
    m_thread = std::thread([this, listener, place = std::move(place)] { Run(listener, place); });
  } catch (const std::system_error&) {
    m_handle.store(false);
  }
}

void AcceptWorker::Stop() {
  if (m_thread.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake.Fd(), &one, sizeof one);
    m_thread.join();
  }
  m_handle.store(false);
}

void AcceptWorker::Run(int listener, const Place& place) {
  for (;;) {
    const Wait wait = WaitForPeer(listener);
    if (wait == Wait::Stop) return;
    if (wait == Wait::Failed) break;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int fd =
        ::accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (fd < 0) {
      if (IsTransient(errno)) continue;
      break;
    }
    // A peer that redials while its role is held leaves its earlier attempts
    // in the backlog, already hung up; taking one would hold the role for
    // nothing until the watchdog gives up on it again.
    if (PeerHasHungUp(fd)) {
      ::close(fd);
      continue;
    }
    // Commands are a few bytes each and some go twice, 100 ms apart: send
    // them when written, not when the peer's last acknowledgement arrives.
    const int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    if (place(fd, ntohl(address.sin_addr.s_addr))) return;
    // Its role is still connected; a connected role is replaced only once the
    // watchdog has declared it silent.
    ::close(fd);
  }
  m_handle.store(false);
}

AcceptWorker::Wait AcceptWorker::WaitForPeer(int listener) const {
  pollfd watched[2] = {{listener, POLLIN, 0}, {m_wake.Fd(), POLLIN, 0}};
  for (;;) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Wait::Failed;
    }
    if (watched[1].revents != 0) return Wait::Stop;
    if (watched[0].revents & POLLIN) return Wait::Peer;
    if (watched[0].revents != 0) return Wait::Failed;
  }
}

void AcceptWorker::DrainWake() const {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = ::read(m_wake.Fd(), &count, sizeof count);
}
