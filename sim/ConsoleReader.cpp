/*
 * Runs a thread that collects bytes from a descriptor into lines and passes each line to the
 * handler. Run waits in poll on the input and on an eventfd and reads what is there; Take builds
 * m_line and calls Deliver at line ends. Stop writes to the eventfd so that the thread leaves poll
 * and can be joined. m_line and m_cutting are touched only by the reader's thread, while the two
 * flags are atomic because the owner's thread uses them too.
 */
#include "ConsoleReader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace kivsim {
namespace {

constexpr int kRetryMs = 1000;
constexpr std::size_t kReadChunk = 256;

}  // namespace

ConsoleReader::ConsoleReader(int fd, Handler handler)
    : m_fd(fd), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_handler(std::move(handler)) {
  if (m_wakeFd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

ConsoleReader::~ConsoleReader() {
  Stop();
  ::close(m_wakeFd);
}

void ConsoleReader::Start() {
  if (m_thread.joinable()) return;
  m_stopping = false;
  m_thread = std::thread([this] { Run(); });
}

void ConsoleReader::Stop() {
  m_stopping = true;
  const std::uint64_t one = 1;
  // Has to come before the join: without it a thread waiting in poll for input would not wake, and
  // the join would hang.
  [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
  if (m_thread.joinable()) m_thread.join();
}

ConsoleReader::Wait ConsoleReader::WaitForInput() {
  pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
  const int ready = ::poll(fds, 2, -1);
  if (m_stopping || (ready > 0 && (fds[1].revents & POLLIN))) return Wait::Stopped;
  if (ready > 0 && (fds[0].revents & POLLNVAL)) return Wait::Stopped;  // not open
  // A hang-up or error on the input also lands here as Readable, and the read that follows tells
  // what happened.
  return ready > 0 ? Wait::Readable : Wait::Retry;
}

bool ConsoleReader::Pause(int ms) {
  pollfd fd = {m_wakeFd, POLLIN, 0};
  return ::poll(&fd, 1, ms) == 0 && !m_stopping;
}

void ConsoleReader::Run() {
  char chunk[kReadChunk];
  while (!m_stopping && m_fd >= 0) {
    const Wait wait = WaitForInput();
    if (wait == Wait::Stopped) break;
    if (wait == Wait::Retry) continue;  // EINTR
    // Read no more than is there, so that a read never blocks past a Stop.
    int ready = 0;
    std::size_t want = sizeof chunk;
    if (::ioctl(m_fd, FIONREAD, &ready) == 0 && ready > 0)
      want = std::min(want, static_cast<std::size_t>(ready));
    const ssize_t n = ::read(m_fd, chunk, want);
    if (n > 0) {
      Take(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EIO || errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Not ours to read just now (a background job on a terminal): look
      // again later rather than spin.
      if (!Pause(kRetryMs)) break;
      continue;
    }
    break;  // the end of input, or a descriptor that cannot be read
  }
  // A last line without a newline still counts. After a cut m_line is empty, so an overlong line
  // is not delivered twice.
  if (!m_stopping && !m_line.empty()) Deliver();
  m_finished = true;
}

void ConsoleReader::Take(const char* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      if (!m_cutting) Deliver();
      m_line.clear();
      m_cutting = false;
    } else if (!m_cutting && m_line.size() < kMaxConsoleLine) {
      m_line += c;
    } else if (!m_cutting) {
      // With the limit of 1000, the 1001st byte lands here: the first 1000 go out now, and this
      // byte and the rest up to the newline are dropped.
      Deliver();
      m_line.clear();
      m_cutting = true;
    }
  }
}

void ConsoleReader::Deliver() {
  if (m_handler) m_handler(m_line);
}

}  // namespace kivsim
