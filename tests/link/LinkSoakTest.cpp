// A thousand reconnects of every role against the real link on free ports:
// the descriptors, threads and memory of the process stay where they were.
// Each round adopts one peer, lets it hang up and lets the watchdog forget
// it, so every round starts and ends one receive thread and one accept run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "Link.h"
#include "LinkRig.h"
#include "TestPeer.h"

#if defined(__has_feature)
#define KIV_HAS_FEATURE(x) __has_feature(x)
#else
#define KIV_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || KIV_HAS_FEATURE(address_sanitizer)
#define KIV_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) || KIV_HAS_FEATURE(thread_sanitizer)
#define KIV_TSAN 1
#endif

// Under a sanitizer its own allocator counts the heap.
#if defined(KIV_ASAN) || defined(KIV_TSAN)
#define KIV_SANITIZER_HEAP 1
#endif
#ifdef KIV_SANITIZER_HEAP
// The sanitizer runtimes export it; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace std::chrono_literals;

constexpr int kReconnects = 1000;
// Rounds of each role before the figures are taken, so that what the first
// threads set up once (allocator arenas, the sanitizers' tables) is behind us.
constexpr int kWarmUpRounds = 50;
// The heap in use may differ by this much (a vector that grew once); a leak
// of 64 bytes a round would pass it four times over.
constexpr long kHeapSlackKb = 64;
// Resident memory may move by this much for reasons of the allocator's own
// (its caches, the arenas of new threads).
constexpr long kResidentSlackKb = 4096;
constexpr std::size_t kAcceptWorkers = 2;
// WaitUntil's step would cost more than the round itself; this one keeps
// four thousand rounds to seconds.
constexpr auto kFineStep = 100us;

struct Usage {
  std::size_t fds = 0;
  std::size_t threads = 0;
  long residentKb = 0;
  long heapKb = 0;
};

std::size_t CountEntries(const char* folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapInUseKb() {
#ifdef KIV_SANITIZER_HEAP
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

Usage Measure() {
  return {CountEntries("/proc/self/fd"), CountEntries("/proc/self/task"), ResidentKb(),
          HeapInUseKb()};
}

std::string Show(const Usage& u) {
  return std::to_string(u.fds) + " fds, " + std::to_string(u.threads) + " threads, " +
         std::to_string(u.residentKb) + " kB resident, " + std::to_string(u.heapKb) + " kB heap";
}

template <typename Pred>
bool WaitFinely(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + kPeerWait;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kFineStep);
  }
  return true;
}

struct RoleCase {
  const char* name;
  int octet;
  Role role;
  bool greeted;
};

const RoleCase kRoles[] = {
    {"instrument", kInstrumentOctet, Role::Instrument, true},
    {"spectrometer", 14, Role::Spectrometer, false},
    {"flow module", kFlowModuleOctet, Role::FlowModule, true},
    {"relayed station", 32, Role::RelayedStation, false},
};

// One peer is adopted, hangs up and is forgotten by the watchdog.
void Reconnect(LinkRig& rig, const RoleCase& c) {
  TestPeer peer(c.octet, rig.PortOf(c.role));
  ASSERT_TRUE(peer.Connected());
  ASSERT_TRUE(WaitFinely([&] { return rig.link.HasConnection(c.role); })) << "not accepted";
  rig.Tick();
  if (c.greeted) {
    ASSERT_EQ(peer.Read(kHello.size()), kHello);
  }
  peer.Close();
  rig.Tick(kSilenceLimit);
  ASSERT_FALSE(rig.link.HasConnection(c.role)) << "not forgotten";
}

// The last forgotten socket closes, and its thread is joined, on a tick after
// the thread has ended.
bool SettlesAt(LinkRig& rig, const Usage& want) {
  return WaitFinely([&] {
    rig.Tick();
    const Usage now = Measure();
    return now.fds == want.fds && now.threads == want.threads;
  });
}

void RunRounds(LinkRig& rig, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    for (const RoleCase& c : kRoles) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(i));
      Reconnect(rig, c);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(LinkSoak, AThousandReconnectsOfEachRoleLeaveDescriptorsThreadsAndMemoryFlat) {
  const std::size_t fdsWithoutLink = CountEntries("/proc/self/fd");
  auto rig = std::make_unique<LinkRig>();
  // Both accept workers are running now, as they are after each loss.
  const Usage idle = Measure();
  RunRounds(*rig, kWarmUpRounds);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SettlesAt(*rig, idle)) << "idle: " << Show(idle) << "; now: " << Show(Measure());
  const Usage before = Measure();

  RunRounds(*rig, kReconnects);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(SettlesAt(*rig, before))
      << "before: " << Show(before) << "; now: " << Show(Measure());
  const Usage after = Measure();
  EXPECT_LE(after.heapKb, before.heapKb + kHeapSlackKb)
      << "before: " << Show(before) << "; after: " << Show(after);
  // ASan keeps freed blocks in quarantine, so there the resident size grows
  // by design and the heap figure above stands in for it.
#ifndef KIV_ASAN
  EXPECT_LE(after.residentKb, before.residentKb + kResidentSlackKb)
      << "before: " << Show(before) << "; after: " << Show(after);
#endif
  RecordProperty("before", Show(before));
  RecordProperty("after", Show(after));
  std::cout << "before " << Show(before) << "\nafter  " << Show(after) << '\n';

#ifdef KIV_TSAN
  // ThreadSanitizer pauses every thread once some four thousand have come and
  // gone, and on two busy cores that pause alone can pass the tick budget.
  // The link's own ticks are held to the budget in every other build.
  rig->longestTick = {};
#endif
  // Closing the link ends the accept workers and closes the listeners.
  rig.reset();
  EXPECT_EQ(CountEntries("/proc/self/fd"), fdsWithoutLink);
  EXPECT_EQ(CountEntries("/proc/self/task"), idle.threads - kAcceptWorkers);
}

}  // namespace
