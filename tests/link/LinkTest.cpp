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

#include "LinkRig.h"
#include "Socket.h"
#include "TestPeer.h"

namespace {

using namespace std::chrono_literals;

// A detector sample of seven bytes; each one decoded moves signalRingPos on by one.
const Bytes kSample{0x60, 0x00, 0x00, 0x10, 0x00, 0xFF, 0xFC};

constexpr Role kAllRoles[] = {Role::Instrument, Role::Spectrometer, Role::FlowModule,
                              Role::RelayedStation};

// Reading /proc/self/fd opens a descriptor that is itself listed. Every call counts that extra
// one, so it cancels out when two results are compared.
std::size_t CountEntries(const char* folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// The port decides first, then the octet: 31 is the spectrometer on the instrument port but the
// flow module on the flow port, and 13 on the flow port is a relayed station.
TEST(LinkRoles, PeerTakesTheRoleOfItsPortAndLastOctet) {
  struct Case {
    int octet;
    Role role;  // also picks the port the peer dials
    // Empty for the relayed station, to which the test sends nothing.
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
    // A fresh rig for each case, so that the check below can demand that exactly one role is
    // connected.
    LinkRig rig;
    auto peer = rig.Adopt(c.octet, c.role);
    ASSERT_TRUE(peer);
    for (Role other : kAllRoles) EXPECT_EQ(rig.link.HasConnection(other), other == c.role);
    // A greeted peer must get the hello first; the others must hear nothing, or the probe read
    // below would start with the wrong bytes.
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

  // The system completes the connection before the link has judged the peer, so a peer that is
  // turned away still counts as connected here. The refusal shows as a close with no bytes, not
  // even a hello.
  TestPeer second(13, rig.link.InstrumentPort());
  ASSERT_TRUE(second.Connected());
  EXPECT_EQ(second.ReadUntilClosed(), Bytes{});

  EXPECT_TRUE(rig.link.HasConnection(Role::Instrument));
  // The probe must arrive at the first peer, which shows that the refusal did not touch its
  // connection.
  rig.link.Send(Peer::Instrument, kProbe);
  EXPECT_EQ(first->Read(kProbe.size()), kProbe);
  // The worker went on accepting for the port's other role.
  EXPECT_TRUE(rig.Adopt(14, Role::Spectrometer));
}

TEST(LinkRoles, FlowModuleThatRedialsIsTakenBackPastItsAttemptsThatHungUp) {
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  // The station holds the port's other role, so no accept worker runs until
  // the flow module's role is declared silent.
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  // Hanging up does not free the role. It stays taken until the watchdog has counted enough silent
  // ticks.
  flow->Close();
  // With no worker accepting, these attempts queue at the listener ahead of the real redial and
  // are already dead when their turn comes.
  for (int attempt = 0; attempt < 3; ++attempt) {
    TestPeer hungUp(31, rig.link.FlowPort());
    ASSERT_TRUE(hungUp.Connected());
    ASSERT_TRUE(hungUp.Write(kFlow1At12_5));  // it may say something before it gives up
  }
  TestPeer redialled(31, rig.link.FlowPort());
  ASSERT_TRUE(redialled.Connected());

  // The old connection is forgotten on the last of these ticks; the worker
  // that starts then may hand over the next connection at once.
  // Each poll is read before the next tick: ticks come faster than a new
  // receive thread may start.
  const Bytes poll{0x44};  // keeps the station adopted
  // The station's adoption tick was already the flow module's first silent one, so the loop runs
  // one tick short of kSilenceLimit and still reaches the limit.
  for (int tick = 1; tick < kSilenceLimit; ++tick) {
    ASSERT_TRUE(relay->Write(poll));
    ASSERT_TRUE(WaitUntil([&] { return rig.link.relaySilence.load() == 0; }));
    rig.Tick();
  }
  // Accepting happens on the worker's thread and has to be waited for; the tick after it adopts
  // the connection.
  ASSERT_TRUE(WaitUntil([&] { return rig.link.HasConnection(Role::FlowModule); }));
  rig.Tick();
  // The hello arrives here only if the link got past the dead attempts to this connection.
  EXPECT_EQ(redialled.Read(kHello.size()), kHello);
  EXPECT_TRUE(rig.link.HasConnection(Role::RelayedStation));
}

TEST(LinkWatchdog, CaptionTurnsToFailedOnTheFifteenthTickAfterTheLastFrame) {
  LinkRig rig;
  // The rig has ticked once in its constructor, so the caption is set before any peer exists.
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionFailed));
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);
  // The text is spelled out here and once more below to pin the wording itself; comparing with the
  // constants alone would pass whatever they said.
  EXPECT_EQ(rig.caption.last,
            "KIV-7000(V2) 设备连接成功！" + std::to_string(rig.link.InstrumentPort()));

  // Lets some silence build up, so that the zero below comes from the frame and not from the
  // adoption.
  rig.Tick(5);
  ASSERT_TRUE(peer->Write(kTcd25));
  ASSERT_TRUE(WaitUntil([&] { return rig.readings.tcdTemp.load() == 25.0f; }));
  EXPECT_EQ(rig.link.linkSilence.load(), 0);

  // One tick short of the limit, counted from the frame: the five ticks before it no longer
  // matter.
  rig.Tick(kSilenceLimit - 1);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionConnected));
  EXPECT_TRUE(rig.link.InstrumentAlive());
  rig.Tick();
  EXPECT_EQ(rig.caption.last,
            "KIV-7000(V2) 设备连接失败！" + std::to_string(rig.link.InstrumentPort()));
  EXPECT_FALSE(rig.link.InstrumentAlive());
  EXPECT_FALSE(rig.link.HasConnection(Role::Instrument));
  // Checks only that the link closed the socket; bytes read before the close are not compared.
  EXPECT_TRUE(peer->ReadUntilClosed());
}

TEST(LinkWatchdog, SilentFlowPeersAreForgottenOnTheFifteenthTickAfterTheirLastFrame) {
  struct Case {
    int octet;
    Role role;
    Bytes frame;
    // A pointer to member, so that each case reads its own counter in the rig's link.
    std::atomic<std::int32_t> Link::*silence;
  };
  const Case cases[] = {
      {31, Role::FlowModule, kFlow1At12_5, &Link::flowSilence},
      {32, Role::RelayedStation, kProbe, &Link::relaySilence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("octet " + std::to_string(c.octet));
    LinkRig rig;
    // Adopt and not AdoptGreeted, as one case is not greeted. The flow module's hello stays
    // unread, which does no harm because only the close is checked below.
    auto peer = rig.Adopt(c.octet, c.role);
    ASSERT_TRUE(peer);
    rig.Tick(5);
    ASSERT_TRUE(peer->Write(c.frame));
    // The counter had five ticks on it, so zero means that the link has read the frame.
    ASSERT_TRUE(WaitUntil([&] { return (rig.link.*c.silence).load() == 0; }));

    rig.Tick(kSilenceLimit - 1);
    EXPECT_TRUE(rig.link.HasConnection(c.role));
    rig.Tick();
    EXPECT_FALSE(rig.link.HasConnection(c.role));
    EXPECT_TRUE(peer->ReadUntilClosed());
    // A forgotten role must be open again: the same octet can take it at once.
    EXPECT_TRUE(rig.Adopt(c.octet, c.role)) << "role not re-armed";
  }
}

// Unlike the other roles, the spectrometer gains no time by sending.
TEST(LinkWatchdog, SpectrometerIsForgottenFifteenTicksAfterAdoptionWhateverItSends) {
  LinkRig rig;
  auto peer = rig.Adopt(14, Role::Spectrometer);
  ASSERT_TRUE(peer);
  rig.Tick(10);
  ASSERT_TRUE(peer->Write(kProbe));
  std::this_thread::sleep_for(20ms);  // let the link read it
  // 10 + (kSilenceLimit - 11) is one tick short of the limit counted from adoption. Had the write
  // restarted the count, the peer would outlive the next tick.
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
  // Three bytes of six: the start of a frame that never ends.
  ASSERT_TRUE(stuck->Write({kTcd25.begin(), kTcd25.begin() + 3}));

  // The count runs from the adoption, since a partial frame is not traffic. If it were, a peer
  // stuck like this would hold its role longer.
  rig.Tick(kSilenceLimit - 1);
  EXPECT_TRUE(rig.link.HasConnection(Role::Instrument));
  rig.Tick();
  EXPECT_FALSE(rig.link.HasConnection(Role::Instrument));
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionFailed));
  EXPECT_TRUE(stuck->ReadUntilClosed());
  EXPECT_EQ(rig.readings.tcdTemp.load(), 0.0f);

  // The role can be taken again, and the caption must follow the new peer back to connected.
  auto fresh = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionConnected));
}

TEST(LinkRelay, RelayedStationBytesReachTheFlowModuleUnchangedHoweverSplit) {
  LinkRig rig;
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  auto relay = rig.Adopt(32, Role::RelayedStation);
  ASSERT_TRUE(flow && relay);

  // Commands of every kind the flow module takes, cut into pieces that
  // straddle them.
  const Bytes stream = Join({{0x4A, 0x00, 0x03, 0x64, 0x05, 0x00, 0x00, 0x1E, 0xFF, 0xFC},
                             {0x44},
                             {0x3D, 0x11, 0xFF, 0xFC},
                             {0x3E, 0x10, 0x00, 0xC8, 0xFF, 0xFC},
                             {0x4A, 0x01, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC},
                             kHello,
                             {0x3D, 0x21, 0xFF, 0xFC},
                             {0x44},
                             kBye,
                             {0x4A, 0x02, 0x70, 0x00, 0x00, 0x7D, 0xFF, 0xFC, 0xFF, 0xFC},
                             {0x3E, 0x12, 0x01, 0xF4, 0xFF, 0xFC}});
  // The tenth command carries a flow reading's bytes: the relay decodes nothing.
  std::size_t at = 0;
  // The pieces add up to the 60 bytes of the stream. The first cuts fall after bytes 1, 6 and 8,
  // all inside the first ten-byte command, and the fourth after byte 20, one short of the end of
  // the fourth command.
  for (std::size_t piece : {1, 5, 2, 12, 7, 13, 3, 17}) {
    ASSERT_TRUE(relay->Write({stream.begin() + at, stream.begin() + at + piece}));
    at += piece;
    // Gives the link time to read each piece by itself; written back to back, TCP could join them
    // and the splits would be lost.
    std::this_thread::sleep_for(2ms);
  }
  // Guards the test's own table: a command added without a matching piece would otherwise go
  // unsent.
  ASSERT_EQ(at, stream.size());

  EXPECT_EQ(flow->Read(stream.size()), stream);
  EXPECT_EQ(rig.link.relaySilence.load(), 0);
  // Still zero although the bytes of a 12.5 reading went through the relay.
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
  // The reading to decode goes last, so once it shows up the four frames before it have been dealt
  // with too.
  ASSERT_TRUE(flow->Write(Join({relayed, kFlow1At12_5})));

  EXPECT_EQ(relay->Read(relayed.size()), relayed);
  ASSERT_TRUE(WaitUntil([&] { return rig.readings.flow[0].load() == 12.5f; }));
  for (int channel = 1; channel < 4; ++channel) EXPECT_EQ(rig.readings.flow[channel].load(), 0.0f);
  // The decoded frame must not be passed on as well.
  EXPECT_TRUE(relay->Read(1, kQuiet).empty());
}

TEST(LinkDecoding, GarbageIsSkippedAndDecodingResumesWithTheNextGoodFrame) {
  LinkRig rig;
  auto instrument = rig.AdoptGreeted(13, Role::Instrument);
  auto flow = rig.AdoptGreeted(31, Role::FlowModule);
  ASSERT_TRUE(instrument && flow);

  // With a good trailer 0x000100 would be 256 tenths, or 25.6, so a reading still at zero shows
  // that the frame was rejected.
  const Bytes badTrailer{0x63, 0x00, 0x01, 0x00, 0xFF, 0xFD};  // six-port valve oven
  ASSERT_TRUE(instrument->Write(Join({{0x01, 0x42, 0x99}, badTrailer, kTcd25})));
  ASSERT_TRUE(flow->Write(Join({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, kFlow1At12_5})));

  EXPECT_TRUE(WaitUntil([&] { return rig.readings.tcdTemp.load() == 25.0f; }));
  EXPECT_TRUE(WaitUntil([&] { return rig.readings.flow[0].load() == 12.5f; }));
  // Needs no wait of its own: the bad frame came before the 25.0 frame on the same connection.
  EXPECT_EQ(rig.readings.sixPortValveTemp.load(), 0.0f);
}

TEST(LinkDecoding, ReadingFrameOfALetterFromXOnCostsNoGoodFrame) {
  LinkRig rig;
  auto instrument = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(instrument);

  // Its data bytes look like the start of a detector sample and an alarm.
  const Bytes letterX{0x78, 0x00, 0x60, 0xEE, 0xFF, 0xFC};
  // Taken as a frame, the stray 0x7A would be 7A 70 00 00 7D FF, which lacks the trailer. Only the
  // letter may be dropped, or the flow reading behind it is lost. That reading is decoded although
  // it comes from the instrument's connection.
  ASSERT_TRUE(instrument->Write(Join({letterX, kTcd25, {0x7A}, kFlow1At12_5})));

  // The flow reading is last in the stream, so the checks after it need no waiting.
  EXPECT_TRUE(WaitUntil([&] { return rig.readings.flow[0].load() == 12.5f; }));
  EXPECT_EQ(rig.readings.tcdTemp.load(), 25.0f);
  EXPECT_EQ(rig.readings.signalRingPos.load(), 0);
  EXPECT_EQ(rig.readings.lastAlarmCode.load(), 0);
}

TEST(LinkDecoding, FloodOfFramesIsDecodedWhileTicksStayFast) {
  LinkRig rig;
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);

  constexpr int kFrames = 12345;
  Bytes flood;
  // 12345 samples of seven bytes and one closing frame of six make 86421 bytes.
  for (int i = 0; i < kFrames; ++i) flood.insert(flood.end(), kSample.begin(), kSample.end());
  flood.insert(flood.end(), kTcd25.begin(), kTcd25.end());
  // On a thread of its own, because the write may block until the link has read enough, and this
  // thread has to keep ticking.
  std::thread writer([&] { peer->Write(flood); });
  const bool done = WaitUntil(
      [&] {
        // Ticking inside the condition puts the ticks in the middle of the decoding; the rig times
        // each one and checks the longest when it is destroyed.
        rig.Tick();
        return rig.readings.tcdTemp.load() == 25.0f;
      },
      10s);
  // Joined before the test can end, since destroying a thread that is still joinable terminates
  // the program.
  writer.join();

  EXPECT_TRUE(done);
  // The position wraps at the ring size, so it equals the remainder only if no sample was lost or
  // counted twice.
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
  // 400 blocks of 64 KiB are 25 MiB, none of which the peer reads. A send that waited for room
  // would hang here.
  for (int i = 0; i < 400; ++i) rig.link.Send(Peer::Instrument, block);  // far beyond the buffers
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // Full buffers are no reason to drop the peer.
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
  // The hello was read at adoption, so the goodbye must be all that is left before the close. The
  // spectrometer, never greeted, gets no goodbye either.
  EXPECT_EQ(instrument->ReadUntilClosed(), kBye);
  EXPECT_EQ(flow->ReadUntilClosed(), kBye);
  EXPECT_EQ(spectrometer->ReadUntilClosed(), Bytes{});
  for (Role role : kAllRoles) EXPECT_FALSE(rig.link.HasConnection(role));
  EXPECT_FALSE(TestPeer(13, port).Connected());

  // Closing a second time and ticking afterwards must both do nothing.
  rig.link.CloseLinks();
  rig.Tick();
  EXPECT_FALSE(TestPeer(13, port).Connected()) << "a tick after closing listened again";
}

TEST(LinkLifecycle, ReconnectingTwoHundredTimesLeavesNoDescriptorOrThreadBehind) {
  // Counted before the rig exists and compared after the inner scope has destroyed it, so the
  // listeners are covered as well.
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
      // The link gives up the role only through silence, so every round needs the full count of
      // ticks.
      rig.Tick(kSilenceLimit);
      ASSERT_FALSE(rig.link.HasConnection(Role::Instrument));
    }
    // The last forgotten socket closes once its thread has ended.
    EXPECT_TRUE(WaitUntil([&] {
      // The tick belongs in the condition: forgotten sockets and threads are cleared up on ticks,
      // and waiting alone would not finish the job.
      rig.Tick();
      return CountEntries("/proc/self/fd") == fds && CountEntries("/proc/self/task") == threads;
    }));
  }
  EXPECT_EQ(CountEntries("/proc/self/fd"), fdsBefore);
}

TEST(LinkLifecycle, TakenPortIsSilentAndTheLinkRecoversOnceItIsFree) {
  // Port 0 lets the system pick a free one, which is then taken for as long as the blocker lives.
  Socket blocker = OpenListener(0);  // another program holding the port
  ASSERT_TRUE(blocker.Valid());
  const std::uint16_t taken = LocalPort(blocker.Fd());

  LinkRig rig({taken, 0});
  rig.Tick(3);
  // The link keeps reporting the configured port although it could not listen on it, and the
  // caption shows that number.
  EXPECT_EQ(rig.link.InstrumentPort(), taken);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionFailed));
  EXPECT_FALSE(rig.link.HasConnection(Role::Instrument));

  blocker.Reset();
  // Listening is tried again on a tick, so one has to pass before Adopt dials the port.
  rig.Tick();
  auto peer = rig.AdoptGreeted(13, Role::Instrument);
  ASSERT_TRUE(peer);
  EXPECT_EQ(rig.caption.last, rig.Caption(kCaptionConnected));
}

}  // namespace
