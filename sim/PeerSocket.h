#pragma once
// One simulated peer's TCP connection to the program, plus a wake-up signal
// so that the peer's thread can sleep in poll() without spinning and still
// stop, drop or send at once when asked from another thread.
//
// Threads: everything but Wake() belongs to the peer's own thread; Wake() may
// be called from any thread. Owns its descriptors and closes them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kivsim {

enum class WaitResult { Readable, Timeout, Woken };

class PeerSocket {
 public:
  PeerSocket();  // throws std::system_error when no wake-up descriptor can be made
  ~PeerSocket();
  PeerSocket(const PeerSocket&) = delete;
  PeerSocket& operator=(const PeerSocket&) = delete;

  // Binds to localAddress (any port), then connects to host:port. False when
  // that fails, takes too long or Wake() interrupts it.
  bool Connect(const std::string& localAddress, const std::string& host, std::uint16_t port);
  // Waits until bytes (or the end of the stream) can be read, the timeout
  // passes or Wake() is called. No timeout waits as long as it takes.
  WaitResult Wait(std::optional<std::chrono::milliseconds> timeout);
  // Bytes read (> 0) or 0 when the program closed or the connection failed.
  std::size_t Receive(std::span<std::uint8_t> into);
  // Writes the bytes with one send call (repeated only if the kernel takes
  // part of them). False when the connection has failed.
  bool Send(std::span<const std::uint8_t> bytes);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // Waits for the given time unless Wake() comes first; false when woken.
  bool Sleep(std::chrono::milliseconds duration);

  void Wake();

 private:
  bool WaitWritable();
  void DrainWake();

  int m_fd = -1;
  int m_wakeFd = -1;
};

}  // namespace kivsim
