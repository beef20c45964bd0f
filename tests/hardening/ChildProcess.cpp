/*
 * Forks children that leave through _exit, so they skip the test program's exit handlers and hand
 * back nothing but an exit code, which Reap decodes. Output is flushed before each fork, or text
 * still buffered could be printed by both processes. StartChild also waits for one byte on a pipe,
 * its sign that the child is running.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid < 0 ? -1 : Reap(pid);
}

pid_t StartChild(const std::function<bool()>& body) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    const bool started = ::write(ready[1], "s", 1) == 1;
    ::_exit(started && body() ? 0 : 1);
  }
  ::close(ready[1]);
  char signal = 0;
  // A child that dies before writing closes the last write end, so the read returns 0 instead of
  // blocking; that is why the parent closes its own copy first.
  const bool started = pid > 0 && ::read(ready[0], &signal, 1) == 1;
  ::close(ready[0]);
  if (pid > 0 && !started) Reap(pid);
  return started ? pid : -1;
}

int Reap(pid_t pid) {
  int status = 0;
  pid_t reaped;
  do {
    reaped = ::waitpid(pid, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  if (reaped != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
