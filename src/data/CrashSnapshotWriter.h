#pragma once
// Writes crash snapshots on a thread of its own, so that the main tick only
// encodes the series and hands the bytes over; the disk, its syncs included,
// never holds up a tick.
//
// At most one write is in flight. A snapshot handed over while one is being
// written waits as the pending one, and a newer one replaces it: only the
// newest is kept, never a queue. The writer sees nothing but the job's bytes,
// never the document. Destruction finishes the write in flight and the
// pending one, so no snapshot is cut off by exit and the thread does not
// outlive its owner.
//
// Threads: Submit, WaitIdle and the destructor from the owner's thread (the
// main thread); the write function runs on the writer's thread. Free of Qt,
// so that the ThreadSanitizer build can test it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A snapshot ready for the disk: the target's path in the file system's own
// encoding and the whole file's bytes.
struct SnapshotJob {
  std::string path;
  std::vector<char> bytes;
};

// Writes one job; false when it could not. Failures are not reported further.
using SnapshotWrite = std::function<bool(const SnapshotJob& job)>;

class CrashSnapshotWriter {
 public:
  explicit CrashSnapshotWriter(SnapshotWrite write);
  ~CrashSnapshotWriter();
  CrashSnapshotWriter(const CrashSnapshotWriter&) = delete;
  CrashSnapshotWriter& operator=(const CrashSnapshotWriter&) = delete;

  // Hands a job to the writer and returns at once. A job still pending is
  // dropped for this newer one. Where no thread can be started, the job is
  // written here instead, so that the snapshot is still kept.
  void Submit(SnapshotJob job);
  // Returns once the write in flight and the pending one are done.
  void WaitIdle();

  // Replaces the write function; for tests that hold the writer at a gate.
  // Call while the writer is idle.
  void SetWrite(SnapshotWrite write);

  struct Counts {
    std::int64_t written = 0;   // writes that succeeded
    std::int64_t failed = 0;    // writes that failed (or threw)
    std::int64_t replaced = 0;  // pending jobs dropped for a newer one
  };
  Counts Tally() const;

 private:
  void Run(std::stop_token stop);
  void WriteOne(const SnapshotJob& job);

  SnapshotWrite m_write;
  mutable std::mutex m_mutex;
  std::condition_variable_any m_wake;  // a job is pending, or stop
  std::condition_variable m_idle;      // nothing pending or in flight
  std::optional<SnapshotJob> m_pending;
  bool m_busy = false;
  Counts m_counts;
  // Last, so that it stops before the members it uses go.
  std::jthread m_thread;
};
