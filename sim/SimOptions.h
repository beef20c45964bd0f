#pragma once
// The command line of kiv7000-sim. The ports default to the environment
// (KIV_INSTRUMENT_PORT, KIV_FLOW_PORT), as for the program, then to 5013 and
// 5031; options override both.

#include <functional>
#include <span>
#include <string>

#include "SimConfig.h"

namespace kivsim {

inline constexpr int kMaxSamplesPerPoll = 1000;  // the program's detector ring holds 1000
inline constexpr double kMinSpeed = 0.1;
inline constexpr double kMaxSpeed = 1000.0;
inline constexpr double kMinMassG = 0.001;
inline constexpr double kMaxMassG = 100.0;
inline constexpr double kMinLoopVolumeMl = 0.01;
inline constexpr double kMaxLoopVolumeMl = 10.0;

struct SimOptions {
  SimConfig config;
  bool console = true;  // read console commands from standard input
  bool help = false;
  bool version = false;  // --version: print SimVersion() and simulate nothing
  std::string error;     // empty when the command line was good
};

// args: the arguments after the program name. getenv: the environment.
SimOptions ParseSimOptions(std::span<const std::string> args,
                           const std::function<const char*(const char*)>& getenv);
std::string SimUsage();
std::string SimVersion();

}  // namespace kivsim
