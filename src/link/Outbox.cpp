/*
 * Offers units to the socket and keeps the untaken tail in m_waiting, which Send and SendWaiting
 * flush before putting their own bytes. The Locked helpers rely on the caller holding m_mutex and
 * having checked m_fd. SendWaiting gives up the mutex while it waits for room, so other writers
 * can go on meanwhile.
 */
#include "Outbox.h"

void Outbox::Attach(int fd) {
  std::lock_guard lock(m_mutex);
  m_fd = fd;
  m_waiting.clear();
}

void Outbox::Detach() {
  std::lock_guard lock(m_mutex);
  m_fd = kNoSocket;
  m_waiting.clear();
}

void Outbox::Send(std::span<const std::uint8_t> unit) {
  std::lock_guard lock(m_mutex);
  if (m_fd == kNoSocket || unit.empty()) return;
  if (FlushLocked()) {
    PutLocked(unit);
  } else if (m_waiting.size() + unit.size() <= kOutboxLimit) {
    m_waiting.insert(m_waiting.end(), unit.begin(), unit.end());
  }
}

void Outbox::SendWaiting(std::span<const std::uint8_t> unit, std::chrono::milliseconds limit,
                         int watch) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int fd = kNoSocket;
    {
      std::lock_guard lock(m_mutex);
      if (m_fd == kNoSocket || unit.empty()) return;
      if (FlushLocked()) {
        PutLocked(unit);
        return;
      }
      fd = m_fd;
      // Set before the mutex is released, so a Detach that follows finds Polls(fd) already true
      // and the descriptor number is not reused under the wait.
      m_polling.store(fd);
    }
    // Rounded up: 0.4 ms left still counts as 1 ms, not as an expired limit.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const bool goOn = left.count() > 0 && WaitForRoom(fd, watch, left);
    m_polling.store(kNoSocket);
    if (!goOn) return;
  }
}

void Outbox::Flush() {
  std::lock_guard lock(m_mutex);
  if (m_fd != kNoSocket) FlushLocked();
}

std::size_t Outbox::Waiting() const {
  std::lock_guard lock(m_mutex);
  return m_waiting.size();
}

// Returns whether nothing is left waiting. On a broken connection what waits
// is dropped: it can go nowhere.
bool Outbox::FlushLocked() {
  if (m_waiting.empty()) return true;
  const std::ptrdiff_t took = SendAvailable(m_fd, m_waiting);
  if (took < 0) {
    m_waiting.clear();
    return true;
  }
  m_waiting.erase(m_waiting.begin(), m_waiting.begin() + took);
  return m_waiting.empty();
}

// With nothing waiting: sends what the socket takes now and keeps the rest.
void Outbox::PutLocked(std::span<const std::uint8_t> unit) {
  // A partial send keeps the tail: 4 of 6 bytes taken leaves 2 waiting.
  const std::ptrdiff_t took = SendAvailable(m_fd, unit);
  if (took < 0) return;
  m_waiting.assign(unit.begin() + took, unit.end());
}
