// The link against real loopback peers on free ports. Every tick is called by
// hand and timed; peers bind to 127.0.0.<octet> to take their roles.

#include "Link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Socket.h"
#include "TestPeer.h"

namespace {

using namespace std::chrono_literals;

// A tick that took this long has waited on something; a real tick takes
// microseconds.
constexpr auto kTickBudget = 100ms;
// How long a peer listens to make sure nothing arrives.
constexpr auto kQuiet = 50ms;

const Bytes kHello{0xEE, 0x37, 0xFF, 0xFC};
const Bytes kBye{0xEE, 0x48, 0xFF, 0xFC};
const Bytes kProbe{0x3A, 0x13, 0xFF, 0xFC};
const Bytes kTcd25{0x62, 0x00, 0x00, 0xFA, 0xFF, 0xFC};        // TCD block 25.0 ℃
const Bytes kFlow1At12_5{0x70, 0x00, 0x00, 0x7D, 0xFF, 0xFC};  // channel 1, 12.5 ml/min
const Bytes kSample{0x60, 0x00, 0x00, 0x10, 0x00, 0xFF, 0xFC};

constexpr Role kAllRoles[] = {Role::Instrument, Role::Spectrometer, Role::FlowModule,
                              Role::RelayedStation};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::size_t CountEntries(const char* folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

class RecordingCaption final : public CaptionTarget {
 public:
  void SetCaption(const std::string& utf8) override { last = utf8; }
  std::string last;
};

// One link on free ports, ticked by hand. Every tick is timed: the main thread
// must never wait on a socket.
class LinkRig {
 public:
  explicit LinkRig(LinkConfig config = {0, 0}) : link(readings, config) {
    link.StartNetwork();
    Tick();
  }
  ~LinkRig() { EXPECT_LT(longestTick, kTickBudget); }

  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) {
      const auto start = std::chrono::steady_clock::now();
      link.ConnectionTick(caption);
      longestTick = std::max(longestTick, std::chrono::steady_clock::now() - start);
    }
  }

  std::uint16_t PortOf(Role role) const {
    return role == Role::Instrument || role == Role::Spectrometer ? link.InstrumentPort()
                                                                  : link.FlowPort();
  }

  // Connects from 127.0.0.<octet> to the port of role, waits for the accept
  // and ticks once, which adopts the peer.
  std::unique_ptr<TestPeer> Adopt(int octet, Role role) {
    auto peer = std::make_unique<TestPeer>(octet, PortOf(role));
    if (!peer->Connected()) {
      ADD_FAILURE() << "could not connect from 127.0.0." << octet;
      return nullptr;
    }
    if (!WaitUntil([&] { return link.HasConnection(role); })) {
      ADD_FAILURE() << "127.0.0." << octet << " was not accepted into its role";
      return nullptr;
    }
    Tick();
    return peer;
  }

  // Adopt for the instrument and the flow module, which are greeted.
  std::unique_ptr<TestPeer> AdoptGreeted(int octet, Role role) {
    auto peer = Adopt(octet, role);
    if (peer) {
      EXPECT_EQ(peer->Read(kHello.size()), kHello);
    }
    return peer;
  }

  std::string Caption(const char* state) const {
    return std::string(kModelName) + state + std::to_string(link.InstrumentPort());
  }

  LiveReadings readings;
  Link link;
  RecordingCaption caption;
  std::chrono::steady_clock::duration longestTick{};
};

TEST(LinkRoles, PeerTakesTheRoleOfItsPortAndLastOctet) {
  struct Case {
    int octet;
    Role role;  // also picks the port the peer dials
    std::optional<Peer> sendsTo;
    bool greeted;
  };
  const Case cases[] = {
      {13, Role::Instrument, Peer::Instrument, true},
      {14, Role::Spectrometer, Peer::Spectrometer, false},
      {31, Role::Spectrometer, Peer::Spectrometer, false},
      {31, Role::FlowModule, Peer::FlowModule, true},
      {32, Role::RelayedStation, std::nullopt, false},
      {13, Role::RelayedStation, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("octet " + std::to_string(c.octet) + ", role " +
                 std::to_string(static_cast<int>(c.role)));
    LinkRig rig;
    auto peer = rig.Adopt(c.octet, c.role);
    ASSERT_TRUE(peer);
    for (Role other : kAllRoles) EXPECT_EQ(rig.link.HasConnection(other), other == c.role);
    if (c.greeted)
      EXPECT_EQ(peer->Read(kHello.size()), kHello);
    else
      EXPECT_TRUE(peer->Read(1, kQuiet).empty());
    if (c.sendsTo) {
      rig.link.Send(*c.sendsTo, kProbe);
      EXPECT_EQ(peer->Read(kProbe.size()), kProbe);
    }
  }
}

TEST(LinkRoles, SecondPeerForAConnectedRoleIsTurnedAway) {
  LinkRig rig;
  auto first = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(first);

  TestPeer second(13, rig.link.InstrumentPort());
  ASSERT_TRUE(second.Connected());
  EXPECT_EQ(second.ReadUntilClosed(), Bytes{});

  EXPECT_TRUE(rig.link.HasConnection(Role::Instrument));
  rig.link.Send(Peer::Instrument, kProbe);
  EXPECT_EQ(first->Read(kProbe.size()), kProbe);
  // The worker went on accepting for the port's other role.
  EXPECT_TRUE(rig.Adopt(14, Role::Spectrometer));
}

TEST(LinkWatchdog, CaptionTurnsToFailedOnTheFifteenthTickAfterTheLastFrame) {
  LinkRig rig;
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionFailed));
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);
  EXPECT_EQ(rig.caption.last,
            "KIV-7000(V2) 设备连接成功！" + std::to_string(rig.link.InstrumentPort()));

  rig.Tick(5);
  ASSERT_TRUE(peer->Write(kTcd25));
  ASSERT_TRUE(WaitUntil([&] { return rig.readings.tcdTemp.load() == 25.0f; }));
  EXPECT_EQ(rig.link.linkSilence.load(), 0);

  rig.Tick(kSilenceLimit - 1);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionConnected));
  EXPECT_TRUE(rig.link.InstrumentAlive());
  rig.Tick();
  EXPECT_EQ(rig.caption.last,
            "KIV-7000(V2) 设备连接失败！" + std::to_string(rig.link.InstrumentPort()));
  EXPECT_FALSE(rig.link.InstrumentAlive());
  EXPECT_FALSE(rig.link.HasConnection(Role::Instrument));
  EXPECT_TRUE(peer->ReadUntilClosed());
}

TEST(LinkWatchdog, SilentFlowPeersAreForgottenOnTheFifteenthTickAfterTheirLastFrame) {
  struct Case {
    int octet;
    Role role;
    Bytes frame;
    std::atomic<std::int32_t> Link::*silence;
  };
  const Case cases[] = {
      {31, Role::FlowModule, kFlow1At12_5, &Link::flowSilence},
      {32, Role::RelayedStation, kProbe, &Link::relaySilence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("octet " + std::to_string(c.octet));
    LinkRig rig;
    auto peer = rig.Adopt(c.octet, c.role);
    ASSERT_TRUE(peer);
    rig.Tick(5);
    ASSERT_TRUE(peer->Write(c.frame));
    ASSERT_TRUE(WaitUntil([&] { return (rig.link.*c.silence).load() == 0; }));

    rig.Tick(kSilenceLimit - 1);
    EXPECT_TRUE(rig.link.HasConnection(c.role));
    rig.Tick();
    EXPECT_FALSE(rig.link.HasConnection(c.role));
    EXPECT_TRUE(peer->ReadUntilClosed());
    EXPECT_TRUE(rig.Adopt(c.octet, c.role)) << "role not re-armed";
  }
}

TEST(LinkWatchdog, SpectrometerIsForgottenFifteenTicksAfterAdoptionWhateverItSends) {
  LinkRig rig;
  auto peer = rig.Adopt(14, Role::Spectrometer);
  ASSERT_TRUE(peer);
  rig.Tick(10);
  ASSERT_TRUE(peer->Write(kProbe));
  std::this_thread::sleep_for(20ms);  // let the link read it
  rig.Tick(kSilenceLimit - 11);
  EXPECT_TRUE(rig.link.HasConnection(Role::Spectrometer));
  rig.Tick();
  EXPECT_FALSE(rig.link.HasConnection(Role::Spectrometer));
  EXPECT_TRUE(peer->ReadUntilClosed());
  EXPECT_TRUE(rig.Adopt(14, Role::Spectrometer));
}

TEST(LinkWatchdog, PeerStuckInTheMiddleOfAFrameIsForgottenAndReplaced) {
  LinkRig rig;
  auto stuck = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(stuck);
  ASSERT_TRUE(stuck->Write({kTcd25.begin(), kTcd25.begin() + 3}));

  rig.Tick(kSilenceLimit - 1);
  EXPECT_TRUE(rig.link.HasConnection(Role::Instrument));
  rig.Tick();
  EXPECT_FALSE(rig.link.HasConnection(Role::Instrument));
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionFailed));
  EXPECT_TRUE(stuck->ReadUntilClosed());
  EXPECT_EQ(rig.readings.tcdTemp.load(), 0.0f);

  auto fresh = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionConnected));
}

TEST(LinkRelay, RelayedStationBytesReachTheFlowModuleUnchangedHoweverSplit) {
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  Bytes stream = kFlow1At12_5;  // looks decodable, but is only passed on
  for (int i = 0; i < 54; ++i) stream.push_back(static_cast<std::uint8_t>(i * 37));
  std::size_t at = 0;
  for (std::size_t piece : {1, 5, 2, 12, 7, 13, 3, 17}) {
    ASSERT_TRUE(relay->Write({stream.begin() + at, stream.begin() + at + piece}));
    at += piece;
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(at, stream.size());

  EXPECT_EQ(flow->Read(stream.size()), stream);
  EXPECT_EQ(rig.link.relaySilence.load(), 0);
  EXPECT_EQ(rig.readings.flow[0].load(), 0.0f);
}

TEST(LinkRelay, FlowFramesTToWGoToTheRelayedStationUndecodedAndOthersAreDecoded) {
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  const Bytes relayed = Join({{0x74, 0x00, 0x00, 0x64, 0xFF, 0xFC},
                              {0x75, 0x00, 0x00, 0xC8, 0xFF, 0xFC},
                              {0x76, 0x00, 0x01, 0x2C, 0xFF, 0xFC},
                              {0x77, 0x00, 0x01, 0x90, 0xFF, 0xFC}});
  ASSERT_TRUE(flow->Write(Join({relayed, kFlow1At12_5})));

  EXPECT_EQ(relay->Read(relayed.size()), relayed);
  ASSERT_TRUE(WaitUntil([&] { return rig.readings.flow[0].load() == 12.5f; }));
  for (int channel = 1; channel < 4; ++channel) EXPECT_EQ(rig.readings.flow[channel].load(), 0.0f);
  EXPECT_TRUE(relay->Read(1, kQuiet).empty());
}

TEST(LinkDecoding, GarbageIsSkippedAndDecodingResumesWithTheNextGoodFrame) {
  LinkRig rig;
  auto instrument = rig.AdoptGreeted(13, Role::Instrument);
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  ASSERT_TRUE(instrument && flow);

  const Bytes badTrailer{0x63, 0x00, 0x01, 0x00, 0xFF, 0xFD};  // six-port valve oven
  ASSERT_TRUE(instrument->Write(Join({{0x01, 0x42, 0x99}, badTrailer, kTcd25})));
  ASSERT_TRUE(flow->Write(Join({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, kFlow1At12_5})));

  EXPECT_TRUE(WaitUntil([&] { return rig.readings.tcdTemp.load() == 25.0f; }));
  EXPECT_TRUE(WaitUntil([&] { return rig.readings.flow[0].load() == 12.5f; }));
  EXPECT_EQ(rig.readings.sixPortValveTemp.load(), 0.0f);
}

TEST(LinkDecoding, FloodOfFramesIsDecodedWhileTicksStayFast) {
  LinkRig rig;
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);

  constexpr int kFrames = 12345;
  Bytes flood;
  for (int i = 0; i < kFrames; ++i) flood.insert(flood.end(), kSample.begin(), kSample.end());
  flood.insert(flood.end(), kTcd25.begin(), kTcd25.end());
  std::thread writer([&] { peer->Write(flood); });
  const bool done = WaitUntil(
      [&] {
        rig.Tick();
        return rig.readings.tcdTemp.load() == 25.0f;
      },
      10s);
  writer.join();

  EXPECT_TRUE(done);
  EXPECT_EQ(rig.readings.signalRingPos.load(), kFrames % kSignalRingSize);
  EXPECT_TRUE(rig.link.HasConnection(Role::Instrument));
}

TEST(LinkSend, SendNeverWaitsOnAPeerThatDoesNotRead) {
  LinkRig rig;
  rig.link.Send(Peer::Instrument, kProbe);  // nobody connected: goes nowhere
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);

  const Bytes block(64 * 1024, 0x44);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 400; ++i) rig.link.Send(Peer::Instrument, block);  // far beyond the buffers
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(rig.link.HasConnection(Role::Instrument));
}

TEST(LinkLifecycle, CloseLinksSaysGoodbyeThenClosesEverything) {
  LinkRig rig;
  auto instrument = rig.AdoptGreeted(13, Role::Instrument);
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  auto spectrometer = rig.Adopt(14, Role::Spectrometer);
  ASSERT_TRUE(instrument && flow && spectrometer);
  const std::uint16_t port = rig.link.InstrumentPort();

  rig.link.CloseLinks();
  EXPECT_EQ(instrument->ReadUntilClosed(), kBye);
  EXPECT_EQ(flow->ReadUntilClosed(), kBye);
  EXPECT_EQ(spectrometer->ReadUntilClosed(), Bytes{});
  for (Role role : kAllRoles) EXPECT_FALSE(rig.link.HasConnection(role));
  EXPECT_FALSE(TestPeer(13, port).Connected());

  rig.link.CloseLinks();
  rig.Tick();
  EXPECT_FALSE(TestPeer(13, port).Connected()) << "a tick after closing listened again";
}

TEST(LinkLifecycle, ReconnectingTwoHundredTimesLeavesNoDescriptorOrThreadBehind) {
  const std::size_t fdsBefore = CountEntries("/proc/self/fd");
  {
    LinkRig rig;
    // Both accept workers are running now, as they are after each loss.
    const std::size_t fds = CountEntries("/proc/self/fd");
    const std::size_t threads = CountEntries("/proc/self/task");
    for (int i = 0; i < 200; ++i) {
      SCOPED_TRACE("round " + std::to_string(i));
      auto peer = rig.AdoptGreeted(13, Role::Instrument);
      ASSERT_TRUE(peer);
      peer->Close();
      rig.Tick(kSilenceLimit);
      ASSERT_FALSE(rig.link.HasConnection(Role::Instrument));
    }
    // The last forgotten socket closes once its thread has ended.
    EXPECT_TRUE(WaitUntil([&] {
      rig.Tick();
      return CountEntries("/proc/self/fd") == fds && CountEntries("/proc/self/task") == threads;
    }));
  }
  EXPECT_EQ(CountEntries("/proc/self/fd"), fdsBefore);
}

TEST(LinkLifecycle, TakenPortIsSilentAndTheLinkRecoversOnceItIsFree) {
  Socket blocker = OpenListener(0);  // another program holding the port
  ASSERT_TRUE(blocker.Valid());
  const std::uint16_t taken = LocalPort(blocker.Fd());

  LinkRig rig({taken, 0});
  rig.Tick(3);
  EXPECT_EQ(rig.link.InstrumentPort(), taken);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionFailed));
  EXPECT_FALSE(rig.link.HasConnection(Role::Instrument));

  blocker.Reset();
  rig.Tick();
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionConnected));
}

}  // namespace
