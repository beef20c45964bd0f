// kiv7000-sim: the simulated instrument controller and flow module (and on
// request a mass spectrometer's program and a relayed station) for running
// the program without the instrument. Runs until SIGINT, SIGTERM or the
// console command "quit".

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleReader.h"
#include "SampleModel.h"
#include "SimOptions.h"
#include "Simulator.h"

namespace {

constexpr int kExitBadOption = 2;

// Prints one line whenever a peer connects or loses its connection.
auto StatusPrinter(const kivsim::SimConfig& config) {
  return [host = config.host, instrumentPort = config.instrumentPort, flowPort = config.flowPort](
             kivsim::PeerKind kind, bool connected) {
    const bool flowSide =
        kind == kivsim::PeerKind::FlowModule || kind == kivsim::PeerKind::RelayStation;
    std::fprintf(stderr, "kiv7000-sim: %s %s %s:%u\n", kivsim::PeerName(kind),
                 connected ? "connected to" : "disconnected from", host.c_str(),
                 static_cast<unsigned>(flowSide ? flowPort : instrumentPort));
  };
}

// The console answers on standard output, one reply per command.
void Answer(kivsim::Simulator& simulator, const std::string& line) {
  const kivsim::ConsoleParse parsed = kivsim::ParseConsoleCommand(line);
  std::string reply = parsed.command ? simulator.Execute(*parsed.command) : parsed.error;
  if (reply.empty()) return;
  if (reply.back() != '\n') reply += '\n';
  std::fputs(reply.c_str(), stdout);
  std::fflush(stdout);
}

bool StandardInputOpen() {
  return ::fcntl(STDIN_FILENO, F_GETFD) != -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  kivsim::SimOptions options = kivsim::ParseSimOptions(
      args, [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
  if (!options.error.empty()) {
    std::fprintf(stderr, "kiv7000-sim: %s\nTry 'kiv7000-sim --help'.\n", options.error.c_str());
    return kExitBadOption;
  }
  if (options.version) {
    std::fputs(kivsim::SimVersion().c_str(), stdout);
    return 0;
  }
  if (options.help) {
    std::fputs(kivsim::SimUsage().c_str(), stdout);
    return EXIT_SUCCESS;
  }

  // Block the stop signals before any thread exists, so that every thread
  // inherits the mask and only sigwait below receives them. A background job
  // that reads its terminal gets an error instead of being stopped.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGTTIN, SIG_IGN);

  kivsim::SimConfig& config = options.config;
  config.onConnection = StatusPrinter(config);
  config.log = [](const std::string& line) {
    std::fprintf(stderr, "kiv7000-sim: %s\n", line.c_str());
  };
  config.onQuit = [] { ::kill(::getpid(), SIGTERM); };
  std::fprintf(stderr,
               "kiv7000-sim: dialling %s, instrument port %u, flow port %u; sample %s, speed "
               "%g, inert gas %s%s\n",
               config.host.c_str(), static_cast<unsigned>(config.instrumentPort),
               static_cast<unsigned>(config.flowPort), kivsim::SampleName(config.sample),
               config.speed, kivsim::GasName(config.inert),
               config.realism == kivsim::DetectorRealism::Clean() ? ", clean baseline" : "");

  kivsim::Simulator simulator(config);
  simulator.Start();
  std::unique_ptr<kivsim::ConsoleReader> console;
  if (options.console && StandardInputOpen()) {
    console = std::make_unique<kivsim::ConsoleReader>(
        STDIN_FILENO, [&simulator](const std::string& line) { Answer(simulator, line); });
    console->Start();
    if (::isatty(STDIN_FILENO))
      std::fprintf(stderr, "kiv7000-sim: type 'help' for the console commands\n");
  }
  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::fprintf(stderr, "kiv7000-sim: stopping\n");
  if (console) console->Stop();
  simulator.Stop();
  return EXIT_SUCCESS;
}
