// The program killed at random moments of a user-programmed run, against the
// simulated instrument: after each kill the journal holds at least what the
// instrument was told, and the next start offers to stop it and does.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "CommandJournal.h"
#include "Simulator.h"

extern char** environ;

namespace {
using namespace std::chrono_literals;

constexpr int kKills = 30;

bool Bindable(std::uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return free;
}

// Two distinct free ports below the kernel's ephemeral range, so that no
// other test that asks for "any port" can be given one of them while the
// program starts.
std::pair<std::uint16_t, std::uint16_t> FreePorts() {
  static std::mt19937 random(static_cast<unsigned>(::getpid()));
  std::uniform_int_distribution<int> below(20000, 32000);
  auto one = [&](int other) {
    for (;;) {
      const auto port = static_cast<std::uint16_t>(below(random));
      if (port != other && Bindable(port)) return port;
    }
  };
  const std::uint16_t first = one(-1);
  return {first, one(first)};
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard output
};

// Starts program with args, its standard output to a pipe; extra holds
// environment entries "NAME=value" put before the inherited ones.
Child SpawnProgram(const char* program, std::vector<std::string> args,
                   const std::vector<std::string>& extra = {}) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, program, &actions, nullptr, argv.data(), envp.data()) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  child.out = pipeFds[0];
  return child;
}

Child Spawn(const char* mode, const std::string& root, std::uint16_t instrument,
            std::uint16_t flow) {
  return SpawnProgram(KIV_JOURNAL_CHILD,
                      {mode, root, std::to_string(instrument), std::to_string(flow)});
}

// Waits for the child's end (killing it after the time-out) and returns its
// exit status (-1 when killed) and what it printed.
std::pair<int, std::string> Finish(Child child, std::chrono::seconds timeout) {
  std::string printed;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(child.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(child.out, buffer, sizeof buffer)) > 0) printed.append(buffer, n);
  ::close(child.out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed};
}

// What the instrument was told is in the journal: it may hold more (a frame
// journaled just before the kill that never left), never less.
void ExpectJournalCovers(const CommandedState& journal, const kivsim::SimState& sim) {
  if (sim.heatRunning) EXPECT_TRUE(journal.heating);
  for (int c = 0; c < kivsim::kFlowModuleChannels; ++c)
    if (sim.flows[c].setpointMlMin > 0)
      EXPECT_EQ(journal.flows[c].flow, sim.flows[c].setpointMlMin);
  if (sim.tcdOn) EXPECT_EQ(journal.detector, 1);
}

// The frames a peer received from index `from` on, in hex.
void PrintFrames(const char* peer, const std::vector<std::vector<std::uint8_t>>& frames,
                 std::size_t from) {
  std::printf("frames to the %s:\n", peer);
  for (std::size_t i = from; i < frames.size(); ++i) {
    for (std::uint8_t b : frames[i]) std::printf(" %02X", b);
    std::printf("\n");
  }
}

void ExpectSafe(const kivsim::SimState& sim) {
  EXPECT_FALSE(sim.heatRunning);
  for (const auto& flow : sim.flows) EXPECT_EQ(flow.setpointMlMin, 0);
  EXPECT_FALSE(sim.tcdOn);
  for (const auto& zone : sim.zones) EXPECT_FALSE(zone.on);
  for (bool open : sim.valveOpen) EXPECT_FALSE(open);
}
}  // namespace

TEST(KilledRun, TheJournalNamesWhatWasCommandedAndTheNextStartStopsIt) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const std::string rootPath = root.path().toStdString();
  const QString journalPath =
      root.filePath(QStringLiteral("KIV-7000 Data/5013/") + QString::fromUtf8(kCommandJournalName));
  kivsim::SimConfig config;
  std::tie(config.instrumentPort, config.flowPort) = FreePorts();
  kivsim::Simulator sim(config);
  sim.Start();

  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> moment(300, 7000);  // ms after the start
  int heatingKills = 0;
  bool shown = false;  // the figures of one kill while heating are printed
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Child run = Spawn("run", rootPath, config.instrumentPort, config.flowPort);
    ASSERT_GT(run.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    ::kill(run.pid, SIGKILL);
    Finish(run, 5s);

    const kivsim::SimState told = sim.State();
    const JournalHistory history = CommandJournal::Read(journalPath);
    ExpectJournalCovers(history.state, told);
    heatingKills += told.heatRunning;

    const std::size_t instrumentBefore = sim.Stats(kivsim::PeerKind::Instrument).frames.size();
    const std::size_t flowBefore = sim.Stats(kivsim::PeerKind::FlowModule).frames.size();
    Child recover = Spawn("recover", rootPath, config.instrumentPort, config.flowPort);
    ASSERT_GT(recover.pid, 0);
    const auto [status, printed] = Finish(recover, 60s);
    if (history.cleanEnd || !history.state.AnythingOn()) {
      // Killed before it commanded anything: nothing to offer.
      EXPECT_EQ(status, 2) << printed;
      continue;
    }
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("上次运行未正常结束"), std::string::npos) << printed;
    if (history.state.heating)
      EXPECT_NE(printed.find("仪器可能仍在升温（目标 300 ℃）"), std::string::npos) << printed;
    if (history.state.flows[0].flow > 0)
      EXPECT_NE(printed.find("MFC-1 通气 30 ml/min"), std::string::npos) << printed;
    ExpectSafe(sim.State());
    EXPECT_TRUE(CommandJournal::Read(journalPath).cleanEnd);
    if (told.heatRunning && !shown) {
      shown = true;
      std::printf("after a kill while heating, the next start showed:\n%s", printed.c_str());
      PrintFrames("instrument", sim.Stats(kivsim::PeerKind::Instrument).frames, instrumentBefore);
      PrintFrames("flow module", sim.Stats(kivsim::PeerKind::FlowModule).frames, flowBefore);
    }
  }
  sim.Stop();
  // The moments must have caught the furnace heating often enough to mean something.
  EXPECT_GE(heatingKills, kKills / 3);
}

namespace {
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A display of its own, so that the test can take it away.
struct OwnDisplay {
  OwnDisplay() {
    for (int n = 140; n < 200 && server.pid < 0; ++n) {
      if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) continue;
      number = n;
      server = SpawnProgram("/usr/bin/Xvfb", {":" + std::to_string(n), "-screen", "0",
                                              "1280x1024x24", "-nolisten", "tcp"});
    }
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    ready = server.pid > 0 && WaitFor([&] { return QFile::exists(socket); }, 10s);
  }
  ~OwnDisplay() {
    if (server.pid > 0) {
      ::kill(server.pid, SIGKILL);
      Finish(server, 5s);
      // Killed, the server leaves its lock and socket, which would keep the
      // number from the next run.
      QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(number));
      QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
    }
  }
  int number = -1;
  Child server;
  bool ready = false;
};
}  // namespace

// The ways the program ends without its close box: a signal to end (SIGHUP
// when its terminal closes or the user logs out) and the loss of its display.
// Each still says goodbye to both peers, writes the settings and closes the
// journal.
TEST(ProgramEnd, ASignalOrALostDisplayClosesWithTheGoodbye) {
  struct Case {
    const char* name;
    int signal;  // 0: the display goes
  };
  for (const Case& c : {Case{"SIGHUP", SIGHUP}, Case{"SIGTERM", SIGTERM}, Case{"display", 0}}) {
    SCOPED_TRACE(c.name);
    QTemporaryDir root;
    kivsim::SimConfig config;
    std::tie(config.instrumentPort, config.flowPort) = FreePorts();
    kivsim::Simulator sim(config);
    sim.Start();
    std::unique_ptr<OwnDisplay> display;
    const std::string home = root.path().toStdString();
    std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                                    "QT_QPA_PLATFORM=offscreen"};
    if (c.signal == 0) {
      display = std::make_unique<OwnDisplay>();
      ASSERT_TRUE(display->ready);
      // Qt ends such a program by exit() from inside its X connection, which
      // leaves that connection's font and bus buffers behind: not ours to
      // free, and a leak report would read as a crash here.
      env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "QT_QPA_PLATFORM=xcb",
             "DISPLAY=:" + std::to_string(display->number), "ASAN_OPTIONS=detect_leaks=0"};
    }
    Child program = SpawnProgram(
        KIV_PROGRAM,
        {"--data-root", home, "--instrument-port", std::to_string(config.instrumentPort),
         "--flow-port", std::to_string(config.flowPort)},
        env);
    ASSERT_GT(program.pid, 0);
    const bool linked = WaitFor(
        [&] {
          return sim.Stats(kivsim::PeerKind::Instrument).polls > 5 &&
                 sim.Stats(kivsim::PeerKind::FlowModule).polls > 5;
        },
        20s);
    EXPECT_TRUE(linked) << "polls " << sim.Stats(kivsim::PeerKind::Instrument).polls << " "
                        << sim.Stats(kivsim::PeerKind::FlowModule).polls << " connections "
                        << sim.Stats(kivsim::PeerKind::FlowModule).connections;
    if (c.signal != 0)
      ::kill(program.pid, c.signal);
    else
      ::kill(display->server.pid, SIGKILL);
    const auto [status, printed] = Finish(program, 30s);
    EXPECT_NE(status, -1) << "killed or hung: " << printed;
    EXPECT_EQ(sim.Stats(kivsim::PeerKind::Instrument).byes, 1);
    EXPECT_EQ(sim.Stats(kivsim::PeerKind::FlowModule).byes, 1);
    const QString folder = root.filePath(QStringLiteral("KIV-7000 Data/5013/"));
    EXPECT_TRUE(CommandJournal::Read(folder + QString::fromUtf8(kCommandJournalName)).cleanEnd);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("setInfo.ssi")));
    sim.Stop();
  }
}

// Told to end during a run, the program stops the instrument and keeps what
// the run recorded as an incomplete run file.
TEST(ProgramEnd, ASignalDuringARunSavesItAsIncompleteAndStopsTheInstrument) {
  QTemporaryDir root;
  kivsim::SimConfig config;
  std::tie(config.instrumentPort, config.flowPort) = FreePorts();
  kivsim::Simulator sim(config);
  sim.Start();
  Child run = Spawn("run", root.path().toStdString(), config.instrumentPort, config.flowPort);
  ASSERT_GT(run.pid, 0);
  EXPECT_TRUE(WaitFor([&] { return sim.State().heatRunning; }, 30s));
  ::kill(run.pid, SIGTERM);
  const auto [status, printed] = Finish(run, 30s);
  EXPECT_EQ(status, 0) << printed;
  const QStringList saved = QDir(root.filePath(QStringLiteral("KIV-7000 Data/5013/UAE")))
                                .entryList({QStringLiteral("*_未完成.dat")}, QDir::Files);
  EXPECT_EQ(saved.size(), 1) << saved.join(' ').toStdString();
  ExpectSafe(sim.State());
  EXPECT_EQ(sim.Stats(kivsim::PeerKind::Instrument).byes, 1);
  sim.Stop();
}
