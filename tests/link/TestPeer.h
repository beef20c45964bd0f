#pragma once
// A raw loopback peer for the link tests: a TCP client bound to 127.0.0.<octet>
// before it connects, so the link sees it as the role that octet selects.
// Every wait is bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::chrono::milliseconds kPeerWait{2000};
inline constexpr std::chrono::milliseconds kPollStep{5};
inline constexpr int kSendTimeoutS = 10;

// Polls pred every few milliseconds until it holds or the timeout passes.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds timeout = kPeerWait) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

class TestPeer {
 public:
  // receiveBuffer > 0 shrinks the peer's receive buffer (before it connects,
  // so that the window stays small): a peer that reads slowly then soon
  // makes the link's side of the connection full.
  TestPeer(int octet, std::uint16_t port, int receiveBuffer = 0) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && receiveBuffer > 0)
      ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // A write that the link never takes fails instead of hanging the test.
    const timeval sendTimeout{kSendTimeoutS, 0};
    if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    sockaddr_in local = Address(octet, 0);
    sockaddr_in remote = Address(1, port);
    m_connected = m_fd >= 0 &&
                  ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                  ::connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
  }
  ~TestPeer() { Close(); }
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  bool Connected() const { return m_connected; }

  bool Write(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t sent = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (sent <= 0) return false;
      done += static_cast<std::size_t>(sent);
    }
    return true;
  }

  // Up to n bytes, whatever came before the timeout.
  Bytes Read(std::size_t n, std::chrono::milliseconds timeout = kPeerWait) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got.size() < n) {
      const Bytes chunk = ReadChunk(n - got.size(), deadline);
      if (chunk.empty()) break;
      got.insert(got.end(), chunk.begin(), chunk.end());
    }
    return got;
  }

  // Everything received until the link closed the connection, or nullopt
  // when it stayed open for the whole timeout.
  std::optional<Bytes> ReadUntilClosed(std::chrono::milliseconds timeout = kPeerWait) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (!WaitReadable(deadline)) return std::nullopt;
      std::uint8_t buffer[256];
      const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (n <= 0) return got;
      got.insert(got.end(), buffer, buffer + n);
    }
  }

  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  static sockaddr_in Address(int octet, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl((127u << 24) | static_cast<std::uint32_t>(octet));
    return address;
  }

  bool WaitReadable(std::chrono::steady_clock::time_point deadline) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd watched{m_fd, POLLIN, 0};
    return left.count() > 0 && ::poll(&watched, 1, static_cast<int>(left.count())) == 1;
  }

  Bytes ReadChunk(std::size_t most, std::chrono::steady_clock::time_point deadline) {
    if (!WaitReadable(deadline)) return {};
    Bytes chunk(most);
    const ssize_t n = ::recv(m_fd, chunk.data(), most, 0);
    chunk.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return chunk;
  }

  int m_fd = -1;
  bool m_connected = false;
};
