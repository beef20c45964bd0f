/*
 * Drives a ConsoleReader through a pipe: the test writes text at one end while the reader works in
 * the background and hands each line to a callback that stores it in Lines. Closing the write end
 * signals the end of input, after which Finished is polled and the stored lines are compared.
 * Readers are locals of the test bodies, so they are gone before TearDown closes the descriptor
 * they read.
 */
#include "ConsoleReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivsim {
namespace {

using namespace std::chrono_literals;

// The mutex is needed because the reader may call Add while the test calls Taken, which returns a
// copy made under the lock.
struct Lines {
  void Add(const std::string& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  }
  std::vector<std::string> Taken() {
    std::lock_guard lock(mutex);
    return lines;
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

class ConsoleReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
  void TearDown() override {
    CloseWriter();
    ::close(fds[0]);
  }
  void Write(const std::string& text) {
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseWriter() {
    if (fds[1] >= 0) ::close(fds[1]);
    // Lets TearDown call this again after a test has closed the end itself, without closing the
    // same number twice.
    fds[1] = -1;
  }
  bool WaitFinished(ConsoleReader& reader) {
    for (int i = 0; i < 200 && !reader.Finished(); ++i) std::this_thread::sleep_for(5ms);
    return reader.Finished();
  }

  int fds[2] = {-1, -1};
  Lines got;
};

TEST_F(ConsoleReaderTest, HandsOverEachLineAndEndsQuietlyAtTheEndOfInput) {
  ConsoleReader reader(fds[0], [this](const std::string& l) { got.Add(l); });
  reader.Start();
  Write("help\nalarm 4\r\n\nfau");
  Write("lt b\nlast");
  CloseWriter();
  ASSERT_TRUE(WaitFinished(reader));
  // The line split over two writes is joined, the carriage return and the empty line are kept, and
  // the last line arrives although no newline ends it.
  EXPECT_EQ(got.Taken(), (std::vector<std::string>{"help", "alarm 4\r", "", "fault b", "last"}));
  reader.Stop();
}

TEST_F(ConsoleReaderTest, CutsAnOverlongLineAndGoesOn) {
  ConsoleReader reader(fds[0], [this](const std::string& l) { got.Add(l); });
  reader.Start();
  Write(std::string(3 * kMaxConsoleLine, 'x') + "\nstatus\n");
  CloseWriter();
  ASSERT_TRUE(WaitFinished(reader));
  // The first third of the long line is kept and the rest is dropped up to the newline, so it does
  // not come out as three lines.
  EXPECT_EQ(got.Taken(), (std::vector<std::string>{std::string(kMaxConsoleLine, 'x'), "status"}));
}

TEST_F(ConsoleReaderTest, StopsPromptlyWhileWaitingAndWithoutInput) {
  ConsoleReader reader(fds[0], [this](const std::string& l) { got.Add(l); });
  reader.Start();
  // The pipe stays open and silent, so only Stop can end the wait; the pause gives the reader time
  // to enter it.
  std::this_thread::sleep_for(20ms);
  const auto before = std::chrono::steady_clock::now();
  reader.Stop();
  reader.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
  EXPECT_TRUE(got.Taken().empty());

  ConsoleReader none(-1, [this](const std::string& l) { got.Add(l); });
  none.Start();
  EXPECT_TRUE(WaitFinished(none)) << "no input at all is the end of input";
}

}  // namespace
}  // namespace kivsim
