#pragma once
// What the simulator runs and where it connects. The simulated peers dial the
// program, as the real network modules do: each binds its own loopback
// address first, because the program tells the peers apart by the last octet
// of their address.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "DefaultPorts.h"
#include "DetectorRealism.h"
#include "GasMix.h"
#include "PeerKind.h"

namespace kivsim {

inline constexpr int kDefaultSamplesPerPoll = 10;
inline constexpr std::chrono::milliseconds kDefaultProgramSilenceLimit{5000};
inline constexpr double kDefaultLoopVolumeMl = 0.5;
inline constexpr double kDefaultSpeed = 1.0;

// Source addresses of the peers; every 127.0.0.x is local on Linux.
inline constexpr const char* kInstrumentAddress = "127.0.0.13";
inline constexpr const char* kSpectrometerAddress = "127.0.0.14";
inline constexpr const char* kFlowModuleAddress = "127.0.0.31";
inline constexpr const char* kRelayStationAddress = "127.0.0.32";

// The sample in the tube (see the sample models for what each one does).
enum class SampleKind { Platinum, CopperOxide, Acid, SupportedCopperOxide };
inline constexpr std::array kSampleKinds = {SampleKind::Platinum, SampleKind::CopperOxide,
                                            SampleKind::SupportedCopperOxide, SampleKind::Acid};

struct SimConfig {
  std::string host = "127.0.0.1";  // the program's address
  std::uint16_t instrumentPort = kDefaultInstrumentPort;
  std::uint16_t flowPort = kDefaultFlowPort;
  bool instrument = true;
  bool flowModule = true;
  bool spectrometer = false;
  bool relayStation = false;  // also makes the flow module report relayed channels
  int samplesPerPoll = kDefaultSamplesPerPoll;  // detector samples in each poll answer
  std::uint32_t seed = 1;                       // for the readings' noise
  // The instrument and the flow module dial anew when the program has sent
  // them nothing for this long: the program stops polling a peer it has
  // forgotten, and may keep the forgotten socket open.
  std::chrono::milliseconds programSilenceLimit = kDefaultProgramSilenceLimit;

  SampleKind sample = SampleKind::Platinum;
  double sampleMassG = 0;                      // 0: the sample model's own mass
  double loopVolumeMl = kDefaultLoopVolumeMl;  // each six-port valve's loop
  // Furnace, zones, gas transport and chemistry run this many times faster
  // than the wall clock; the flow controllers and the detector's electronics
  // keep real time.
  double speed = kDefaultSpeed;
  // How real the detector's baseline and the gases' physics are.
  DetectorRealism realism{};
  // What the flow module's gas code 2 stands for: Ar or He.
  Gas inert = Gas::Ar;
  // Console commands run at their time (wall-clock seconds after Start).
  std::vector<TimedCommand> timedCommands;

  // Called on the peer's own thread whenever it connects or loses its
  // connection. May be empty; must not call back into the Simulator.
  std::function<void(PeerKind, bool connected)> onConnection;
  // Called on the simulator's clock thread with one line per timed command
  // run. May be empty.
  std::function<void(const std::string&)> log;
  // Called when a "quit" command runs. May be empty.
  std::function<void()> onQuit;
};

}  // namespace kivsim
