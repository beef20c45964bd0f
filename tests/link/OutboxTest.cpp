// The sending side of a connection, on a local socket pair whose far end the
// test reads (or leaves full).

#include "Outbox.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A unit whose bytes all carry its number, so that a cut or a splice shows.
Bytes Unit(int number, std::size_t size) {
  return Bytes(size, static_cast<std::uint8_t>(number));
}

class OutboxTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    const int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    outbox.Attach(fds[0]);
  }
  void TearDown() override {
    outbox.Detach();
    ::close(fds[0]);
    ::close(fds[1]);
  }

  // Sends filler until the socket is full and bytes wait; returns the filler.
  Bytes Fill() {
    const Bytes filler(1024, 0xAA);
    Bytes sent;
    for (int i = 0; i < 10'000 && outbox.Waiting() == 0; ++i) {
      outbox.Send(filler);
      sent.insert(sent.end(), filler.begin(), filler.end());
    }
    EXPECT_GT(outbox.Waiting(), 0u);
    return sent;
  }

  // Reads the far end until want bytes came or nothing comes for a while,
  // flushing as the main tick would.
  Bytes Drain(std::size_t want) {
    Bytes got;
    for (int idle = 0; got.size() < want && idle < 200;) {
      outbox.Flush();
      std::uint8_t buffer[4096];
      pollfd readable{fds[1], POLLIN, 0};
      if (::poll(&readable, 1, 10) != 1) {
        ++idle;
        continue;
      }
      const ssize_t n = ::recv(fds[1], buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }

  int fds[2] = {-1, -1};
  Outbox outbox;
};

TEST_F(OutboxTest, UnitsTheSocketCannotTakeAtOnceWaitAndGoWholeInOrder) {
  Bytes expected = Fill();
  for (int number = 1; number <= 20; ++number) {
    const Bytes unit = Unit(number, 10);
    outbox.Send(unit);
    expected.insert(expected.end(), unit.begin(), unit.end());
  }
  EXPECT_EQ(Drain(expected.size()), expected);
  EXPECT_EQ(outbox.Waiting(), 0u);
}

TEST_F(OutboxTest, UnitThatWouldOverfillTheBacklogIsDroppedWhole) {
  Bytes expected = Fill();
  const Bytes big = Unit(1, kOutboxLimit / 2);
  outbox.Send(big);
  outbox.Send(Unit(2, kOutboxLimit / 2));  // does not fit behind what waits
  const Bytes small = Unit(3, 10);
  outbox.Send(small);  // does
  EXPECT_LE(outbox.Waiting(), kOutboxLimit);
  for (const Bytes* unit : {&big, &small})
    expected.insert(expected.end(), unit->begin(), unit->end());
  EXPECT_EQ(Drain(expected.size()), expected);
  pollfd readable{fds[1], POLLIN, 0};
  EXPECT_EQ(::poll(&readable, 1, 50), 0) << "more came than the units kept";
}

TEST_F(OutboxTest, SendWaitingWaitsForTheBytesAheadThenSendsItsUnit) {
  Bytes expected = Fill();
  const Bytes unit = Unit(7, 600);
  expected.insert(expected.end(), unit.begin(), unit.end());
  std::atomic<bool> done{false};
  std::thread forwarder([&] {
    outbox.SendWaiting(unit, 10s, kNoSocket);
    done.store(true);
  });
  const Bytes got = Drain(expected.size());
  forwarder.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(got, expected);
}

TEST_F(OutboxTest, SendWaitingGivesUpAtItsLimitAndSendsNothing) {
  Fill();
  const std::size_t waiting = outbox.Waiting();
  const auto start = std::chrono::steady_clock::now();
  outbox.SendWaiting(Unit(7, 10), 100ms, kNoSocket);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_EQ(outbox.Waiting(), waiting);
}

TEST_F(OutboxTest, SendWaitingEndsWhenTheConnectionOrItsOwnIsShutDown) {
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "its own connection" : "the connection sent to");
    int watched[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, watched), 0);
    outbox.Attach(fds[0]);
    Fill();
    std::atomic<bool> done{false};
    std::thread forwarder([&] {
      outbox.SendWaiting(Unit(7, 10), 60s, watched[0]);
      done.store(true);
    });
    for (int i = 0; i < 400 && !outbox.Polls(fds[0]); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(outbox.Polls(fds[0]));
    if (own) {
      ::shutdown(watched[0], SHUT_RDWR);
    } else {
      outbox.Detach();  // as the link forgets a role: detach, then shut down
      ::shutdown(fds[0], SHUT_RDWR);
    }
    for (int i = 0; i < 400 && !done.load(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(done.load()) << "still waiting";
    forwarder.join();
    EXPECT_FALSE(outbox.Polls(fds[0]));
    ::close(watched[0]);
    ::close(watched[1]);
    if (!own) {  // a fresh pair for the next round
      ::close(fds[0]);
      ::close(fds[1]);
      ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    }
  }
}

}  // namespace
