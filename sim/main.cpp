// kiv7000-sim: the simulated instrument controller and flow module (and on
// request a mass spectrometer's program and a relayed station) for running
// the program without the instrument. Runs until SIGINT or SIGTERM.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  kivsim::SimOptions options = kivsim::ParseSimOptions(
      args, [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
  if (!options.error.empty()) {
    std::fprintf(stderr, "kiv7000-sim: %s\nTry 'kiv7000-sim --help'.\n", options.error.c_str());
    return kExitBadOption;
  }
  if (options.help) {
    std::fputs(kivsim::SimUsage().c_str(), stdout);
    return EXIT_SUCCESS;
  }

  // Block the stop signals before any peer thread exists, so that every
  // thread inherits the mask and only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  kivsim::SimConfig& config = options.config;
  config.onConnection = StatusPrinter(config);
  std::fprintf(stderr, "kiv7000-sim: dialling %s, instrument port %u, flow port %u\n",
               config.host.c_str(), static_cast<unsigned>(config.instrumentPort),
               static_cast<unsigned>(config.flowPort));

  kivsim::Simulator simulator(config);
  simulator.Start();
  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::fprintf(stderr, "kiv7000-sim: stopping\n");
  simulator.Stop();
  return EXIT_SUCCESS;
}
