/*
 * Carries a signal out of the handler into the Qt event loop: the handler writes a byte to a pipe,
 * the socket notifier wakes on it, and OnSignal runs the close callback.
 */
#include "SignalCloser.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

const int SignalCloser::kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

namespace {
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls may be made here, and write is one. If the pipe is full the byte is
// dropped, but the unread ones already wake the notifier.
void OnSignalRaised(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
}

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : SignalCloser::kSignals) sigaction(signal, &action, nullptr);
}
}  // namespace

SignalCloser::SignalCloser(std::function<void()> close) : m_close(std::move(close)) {
  // The pipe is made once and kept for the process; without it no handler is installed.
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::OnSignal);
  Install(OnSignalRaised);
}

SignalCloser::~SignalCloser() {
  Install(SIG_DFL);
}

void SignalCloser::OnSignal() {
  char buffer[16];
  // Empties the pipe until the non-blocking read finds nothing, so several signals become one
  // close.
  while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
  // A close already under way finishes on its own.
  if (m_closing) return;
  // The callback may run an event loop of its own, through which another signal could enter here
  // again.
  m_closing = true;
  if (m_close) m_close();
  m_closing = false;
}
