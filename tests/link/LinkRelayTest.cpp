// The relay between a relayed station and the flow module under load: the
// program's own frames to the flow module must never land inside a relayed
// frame, and a flow module that reads slowly must get every relayed frame
// whole. Real loopback peers; the main tick is called by hand.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "CommandSender.h"
#include "LinkRig.h"
#include "Pause.h"
#include "TestPeer.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kPollByte = 0x44;
constexpr std::size_t kCommandLength = 10;

// A relayed SetFlow command with no 0x44 byte in it, so that every 0x44 the
// flow module receives is one of the program's polls.
Bytes RelayedCommand(int i) {
  return {0x4A, static_cast<std::uint8_t>(i % 3),         0x03, 0x64, 0x05, 0x00,
          0x00, static_cast<std::uint8_t>(0x10 + i % 32), 0xFF, 0xFC};
}

Bytes RelayedCommands(int count) {
  Bytes all;
  for (int i = 0; i < count; ++i) {
    const Bytes command = RelayedCommand(i);
    all.insert(all.end(), command.begin(), command.end());
  }
  return all;
}

// What the flow module received, taken apart into the program's polls and the
// relayed bytes around them.
struct FlowModuleView {
  Bytes relayed;
  int polls = 0;
  int pollsInsideFrames = 0;  // polls that did not fall between two relayed commands
};

FlowModuleView Separate(const Bytes& received) {
  FlowModuleView view;
  for (std::uint8_t byte : received) {
    if (byte != kPollByte) {
      view.relayed.push_back(byte);
      continue;
    }
    ++view.polls;
    if (view.relayed.size() % kCommandLength != 0) ++view.pollsInsideFrames;
  }
  return view;
}

// The flow module's side of its connection, on a thread of its own: reads
// nothing for the first stall, then everything in reads of at most readSize
// bytes, pausing after each; reports a flow reading every 100 ms so that the
// watchdog keeps it.
class FlowModulePeer {
 public:
  FlowModulePeer(TestPeer& peer, std::size_t readSize, std::chrono::microseconds pause,
                 std::chrono::milliseconds stall = {})
      : m_stall(stall), m_thread([this, &peer, readSize, pause] { Run(peer, readSize, pause); }) {}
  ~FlowModulePeer() { Stop(); }

  int Polls() const { return m_polls.load(); }
  std::size_t Received() const { return m_received.load(); }
  Bytes Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
    return m_bytes;
  }

 private:
  void Run(TestPeer& peer, std::size_t readSize, std::chrono::microseconds pause) {
    const auto start = std::chrono::steady_clock::now();
    auto nextReport = start;
    while (!m_stop.load()) {
      if (std::chrono::steady_clock::now() >= nextReport) {
        peer.Write(kFlow1At12_5);
        nextReport += 100ms;
      }
      if (std::chrono::steady_clock::now() < start + m_stall) {
        std::this_thread::sleep_for(10ms);
        continue;
      }
      const Bytes got = peer.Read(readSize, 10ms);
      m_bytes.insert(m_bytes.end(), got.begin(), got.end());
      for (std::uint8_t byte : got)
        if (byte == kPollByte) m_polls.fetch_add(1);
      m_received.fetch_add(got.size());
      if (!got.empty()) std::this_thread::sleep_for(pause);
    }
  }

  const std::chrono::milliseconds m_stall;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_polls{0};
  std::atomic<std::size_t> m_received{0};
  Bytes m_bytes;  // the peer's thread only, until Stop
  std::thread m_thread;
};

// A relayed station that sends commands continuously, in pieces that seldom
// end where a command ends, with a short breath between pieces.
class SteadyRelayedStation {
 public:
  explicit SteadyRelayedStation(TestPeer& peer) : m_thread([this, &peer] { Run(peer); }) {}
  ~SteadyRelayedStation() { Stop(); }

  // The bytes it sent.
  Bytes Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
    return m_sent;
  }

 private:
  void Run(TestPeer& peer) {
    constexpr std::size_t kPieces[] = {7, 13, 1, 23, 4, 17, 9, 11, 2, 19};
    const Bytes stream = RelayedCommands(100);
    std::size_t at = 0;
    for (int i = 0; !m_stop.load(); ++i) {
      const std::size_t piece = std::min(kPieces[i % std::size(kPieces)], stream.size() - at);
      const Bytes bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                        stream.begin() + static_cast<std::ptrdiff_t>(at + piece));
      if (!peer.Write(bytes)) return;
      m_sent.insert(m_sent.end(), bytes.begin(), bytes.end());
      at = (at + piece) % stream.size();
      std::this_thread::sleep_for(200us);
    }
    // End on a whole command, as a real station would.
    const Bytes rest(
        stream.begin() + static_cast<std::ptrdiff_t>(at),
        stream.begin() + static_cast<std::ptrdiff_t>(at + (stream.size() - at) % kCommandLength));
    if (peer.Write(rest)) m_sent.insert(m_sent.end(), rest.begin(), rest.end());
  }

  std::atomic<bool> m_stop{false};
  Bytes m_sent;  // the station's thread only, until Stop
  std::thread m_thread;
};

// The main tick's part for the flow module: upkeep, then a poll. Sends are
// timed like the ticks: the main thread must never wait on the relay.
class MainTick {
 public:
  explicit MainTick(LinkRig& rig) : m_rig(rig), m_commands(rig.link, m_noPause) {}
  ~MainTick() { EXPECT_LT(m_longestPoll, kTickBudget); }

  void TickAndPoll() {
    m_rig.Tick();
    const auto start = std::chrono::steady_clock::now();
    m_commands.Poll(Peer::FlowModule);
    m_longestPoll = std::max(m_longestPoll, std::chrono::steady_clock::now() - start);
    ++polls;
  }

  int polls = 0;

 private:
  LinkRig& m_rig;
  NoPause m_noPause;
  CommandSender m_commands;
  std::chrono::steady_clock::duration m_longestPoll{};
};

TEST(LinkRelay, PollsNeverLandInsideFramesOfASteadyRelayedStation) {
  constexpr int kPolls = 50;
  constexpr auto kPollPeriod = 40ms;
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  FlowModulePeer flowModule(*flow, 4096, 0us);
  SteadyRelayedStation station(*relay);
  MainTick tick(rig);
  for (int i = 0; i < kPolls; ++i) {
    tick.TickAndPoll();
    std::this_thread::sleep_for(kPollPeriod);
  }
  const Bytes sent = station.Stop();
  EXPECT_TRUE(WaitUntil(
      [&] { return flowModule.Received() >= sent.size() + static_cast<std::size_t>(kPolls); }, 5s));

  const FlowModuleView view = Separate(flowModule.Stop());
  EXPECT_EQ(view.polls, kPolls);
  EXPECT_EQ(view.pollsInsideFrames, 0)
      << view.pollsInsideFrames << " of " << view.polls << " polls landed inside relayed frames";
  EXPECT_EQ(view.relayed, sent);
  EXPECT_TRUE(rig.link.HasConnection(Role::RelayedStation));
}

TEST(LinkRelay, FlowModuleThatReadsSlowlyGetsEveryRelayedFrameWhole) {
  constexpr int kCommands = 600'000;  // 6 MB, beyond what the sockets can buffer
  constexpr int kMaxTicks = 300;
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule, 4096);
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  FlowModulePeer flowModule(*flow, 2048, 300us, 200ms);
  const Bytes flood = RelayedCommands(kCommands);
  std::atomic<bool> written{false};
  std::thread station([&] {
    EXPECT_TRUE(relay->Write(flood));
    written.store(true);
  });
  MainTick tick(rig);
  for (int i = 0; i < kMaxTicks && !written.load(); ++i) {
    tick.TickAndPoll();
    std::this_thread::sleep_for(100ms);
  }
  station.join();
  EXPECT_TRUE(WaitUntil(
      [&] { return flowModule.Received() >= flood.size() + static_cast<std::size_t>(tick.polls); },
      10s));

  const FlowModuleView view = Separate(flowModule.Stop());
  EXPECT_EQ(view.polls, tick.polls);
  EXPECT_EQ(view.pollsInsideFrames, 0);
  EXPECT_EQ(view.relayed.size(), flood.size());
  EXPECT_TRUE(view.relayed == flood) << "relayed frames were lost or spliced";
}

TEST(LinkRelay, StrayBytesOfTheRelayedStationAreDroppedAndItsCommandsPass) {
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  const Bytes purge{0x3D, 0x11, 0xFF, 0xFC};
  const Bytes badTrailer{0x3E, 0x10, 0x00, 0xC8, 0xFF, 0xFD};
  ASSERT_TRUE(relay->Write(Join({{0x01, 0x3A}, purge, badTrailer, {0x44}, kProbe, purge})));

  EXPECT_EQ(flow->Read(2 * purge.size() + 1), Join({purge, {0x44}, purge}));
  EXPECT_TRUE(flow->Read(1, kQuiet).empty());
  EXPECT_EQ(rig.link.relaySilence.load(), 0);
}

}  // namespace
