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

struct SimOptions {
  SimConfig config;
  bool help = false;
  std::string error;  // empty when the command line was good
};

// args: the arguments after the program name. getenv: the environment.
SimOptions ParseSimOptions(std::span<const std::string> args,
                           const std::function<const char*(const char*)>& getenv);
std::string SimUsage();

}  // namespace kivsim
