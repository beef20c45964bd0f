/*
 * Keeps at most one waiting job and passes it to a thread that Submit starts on demand. Submit
 * stores the job under m_mutex and wakes Run, which takes it out, has WriteOne write it and
 * signals m_idle once nothing is left. The mutex is released while the write function runs, so a
 * slow disk does not block Submit.
 */
#include "CrashSnapshotWriter.h"

#include <system_error>
#include <utility>

CrashSnapshotWriter::CrashSnapshotWriter(SnapshotWrite write) : m_write(std::move(write)) {}

CrashSnapshotWriter::~CrashSnapshotWriter() {
  // The thread drains the pending job before it sees the stop.
  if (m_thread.joinable()) {
    m_thread.request_stop();
    m_thread.join();
  }
}

void CrashSnapshotWriter::Submit(SnapshotJob job) {
  {
    std::lock_guard lock(m_mutex);
    if (m_pending) ++m_counts.replaced;
    m_pending = std::move(job);
  }
  if (!m_thread.joinable()) {
    try {
      m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    } catch (const std::system_error&) {
      std::optional<SnapshotJob> here;
      {
        std::lock_guard lock(m_mutex);
        // Taken back out of m_pending, or WaitIdle would wait for a job that no thread will fetch.
        here.swap(m_pending);
      }
      if (here) WriteOne(*here);
      return;
    }
  }
  m_wake.notify_one();
}

void CrashSnapshotWriter::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return !m_busy && !m_pending; });
}

void CrashSnapshotWriter::SetWrite(SnapshotWrite write) {
  std::lock_guard lock(m_mutex);
  m_write = std::move(write);
}

CrashSnapshotWriter::Counts CrashSnapshotWriter::Tally() const {
  std::lock_guard lock(m_mutex);
  return m_counts;
}

void CrashSnapshotWriter::Run(std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, stop, [this] { return m_pending.has_value(); });
    if (!m_pending) return;  // stopped with nothing left to write
    SnapshotJob job = std::move(*m_pending);
    m_pending.reset();
    // Set under the same lock that emptied m_pending, so WaitIdle cannot see both clear while the
    // job is in hand.
    m_busy = true;
    lock.unlock();
    WriteOne(job);
    lock.lock();
    m_busy = false;
    if (!m_pending) m_idle.notify_all();
  }
}

void CrashSnapshotWriter::WriteOne(const SnapshotJob& job) {
  SnapshotWrite write;
  {
    std::lock_guard lock(m_mutex);
    // Copied so that the call below runs unlocked; callers must not hold m_mutex, which is not
    // recursive.
    write = m_write;
  }
  bool ok = false;
  // A failed snapshot is only lost, like one that could not be created; the
  // next comes ten minutes later.
  try {
    ok = write && write(job);
  } catch (...) {
    ok = false;
  }
  std::lock_guard lock(m_mutex);
  ++(ok ? m_counts.written : m_counts.failed);
}
