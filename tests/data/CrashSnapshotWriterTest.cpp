// The snapshot writer's thread, held at a gate: it keeps only the newest
// pending snapshot, never blocks the caller on a write, and finishes its work
// before it is destroyed. Free of Qt, so that it runs under ThreadSanitizer.

#include "CrashSnapshotWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A write function that records each job and can be held: a held write tells
// that it has started and waits until the test opens the gate.
class GatedWrite {
 public:
  SnapshotWrite Function() {
    return [this](const SnapshotJob& job) { return Write(job); };
  }
  void Hold() {
    std::lock_guard lock(m_mutex);
    m_open = false;
  }
  void Open() {
    {
      std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_changed.notify_all();
  }
  // Waits until the write of the job at path has begun.
  void WaitForStart(const std::string& path) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_started.size() > 0 && m_started.back() == path; });
  }
  std::vector<std::string> Finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
  }
  std::vector<std::size_t> Sizes() const {
    std::lock_guard lock(m_mutex);
    return m_sizes;
  }

 private:
  bool Write(const SnapshotJob& job) {
    std::unique_lock lock(m_mutex);
    m_started.push_back(job.path);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_open; });
    m_finished.push_back(job.path);
    m_sizes.push_back(job.bytes.size());
    return true;
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = true;
  std::vector<std::string> m_started;
  std::vector<std::string> m_finished;
  std::vector<std::size_t> m_sizes;
};

SnapshotJob Job(const std::string& name, std::size_t bytes = 12) {
  return {name, std::vector<char>(bytes, 'x')};
}

TEST(CrashSnapshotWriter, KeepsOnlyTheNewestSnapshotWhileOneIsBeingWritten) {
  GatedWrite disk;
  CrashSnapshotWriter writer(disk.Function());
  disk.Hold();
  writer.Submit(Job("first"));
  disk.WaitForStart("first");
  // Both return with the first write still held: the caller never waits.
  writer.Submit(Job("second"));
  writer.Submit(Job("third", 20));
  EXPECT_TRUE(disk.Finished().empty());
  EXPECT_EQ(writer.Tally().replaced, 1);

  disk.Open();
  writer.WaitIdle();
  EXPECT_EQ(disk.Finished(), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(disk.Sizes(), (std::vector<std::size_t>{12, 20}));
  EXPECT_EQ(writer.Tally().written, 2);

  // Idle again, the next snapshot is written at once.
  writer.Submit(Job("fourth"));
  writer.WaitIdle();
  EXPECT_EQ(disk.Finished().back(), "fourth");
}

TEST(CrashSnapshotWriter, DestructionFinishesTheWriteInFlightAndThePendingOne) {
  GatedWrite disk;
  auto writer = std::make_unique<CrashSnapshotWriter>(disk.Function());
  disk.Hold();
  writer->Submit(Job("in flight"));
  disk.WaitForStart("in flight");
  writer->Submit(Job("pending"));

  // The gate opens from another thread once the owner starts tearing down.
  std::mutex mutex;
  std::condition_variable closing;
  bool destroying = false;
  std::thread opener([&] {
    std::unique_lock lock(mutex);
    closing.wait(lock, [&] { return destroying; });
    disk.Open();
  });
  {
    std::lock_guard lock(mutex);
    destroying = true;
  }
  closing.notify_one();
  writer.reset();
  EXPECT_EQ(disk.Finished(), (std::vector<std::string>{"in flight", "pending"}));
  opener.join();
}

TEST(CrashSnapshotWriter, AFailedOrThrowingWriteIsCountedAndTheNextOneStillRuns) {
  int calls = 0;
  CrashSnapshotWriter writer([&calls](const SnapshotJob& job) {
    ++calls;
    if (job.path == "throws") throw std::runtime_error("disk gone");
    return job.path == "fine";
  });
  for (const char* name : {"throws", "fails", "fine"}) {
    writer.Submit(Job(name));
    writer.WaitIdle();
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(writer.Tally().failed, 2);
  EXPECT_EQ(writer.Tally().written, 1);
}

}  // namespace
