// The simulated peers against a bare loopback listener of the test's own, so
// that what is checked is the simulator's wire behaviour alone. Tests that
// look at values use the steady readings model, which answers at once.

#include "Simulator.h"
#include "SteadyReadings.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kivsim {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// This is an upper bound on waiting, not a delay: helpers return as soon as the awaited thing
// happens, so a generous value only costs time when a test fails.
constexpr std::chrono::milliseconds kPatience = 2000ms;
constexpr double kCountToMicroVolts = 0.0023283064376228985 * 2.0;

// Gives poll() the time left in milliseconds. Rounding up keeps a last fraction of a millisecond
// from ending the wait early, and the floor of 0 matters because a negative timeout would make
// poll() wait without limit.
int Remaining(Clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Repeats the condition every 5 ms until it holds or time runs out. The condition is tested before
// the clock, so it gets a last look after the final sleep. It may run many times and must allow
// for that.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds within = kPatience) {
  const auto until = Clock::now() + within;
  while (!done()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// One connection accepted by the test's listener.
class Connection {
 public:
  // Takes ownership of the descriptor, which is closed when the object goes away. Moves leave -1
  // behind, so exactly one object closes it.
  Connection(int fd, std::string peer) : m_fd(fd), m_peer(std::move(peer)) {}
  Connection(Connection&& other) noexcept
      : m_fd(std::exchange(other.m_fd, -1)), m_peer(std::move(other.m_peer)) {}
  Connection& operator=(Connection&& other) noexcept {
    // The descriptor held so far is closed first; overwriting it would leak the socket and leave
    // the peer believing it is still connected.
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_peer = std::move(other.m_peer);
    return *this;
  }
  ~Connection() { Close(); }

  const std::string& PeerAddress() const { return m_peer; }
  void Send(const Bytes& bytes) {
    // MSG_NOSIGNAL turns a write to a closed peer into a failed assertion instead of a SIGPIPE
    // that would end the whole test program. The assertion leaves only this helper; the calling
    // test carries on.
    ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Reads n bytes, or what came before the peer closed or time ran out.
  Bytes Read(std::size_t n, std::chrono::milliseconds within = kPatience) {
    Bytes out;
    // One deadline covers all chunks, so a peer that trickles bytes cannot stretch the wait.
    const auto until = Clock::now() + within;
    while (out.size() < n) {
      pollfd p = {m_fd, POLLIN, 0};
      if (::poll(&p, 1, Remaining(until)) <= 0) break;
      std::uint8_t chunk[512];
      // Never takes more than was asked for. Surplus bytes stay in the socket, where the next Read
      // or QuietFor will find them.
      const ssize_t got = ::recv(m_fd, chunk, std::min(sizeof chunk, n - out.size()), 0);
      if (got <= 0) break;
      out.insert(out.end(), chunk, chunk + got);
    }
    return out;
  }
  // True when nothing arrives for the given time.
  bool QuietFor(std::chrono::milliseconds time) {
    pollfd p = {m_fd, POLLIN, 0};
    // Only a timeout counts as quiet. A peer that closes also wakes poll(), so a lost connection
    // is not mistaken for silence.
    return ::poll(&p, 1, static_cast<int>(time.count())) == 0;
  }
  // Bytes still in flight are read and thrown away until the end of the stream appears, so a peer
  // that sent something before closing is still recognised. A reset counts as closed too.
  bool ClosedByPeer(std::chrono::milliseconds within = kPatience) {
    const auto until = Clock::now() + within;
    for (;;) {
      pollfd p = {m_fd, POLLIN, 0};
      if (::poll(&p, 1, Remaining(until)) <= 0) return false;
      std::uint8_t chunk[512];
      if (::recv(m_fd, chunk, sizeof chunk, 0) <= 0) return true;
    }
  }
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    // Resetting to -1 makes a second Close harmless, which matters because tests close explicitly
    // and the destructor then does so again.
    m_fd = -1;
  }

 private:
  int m_fd = -1;
  std::string m_peer;
};

// A listening socket on 127.0.0.1 at a free port.
class Listener {
 public:
  Listener() {
    // The address is zeroed, so its port is 0 and the system picks a free one; getsockname then
    // reads back which. Once listen succeeds, peers can connect before Accept is called. A failure
    // is recorded with ADD_FAILURE because ASSERT macros cannot be used in a constructor.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_fd, 8) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "cannot listen on loopback";
    m_port = ntohs(address.sin_port);
  }
  ~Listener() { ::close(m_fd); }

  std::uint16_t Port() const { return m_port; }
  // Returns nothing on a timeout or an error. The peer's address is kept with the connection
  // because it is how tests tell which simulated device has dialled.
  std::optional<Connection> Accept(std::chrono::milliseconds within = kPatience) {
    pollfd p = {m_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(within.count())) <= 0) return std::nullopt;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return Connection(fd, text);
  }

 private:
  int m_fd = -1;
  std::uint16_t m_port = 0;
};

std::size_t AnswerSize(int samples) {
  // Seven bytes per sample, then fifteen readings of six bytes: 4 samples make 28 + 90 = 118.
  return samples * 7 + 15 * 6;
}

// Decodes sample i as the program does: four big-endian bytes after the letter, scaled and
// truncated. 00 00 FB A9 is 64425 and gives 300. The answer's length must have been checked
// before.
int SampleMicroVolts(const Bytes& answer, int i) {
  const std::size_t at = i * 7;
  const auto raw = static_cast<std::int32_t>(answer[at + 1] << 24 | answer[at + 2] << 16 |
                                             answer[at + 3] << 8 | answer[at + 4]);
  return static_cast<int>(std::trunc(raw * kCountToMicroVolts));
}

// The value of reading letter ('a'..'o') in an instrument answer, or of 'p'..'r'
// in a flow answer (samples = 0, first = 'p').
double Reading(const Bytes& answer, int samples, char letter, char first = 'a') {
  // With 4 samples, 'b' starts at 28 + 6 = 34 and its value is in bytes 36 and 37. The value is
  // taken as unsigned, so a negative bed temperature, which sets the top bit, would come out
  // wrong.
  const std::size_t at = samples * 7 + (letter - first) * 6;
  return (answer[at + 2] << 8 | answer[at + 3]) / 10.0;
}

void ExpectAnswerShape(const Bytes& answer, int samples) {
  // The assertion returns before any indexing of a short answer, but it leaves only this helper; a
  // test that indexes the answer afterwards still runs on.
  ASSERT_EQ(answer.size(), AnswerSize(samples));
  for (int i = 0; i < samples; ++i) {
    const std::size_t at = i * 7;
    EXPECT_EQ(answer[at], 0x60) << "sample " << i;
    EXPECT_EQ(answer[at + 5], 0xFF);
    EXPECT_EQ(answer[at + 6], 0xFC);
  }
  for (int k = 0; k < 15; ++k) {
    const std::size_t at = samples * 7 + k * 6;
    EXPECT_EQ(answer[at], 'a' + k);
    // A zero status is part of the expected shape, so this check does not fit an answer given
    // while a sensor fault is set.
    EXPECT_EQ(answer[at + 1], 0x00) << "status of " << char('a' + k);
    EXPECT_EQ(answer[at + 4], 0xFF);
    EXPECT_EQ(answer[at + 5], 0xFC);
  }
}

// Every test gets its own pair of listeners on fresh ports, and Config points the simulator at
// them. The simulator is the side that dials, so a test starts it and then accepts; connections
// that arrive early wait in the listener's queue.
class SimulatorTest : public ::testing::Test {
 protected:
  SimConfig Config() const {
    SimConfig config;
    config.instrumentPort = instrumentPort.Port();
    config.flowPort = flowPort.Port();
    return config;
  }
  // Polls the instrument and returns its whole answer.
  Bytes Poll(Connection& c, int samples = kDefaultSamplesPerPoll) {
    // A lone 0x44 is the whole poll, without an end marker. Only one regular answer is read, so
    // anything sent beyond it remains for the test to notice.
    c.Send({0x44});
    return c.Read(AnswerSize(samples));
  }

  Listener instrumentPort;
  Listener flowPort;
};

TEST_F(SimulatorTest, InstrumentAndFlowModuleDialFromTheirRoleAddresses) {
  Simulator sim(Config());
  sim.Start();
  auto instrument = instrumentPort.Accept();
  auto flow = flowPort.Accept();
  ASSERT_TRUE(instrument && flow);
  EXPECT_EQ(instrument->PeerAddress(), "127.0.0.13");
  EXPECT_EQ(flow->PeerAddress(), "127.0.0.31");
  // Accept can return before the simulator has noted its own success, so the flags are awaited
  // rather than read once.
  EXPECT_TRUE(WaitFor([&] {
    return sim.Stats(PeerKind::Instrument).connected && sim.Stats(PeerKind::FlowModule).connected;
  }));
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).connections, 1);
  EXPECT_FALSE(sim.Stats(PeerKind::Spectrometer).connected);
}

TEST_F(SimulatorTest, PollIsAnsweredWithSamplesAndEveryReading) {
  SimConfig config = Config();
  config.samplesPerPoll = 4;
  Simulator sim(config, std::make_unique<SteadyReadings>(config.seed));
  sim.Start();
  auto c = instrumentPort.Accept();
  ASSERT_TRUE(c);
  const Bytes answer = Poll(*c, 4);
  ExpectAnswerShape(answer, 4);
  // The read above stopped at the expected length; this shows that nothing was left over.
  EXPECT_TRUE(c->QuietFor(50ms)) << "one burst per poll";
  EXPECT_NEAR(SampleMicroVolts(answer, 0), 0, 5) << "detector off";
  EXPECT_NEAR(Reading(answer, 4, 'a'), 25.0, 0.5);
  EXPECT_NEAR(Reading(answer, 4, 'b'), 25.0, 0.5) << "TCD zone off: room temperature";
  for (char unused : {'f', 'g', 'h'}) EXPECT_EQ(Reading(answer, 4, unused), 0.0);
  EXPECT_NEAR(Reading(answer, 4, 'k'), 32.0, 0.5);
  for (char pressure : {'l', 'm', 'n', 'o'}) {
    EXPECT_GE(Reading(answer, 4, pressure), 100.0);
    EXPECT_LE(Reading(answer, 4, pressure), 121.0);
  }

  // Two frames go out in one write. In the second, 0x0096 is 150 and 0x30 switches the zone on;
  // below, ZoneOff uses 0x31 in that place.
  c->Send({0x3B, 0x10, 0xFF, 0xFC, 0x41, 0x00, 0x96, 0x30, 0xFF, 0xFC});  // TcdOn, zone A 150
  // Commands get no reply, so the state is the only sign that they were taken in.
  ASSERT_TRUE(WaitFor([&] { return sim.State().tcdOn && sim.State().zones[0].on; }));
  const Bytes warm = Poll(*c, 4);
  ExpectAnswerShape(warm, 4);
  // With the detector on, the steady model gives 300 µV where it gave about 0 before, and 'b'
  // follows zone A from 25 to 150.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(SampleMicroVolts(warm, i), 300, 15);
  EXPECT_NEAR(Reading(warm, 4, 'b'), 150.0, 0.5);
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).polls, 2);
}

// One command frame and the state that proves it was carried out.
struct CommandCase {
  const char* name;
  Bytes frame;
  std::function<bool(const SimState&)> done;
};

TEST_F(SimulatorTest, InstrumentCommandsChangeTheState) {
  // The cases share one simulator and build on each other, so their order matters: ValveClose
  // proves something only after ValveOpen, and HeatSegment expects heating not to be running yet,
  // which HeatStart then changes.
  const std::vector<CommandCase> cases = {
      {"ValveOpen 3", {0x3A, 0x13, 0xFF, 0xFC}, [](const SimState& s) { return s.valveOpen[3]; }},
      {"ValveClose 3", {0x3A, 0x33, 0xFF, 0xFC}, [](const SimState& s) { return !s.valveOpen[3]; }},
      {"PortValveOn 1",
       {0x38, 0x11, 0xFF, 0xFC},
       [](const SimState& s) { return s.portValveInject[1] && !s.portValveInject[0]; }},
      {"TcdOn", {0x3B, 0x10, 0xFF, 0xFC}, [](const SimState& s) { return s.tcdOn; }},
      {"FurnaceDown",
       {0x39, 0x20, 0xFF, 0xFC},
       [](const SimState& s) { return s.furnaceLift == FurnaceLift::Down; }},
      {"HeatSegment 2",
       {0x40, 0x02, 0x01, 0xF4, 0x0A, 0x00, 0x1E, 0x00, 0xFF, 0xFC},
       [](const SimState& s) {
         // Segments are numbered from 1 on the wire and from 0 in the state, so segment 2 lands in
         // entry 1. 0x01F4 is 500, 0x0A is 10 and 0x1E is 30.
         return s.heatSegments[1] == HeatSegmentSetting{true, 500, 10, 30} && !s.heatRunning;
       }},
      {"HeatStart",
       {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFC},
       [](const SimState& s) { return s.heatRunning; }},
      {"ZoneSet D 120",
       {0x44, 0x00, 0x78, 0x30, 0xFF, 0xFC},
       [](const SimState& s) {
         return s.zones[3] == ZoneSetting{true, 120};
       }},
      {"ColdTrapSet -80",
       {0x47, 0x00, 0x50, 0x30, 0xFF, 0xFC},
       [](const SimState& s) {
         // The frame carries the magnitude only, 0x50 for 80; the state holds it as -80.
         return s.coldTrap == ZoneSetting{true, -80};
       }},
      {"SetBridgeVoltage 9",
       {0x3C, 0x09, 0xFF, 0xFC},
       [](const SimState& s) { return s.bridgeVoltage == 9; }},
  };
  Simulator sim(Config());
  sim.Start();
  auto c = instrumentPort.Accept();
  ASSERT_TRUE(c);
  for (const CommandCase& k : cases) {
    c->Send(k.frame);
    // Each command is awaited before the next is sent, so a failure names the command that caused
    // it.
    EXPECT_TRUE(WaitFor([&] { return k.done(sim.State()); })) << k.name;
  }
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).polls, 0) << "zone D's frame is not a poll";
  // Every frame is recorded once and byte for byte, in the order of arrival.
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).frames.size(), cases.size());
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).frames.back(), cases.back().frame);
}

// 0x44 is both the poll and the first byte of zone D's frame, so its meaning depends on what
// follows. Here a 0x44 followed by 0x00 opens a zone frame, while one followed by another frame's
// first byte is a poll.
TEST_F(SimulatorTest, PollAndZoneDShareALetterButNotAMeaning) {
  Simulator sim(Config());
  sim.Start();
  auto c = instrumentPort.Accept();
  ASSERT_TRUE(c);
  // A poll and a valve frame in one write: the poll is answered, the valve opens.
  c->Send({0x44, 0x3A, 0x10, 0xFF, 0xFC});
  ExpectAnswerShape(c->Read(AnswerSize(kDefaultSamplesPerPoll)), kDefaultSamplesPerPoll);
  EXPECT_TRUE(WaitFor([&] { return sim.State().valveOpen[0]; }));
  // ZoneOff D: no answer.
  c->Send({0x44, 0x00, 0x00, 0x31, 0xFF, 0xFC});
  EXPECT_TRUE(c->QuietFor(100ms));
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).polls, 1);
  // A poll immediately followed by zone D's frame: both understood.
  c->Send({0x44, 0x44, 0x00, 0x64, 0x30, 0xFF, 0xFC});
  // Of the two 0x44 bytes the first is answered as a poll and the second starts the frame that
  // sets zone D to 0x64, which is 100.
  ExpectAnswerShape(c->Read(AnswerSize(kDefaultSamplesPerPoll)), kDefaultSamplesPerPoll);
  EXPECT_TRUE(WaitFor([&] { return sim.State().zones[3] == ZoneSetting{true, 100}; }));
}

TEST_F(SimulatorTest, LinkHelloAndByeAreCounted) {
  Simulator sim(Config());
  sim.Start();
  auto c = instrumentPort.Accept();
  auto f = flowPort.Accept();
  ASSERT_TRUE(c && f);
  c->Send({0xEE, 0x37, 0xFF, 0xFC});
  f->Send({0xEE, 0x37, 0xFF, 0xFC, 0xEE, 0x48, 0xFF, 0xFC});
  // The counters belong to one peer each, and the flow module's two frames arrive in one write, so
  // both must be taken from the same chunk.
  EXPECT_TRUE(WaitFor([&] {
    return sim.Stats(PeerKind::Instrument).hellos == 1 &&
           sim.Stats(PeerKind::FlowModule).hellos == 1 && sim.Stats(PeerKind::FlowModule).byes == 1;
  }));
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).byes, 0);
}

TEST_F(SimulatorTest, FlowModuleReportsTheSetpointOfEachChannel) {
  Simulator sim(Config(), std::make_unique<SteadyReadings>(1));
  sim.Start();
  auto f = flowPort.Accept();
  ASSERT_TRUE(f);
  // The channel byte counts from 0. After it come 3, 0x64 (100), 5 and 0, then the setpoint 0x001E
  // (30), in the order the state comparison below lists them.
  f->Send({0x4A, 0x00, 0x03, 0x64, 0x05, 0x00, 0x00, 0x1E, 0xFF, 0xFC});  // channel 1, 30 ml/min
  f->Send({0x4A, 0x02, 0x01, 0x32, 0x02, 0x32, 0x00, 0xC8, 0xFF, 0xFC});  // channel 3, 200 ml/min
  f->Send({0x3E, 0x12, 0x00, 0x64, 0xFF, 0xFC});                          // channel 3 range 100
  f->Send({0x3D, 0x11, 0xFF, 0xFC});                                      // purge channel 2
  // Purging is set by the last of four frames on one connection. They are handled in order, so
  // once it shows, the earlier three are in effect too.
  ASSERT_TRUE(WaitFor([&] { return sim.State().flows[1].purging; }));
  const FlowChannelSetting first = sim.State().flows[0];
  EXPECT_EQ(first, (FlowChannelSetting{3, 100, 5, 0, 30, 0, false}));

  f->Send({0x44});
  const Bytes answer = f->Read(18);
  ASSERT_EQ(answer.size(), 18u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(answer[k * 6], 'p' + k);
    EXPECT_EQ(answer[k * 6 + 4], 0xFF);
    EXPECT_EQ(answer[k * 6 + 5], 0xFC);
  }
  EXPECT_NEAR(Reading(answer, 0, 'p', 'p'), 30.0, 0.5);
  EXPECT_LT(Reading(answer, 0, 'q', 'p'), 0.5) << "an idle channel reads about 0, never below";
  // The setpoint is 200, but the range frame cut channel 3 to 100, so the reading stops there.
  EXPECT_NEAR(Reading(answer, 0, 'r', 'p'), 100.0, 0.5) << "held at the channel's full scale";

  f->Send({0x4A, 0x00, 0x01, 0x64, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFC});  // FlowOff channel 1
  // Switching a channel off is the same frame with a setpoint of 0; the new state is awaited
  // before the next poll.
  ASSERT_TRUE(WaitFor([&] { return sim.State().flows[0].setpointMlMin == 0; }));
  f->Send({0x44});
  EXPECT_LT(Reading(f->Read(18), 0, 'p', 'p'), 0.5);
}

TEST_F(SimulatorTest, RedialsAfterTheProgramClosesAndAfterADrop) {
  Simulator sim(Config());
  sim.Start();
  auto first = instrumentPort.Accept();
  ASSERT_TRUE(first);
  // Covers a connection ended by the program; DropConnection below covers one ended by the
  // simulator. Both must lead to a new dial.
  first->Close();
  auto second = instrumentPort.Accept();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->PeerAddress(), "127.0.0.13");
  EXPECT_TRUE(WaitFor([&] { return sim.Stats(PeerKind::Instrument).connections == 2; }));

  sim.DropConnection(PeerKind::Instrument);
  EXPECT_TRUE(second->ClosedByPeer());
  auto third = instrumentPort.Accept();
  ASSERT_TRUE(third);
  // Being connected is not enough: the third connection must also answer polls.
  ExpectAnswerShape(Poll(*third), kDefaultSamplesPerPoll);
}

TEST_F(SimulatorTest, RedialsWhenTheProgramSaysNothingForTooLong) {
  SimConfig config = Config();
  // Shortened so that the limit runs out well within kPatience. The test then sends nothing at
  // all, which is what triggers the hang-up.
  config.programSilenceLimit = 300ms;
  Simulator sim(config);
  sim.Start();
  auto first = instrumentPort.Accept();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->ClosedByPeer());
  EXPECT_TRUE(instrumentPort.Accept());
}

TEST_F(SimulatorTest, SilentInstrumentTakesCommandsButAnswersNoPoll) {
  Simulator sim(Config());
  sim.Start();
  auto c = instrumentPort.Accept();
  ASSERT_TRUE(c);
  ASSERT_TRUE(WaitFor([&] { return sim.Stats(PeerKind::Instrument).connected; }));
  sim.SetSilent(PeerKind::Instrument, true);
  // The poll comes first in the same write, so once the valve has opened the poll has certainly
  // been read. The quiet that follows is then a refusal to answer and not a delay.
  c->Send({0x44, 0x3A, 0x15, 0xFF, 0xFC});
  EXPECT_TRUE(WaitFor([&] { return sim.State().valveOpen[5]; }));
  EXPECT_TRUE(c->QuietFor(100ms));
  // A poll is counted when it is received, whether or not it is answered.
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).polls, 1);
  sim.SetSilent(PeerKind::Instrument, false);
  ExpectAnswerShape(Poll(*c), kDefaultSamplesPerPoll);
}

// Builds a whole 106-byte message: the header at 0, the name at 13, the run state at 41 and the
// end mark at 101. All other bytes except the one at 36 stay zero.
Bytes MsProgress(std::uint8_t runState) {
  Bytes m(106, 0);
  const std::string header = "ZezadEzavAru";
  std::copy(header.begin(), header.end(), m.begin());
  const std::string name = "Meas progress";
  std::copy(name.begin(), name.end(), m.begin() + 13);
  m[36] = 48;
  m[41] = runState;
  const std::string end = "Done";
  std::copy(end.begin(), end.end(), m.begin() + 101);
  return m;
}

TEST_F(SimulatorTest, SpectrometerRecordsTheRunStateOfWholeMessages) {
  SimConfig config = Config();
  // The spectrometer dials the same port as the instrument, so the instrument is switched off to
  // make sure that Accept returns the right peer.
  config.instrument = false;
  config.flowModule = false;
  config.spectrometer = true;
  Simulator sim(config);
  sim.Start();
  auto ms = instrumentPort.Accept();
  ASSERT_TRUE(ms);
  EXPECT_EQ(ms->PeerAddress(), "127.0.0.14");
  Bytes started = MsProgress(3);
  // The stray 'Z' equals the first byte of the header, so a false start must not swallow the real
  // message behind it.
  Bytes stream = {0x01, 'Z', 0x02};  // noise before the message is skipped
  // The message is cut at byte 50, inside its body, so the two pieces must be joined before it
  // counts as whole.
  stream.insert(stream.end(), started.begin(), started.begin() + 50);
  ms->Send(stream);
  ms->Send(Bytes(started.begin() + 50, started.end()));
  EXPECT_TRUE(WaitFor([&] { return sim.SpectrometerRunStates() == Bytes{3}; }));

  ms->Close();  // the program forgets the spectrometer soon after adopting it
  auto again = instrumentPort.Accept();
  ASSERT_TRUE(again);
  again->Send(MsProgress(5));
  // The recorded run states outlive the connection: 3 from the first one is still there when 5
  // arrives on the second.
  EXPECT_TRUE(WaitFor([&] { return sim.SpectrometerRunStates() == (Bytes{3, 5}); }));
  EXPECT_EQ(sim.Stats(PeerKind::Spectrometer).frames.back(), MsProgress(5));
}

TEST_F(SimulatorTest, RelayedStationPollsSendsAndRecords) {
  SimConfig config = Config();
  config.instrument = false;
  config.flowModule = false;
  config.relayStation = true;
  Simulator sim(config);
  sim.Start();
  auto relay = flowPort.Accept();
  ASSERT_TRUE(relay);
  EXPECT_EQ(relay->PeerAddress(), "127.0.0.32");
  EXPECT_EQ(relay->Read(1), Bytes{0x44}) << "keeps itself adopted";

  const Bytes fromStation = {0x4A, 0x01, 0x03, 0x64, 0x05, 0x00, 0x00, 0x14, 0xFF, 0xFC};
  sim.SendFromRelay(fromStation);
  Bytes seen;
  // The station keeps sending polls of its own, so its frame may have 0x44 bytes before or after
  // it. The condition adds to seen on each call and searches the whole stream instead of expecting
  // the frame at a fixed place.
  EXPECT_TRUE(WaitFor([&] {
    const Bytes more = relay->Read(1, 10ms);
    seen.insert(seen.end(), more.begin(), more.end());
    return std::search(seen.begin(), seen.end(), fromStation.begin(), fromStation.end()) !=
           seen.end();
  }));

  const Bytes relayed = {0x74, 0x00, 0x00, 0xC8, 0xFF, 0xFC};
  relay->Send(relayed);
  EXPECT_TRUE(WaitFor([&] { return sim.RelayReceived() == relayed; }));
}

TEST_F(SimulatorTest, FlowModuleReportsRelayedChannelsAboutOnceASecond) {
  SimConfig config = Config();
  config.instrument = false;
  config.relayStation = true;
  Simulator sim(config);
  sim.Start();
  std::optional<Connection> flow;
  // The relayed station dials the same port; keep the flow module's connection.
  for (int i = 0; i < 2 && !flow; ++i) {
    // The two peers may arrive in either order, so the address decides which connection to keep.
    auto c = flowPort.Accept();
    ASSERT_TRUE(c);
    if (c->PeerAddress() == "127.0.0.31") flow = std::move(c);
  }
  ASSERT_TRUE(flow);
  // No poll is sent here: the module reports on its own. Four frames of six bytes make 24, and
  // 1500 ms leaves room for a period of about one second.
  const Bytes frames = flow->Read(24, 1500ms);
  ASSERT_EQ(frames.size(), 24u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(frames[k * 6], 't' + k);
    EXPECT_EQ(frames[k * 6 + 4], 0xFF);
    EXPECT_EQ(frames[k * 6 + 5], 0xFC);
  }
}

// Parses a console line that is meant to be valid. If it is not, the failure is recorded and a
// default command is returned, so an empty optional is never dereferenced.
ConsoleCommand Command(const std::string& line) {
  const ConsoleParse p = ParseConsoleCommand(line);
  EXPECT_TRUE(p.command) << line << ": " << p.error;
  return p.command.value_or(ConsoleCommand{});
}

TEST_F(SimulatorTest, ConsoleCommandsSilenceAndDropThePeers) {
  Simulator sim(Config());
  sim.Start();
  auto c = instrumentPort.Accept();
  auto f = flowPort.Accept();
  ASSERT_TRUE(c && f);
  ASSERT_TRUE(WaitFor([&] { return sim.Stats(PeerKind::Instrument).connected; }));

  EXPECT_EQ(sim.Execute(Command("silent instrument 0.4")), "instrument is silent for 0.4 s");
  c->Send({0x44});
  // 200 ms lies inside the 0.4 s of silence. The sleep below adds another 400 ms, so the silence
  // is over by the next poll.
  EXPECT_TRUE(c->QuietFor(200ms));
  // The silence ends by itself; the next poll is answered.
  std::this_thread::sleep_for(400ms);
  ExpectAnswerShape(Poll(*c), kDefaultSamplesPerPoll);

  EXPECT_EQ(sim.Execute(Command("silent instrument")), "instrument is silent until 'talk'");
  c->Send({0x44});
  EXPECT_TRUE(c->QuietFor(150ms));
  EXPECT_EQ(sim.Execute(Command("talk instrument")), "instrument talks again");
  ExpectAnswerShape(Poll(*c), kDefaultSamplesPerPoll);

  EXPECT_EQ(sim.Execute(Command("drop flow")), "flow module connection dropped; it dials again");
  EXPECT_TRUE(f->ClosedByPeer());
  EXPECT_TRUE(flowPort.Accept());
  // The spectrometer is not part of this configuration, so the command is answered with an
  // explanation instead of being ignored.
  EXPECT_NE(sim.Execute(Command("drop spectrometer")).find("not running"), std::string::npos);
}

TEST_F(SimulatorTest, ConsoleShowsTheStatusAndChangesWhatThePollsCarry) {
  Simulator sim(Config());
  sim.Start();
  auto c = instrumentPort.Accept();
  ASSERT_TRUE(c);
  ASSERT_TRUE(WaitFor([&] { return sim.Stats(PeerKind::Instrument).connected; }));
  EXPECT_EQ(sim.Execute(Command("alarm 6")), "alarm 6 raised");
  EXPECT_EQ(sim.Execute(Command("fault b")),
            "the TCD block temperature sensor ('b') reports a fault");
  c->Send({0x44});
  // A raised alarm adds a four-byte frame, 0xEE, the code and the end marker, behind the regular
  // answer, so four more bytes are read.
  const Bytes answer = c->Read(AnswerSize(kDefaultSamplesPerPoll) + 4);
  ASSERT_EQ(answer.size(), AnswerSize(kDefaultSamplesPerPoll) + 4);
  // The offset passes the samples and the six bytes of 'a', then the letter 'b' itself.
  EXPECT_EQ(answer[kDefaultSamplesPerPoll * 7 + 6 + 1], 0x01) << "the status byte of 'b'";
  EXPECT_EQ(Bytes(answer.end() - 4, answer.end()), (Bytes{0xEE, 0x06, 0xFF, 0xFC}));

  const std::string status = sim.Execute(Command("status"));
  for (const char* part : {"sample: platinum", "furnace: bed 25", "alarms: 6", "sensor faults: b",
                           "instrument connected"})
    EXPECT_NE(status.find(part), std::string::npos) << part << " in\n" << status;
  EXPECT_NE(sim.Execute(Command("help")).find("silent PEER"), std::string::npos);
  EXPECT_EQ(sim.Execute(Command("clear all")), "every sensor reads good, alarms cleared");
  EXPECT_TRUE(sim.ActiveAlarms().empty());
  EXPECT_FALSE(sim.Faults().Any());
}

TEST_F(SimulatorTest, TimedCommandsRunAtTheirTimeAndAreLogged) {
  SimConfig config = Config();
  std::string error;
  for (const char* written : {"0.2:alarm=4", "0.3:drop=instrument"})
    config.timedCommands.push_back(*ParseTimedCommand(written, error));
  // The log is written by the simulator while the test is busy waiting, so both sides take the
  // mutex. Mutex and log are declared before the simulator and therefore outlive it.
  std::mutex mutex;
  std::vector<std::string> log;
  config.log = [&](const std::string& line) {
    std::lock_guard lock(mutex);
    log.push_back(line);
  };
  Simulator sim(config);
  sim.Start();
  auto c = instrumentPort.Accept();
  ASSERT_TRUE(c);
  // The drop at 0.3 s doubles as a signal: the alarm due at 0.2 s has been raised by then.
  EXPECT_TRUE(c->ClosedByPeer());
  EXPECT_EQ(sim.ActiveAlarms(), Bytes{4});
  // The drop is logged just after the connection closes.
  auto logged = [&] {
    std::lock_guard lock(mutex);
    return log.size();
  };
  // Waits for up to 2 s. The mutex is held only inside logged() and not during the sleep,
  // otherwise the simulator could not add the awaited line.
  for (int i = 0; i < 200 && logged() < 2; ++i) std::this_thread::sleep_for(10ms);
  // Held to the end of the test but released before the simulator is destroyed, since locals are
  // destroyed in reverse order; the simulator can still log while it stops.
  std::lock_guard lock(mutex);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "at 0.2 s: alarm 4: alarm 4 raised");
  EXPECT_EQ(log[1], "at 0.3 s: drop instrument: instrument connection dropped; it dials again");
}

TEST_F(SimulatorTest, StopsPromptlyWhileNobodyListensAndStopsTwice) {
  SimConfig config;
  {
    // The listener is closed at the end of this block, so all four peers dial ports that refuse
    // them and are left retrying.
    Listener closed;  // a port that was free a moment ago and now refuses
    config.instrumentPort = closed.Port();
    config.flowPort = closed.Port();
  }
  config.spectrometer = config.relayStation = true;
  Simulator sim(config);
  sim.Start();
  sim.Start();
  std::this_thread::sleep_for(50ms);
  // By now the peers have been refused and are between attempts. The limit covers both Stop calls,
  // so Stop must interrupt that wait and not sit it out.
  const auto before = Clock::now();
  sim.Stop();
  sim.Stop();
  EXPECT_LT(Clock::now() - before, 200ms);
  EXPECT_EQ(sim.Stats(PeerKind::Instrument).connections, 0);
}

}  // namespace
}  // namespace kivsim
